/*
 * QUENRA_Exchange2000: the Exchange configuration and the users' directory
 * data, read over LDAP (libldap) from the computer's directory, in the forms
 * the Exchange 2000 interfaces of Windows give them. There are no mailboxes
 * here: no mailbox store and no mail recipient.
 *
 * Conventions:
 * - Texts are UTF-8. A text argument longer than 1,048,576 UTF-16 units
 *   reads as the empty text; a null text as the empty text.
 * - Returned lists: UTF-8 entries each followed by the byte 0x01, then one
 *   NUL (an empty list is one NUL), allocated here and released with
 *   Exchange2000FreeString. Carriage returns are removed and each tab is
 *   four blanks; in the status and url lists every line of an entry is an
 *   entry of its own, in the field and value lists a line feed is one blank.
 *   Every operation returns its progress and failures as the status list,
 *   and sets every list it is given on every return.
 *
 * Threads: the library keeps no state; one call per list at a time.
 */
#ifndef QUENRA_EXCHANGE2000_QUENRAEXCHANGE2000_H
#define QUENRA_EXCHANGE2000_QUENRAEXCHANGE2000_H

#if defined(QUENRA_EXCHANGE2000_BUILDING)
#define QUENRA_EXCHANGE2000_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_EXCHANGE2000_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Lists the users one level below the container `path`
 * ("LDAP://[host[:port]/]DN"): for each, 51 pairs of field ("IADs::Name",
 * "IADsUser::Title", ...) and value, then one empty pair. `account` keeps
 * the users whose first RDN contains it (with `match`: equals it), ignoring
 * case; `includeIfEmpty` off drops the pairs without a value (not the empty
 * ones after each user); `mailboxOnly` on lists nobody, as no user has a
 * mailbox here; `paranoid` adds a line for every step. The flags are
 * decimal texts, on when not 0. 1 when every user was read ("Finished"),
 * else 0. */
QUENRA_EXCHANGE2000_EXPORT int Exchange2000Read(const char* path, const char* account, const char* match,
    const char* includeIfEmpty, const char* mailboxOnly, const char* paranoid, char** fields, char** values,
    char** status);

/* One action on the user `path`, `option` ignoring case:
 * "CreateMailbox", "MoveMailbox", "DeleteMailbox" (no user has a mailbox
 * store here), "MailEnable", "MailDisable" (nor is a mail recipient): 0 and
 * the line of the missing interface. "ModifyUser": writes the user
 * properties that `fields` names with the `values` at the same positions
 * (argument lists: pieces separated by 0x01, the list ended by NUL, " " for
 * the empty text), a line "Setting <name> to <value>, status = <text>" for
 * each (also to standard output), then saves them in one change, "Saving
 * changes: <text>"; 1 when every write and the save worked. Fewer values than
 * fields: 0 and "Number of fields and values not the same." before anything
 * else. An unknown option: 0. `paranoid` (decimal, on when not 0) adds the
 * set-up lines. */
QUENRA_EXCHANGE2000_EXPORT int Exchange2000Action(const char* path, const char* option, const char* argument,
    const char* paranoid, const char* fields, const char* values, char** status);

/* The Exchange configuration below the directory's configuration naming
 * context: `root` (a caller buffer of 1,024 bytes) gets "LDAP://" and the
 * context, or the empty text when it cannot be read or needs more than 1,023
 * bytes; `fields` one entry per mailbox store, the names of the organisation,
 * administrative group container, administrative group, servers container,
 * server, information store, storage group and store joined by "::" (the
 * four between group and store empty for a store found directly below its
 * group); `urls` each store's path at the same position. 0 when the
 * directory cannot be bound, else 1. */
QUENRA_EXCHANGE2000_EXPORT int Exchange2000Tree(char* root, char** fields, char** urls, char** status);

/* Releases a list the library returned; NULL is ignored. */
QUENRA_EXCHANGE2000_EXPORT void Exchange2000FreeString(char* list);

#ifdef __cplusplus
}
#endif

#endif
