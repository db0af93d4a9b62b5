/*
 * QUENRA_NetWare: NetWare accounts through the workstation's NetWare client,
 * in bindery mode (0, one server's bindery) or directory mode (1, the
 * directory tree with the name context "[Root]").
 *
 * Linux has no NetWare client: NWLibInit of this library answers 4
 * ("NetWare library failure") and the other calls fail accordingly.
 *
 * Conventions:
 * - Every export but NWLibErrorText, NWLibFreeString and NWGetLastError
 *   returns a result code: 0 success, 1 library not initialised, 2 already
 *   initialised, 3 out of memory, 4 NetWare library failure, 5 no access to
 *   resource, 6 object not found. NWLibErrorText gives its text.
 * - Texts are 8-bit. `error` and `text` are caller buffers of 256 bytes; at
 *   most 255 bytes and a NUL are written, never inside a UTF-8 character.
 *
 * Threads: the exports share one library state and take no lock; callers
 * serialise their calls.
 */
#ifndef QUENRA_NETWARE_QUENRANETWARE_H
#define QUENRA_NETWARE_QUENRANETWARE_H

#if defined(QUENRA_NETWARE_BUILDING)
#define QUENRA_NETWARE_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_NETWARE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Initialises the client's call library once; 0 when already initialised. */
QUENRA_NETWARE_EXPORT int NWLibInit(void);
/* Attaches to a connection the workstation already has, in `mode`. */
QUENRA_NETWARE_EXPORT int NWLibConnect(int mode);
/* Opens a connection to `resource` (name type 0 a server, 1 a tree) and logs
 * in; the directory is used in mode 1 or for a tree. `useClient` 0 logs in
 * the workstation's own user through the login library instead. */
QUENRA_NETWARE_EXPORT int NWLibLogin(
    int mode, int useClient, int nameType, const char* resource, const char* name, const char* password, char* error);
/* Logs out and closes the connection; the mode stays. */
QUENRA_NETWARE_EXPORT int NWLibLogout(char* error);
/* The text of a result code. */
QUENRA_NETWARE_EXPORT void NWLibErrorText(int code, char* text);
/* The library's last-error text (no operation sets it). */
QUENRA_NETWARE_EXPORT void NWGetLastError(char* text);
/* Releases a list the library returned; NULL is ignored. */
QUENRA_NETWARE_EXPORT void NWLibFreeString(char* list);

/* Accounts and groups, in the mode of the last connect or login (bindery 0,
 * directory 1; any other mode gives 5). Directory failures write a text
 * "<step>: <NetWare error>" into `error`. */

/* Kind 0 file servers (bindery only), 2 users, 3 groups: the names joined by
 * commas into `list`, cut after the last whole name that fits `capacity`. */
QUENRA_NETWARE_EXPORT int NWLibGetAllObjects(int kind, char* list, int capacity, char* error);
QUENRA_NETWARE_EXPORT int NWLibAddUserToGroup(const char* user, const char* group, char* error);
QUENRA_NETWARE_EXPORT int NWLibRemoveUserFromGroup(const char* user, const char* group, char* error);
/* The surname is the directory's (the user name when empty). */
QUENRA_NETWARE_EXPORT int NWLibCreateUser(const char* user, const char* surname, char* error);
QUENRA_NETWARE_EXPORT int NWLibCreateGroup(const char* group, char* error);
QUENRA_NETWARE_EXPORT int NWLibDeleteUser(const char* user, char* error);
QUENRA_NETWARE_EXPORT int NWLibDeleteGroup(const char* group, char* error);
QUENRA_NETWARE_EXPORT int NWLibChangePassword(const char* user, const char* oldPassword, const char* newPassword);
/* `enable` 0 disables the login. */
QUENRA_NETWARE_EXPORT int NWLibSetUserLoginStatus(const char* user, int enable, char* error);

/* Attributes of directory objects, directory mode only (else 5; the changes
 * write "Not Supported"). */

/* The values of one attribute joined by commas into `value`, a buffer of
 * 65,536 bytes. */
QUENRA_NETWARE_EXPORT int NWLibGetUserField(const char* object, const char* attribute, char* value);
/* Every attribute with a known field type as name and value entries, each
 * ended by NUL, the list by one more NUL; released with NWLibFreeString.
 * `pairs` gets the number of name and value pairs. */
QUENRA_NETWARE_EXPORT int NWLibGetUserFields(const char* object, char** list, int* pairs, char* error);
QUENRA_NETWARE_EXPORT int NWLibSetField(const char* object, const char* attribute, const char* value, char* error);
QUENRA_NETWARE_EXPORT int NWLibClearField(const char* object, const char* attribute, char* error);

#ifdef __cplusplus
}
#endif

#endif
