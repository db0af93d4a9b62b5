/*
 * QUENRA_LDAP: directory searches and changes over LDAP (libldap), in the
 * forms the directory interfaces of Windows give them.
 *
 * The directory: object arguments are distinguished names of the computer's
 * directory, the one libldap's configuration names (ldap.conf's URI,
 * LDAPCONF, LDAPURI). Calls bind with the process's own credentials: SASL
 * EXTERNAL over a local socket (ldapi://), anonymously otherwise; only
 * LDAPSearchContainer binds with the logon of LDAPSetLogon, whose password is
 * sent only over TLS or a local socket. There is no replication and no
 * extended right here.
 *
 * Conventions:
 * - Texts are UTF-8, filters and attribute lists too. A text argument longer
 *   than 1,048,576 UTF-16 units fails with "Argument too long." before
 *   anything is sent. A null text reads as the empty text.
 * - Argument lists (attribute names and values, fields, values, actions,
 *   members): entries each ended by NUL, the list by one more NUL; only the
 *   first entry can be empty. Missing values or actions read as empty.
 * - Returned lists: entries each ended by NUL, then one more NUL (an empty
 *   list is one NUL), allocated here and released with LDAPFreeString.
 *   Search entries are "name=value", one per value, and "=" after each
 *   object found.
 * - `error` is a caller buffer of 1,024 bytes: at most 1,023 bytes and a NUL,
 *   cut at a character boundary. Results: 1 success, 0 failure.
 *
 * Threads: the logon settings are the library's one state and nothing takes
 * a lock; callers serialise their calls.
 */
#ifndef QUENRA_LDAP_QUENRALDAP_H
#define QUENRA_LDAP_QUENRALDAP_H

#if defined(QUENRA_LDAP_BUILDING)
#define QUENRA_LDAP_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_LDAP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the default naming context of the computer's directory and writes
 * "# LDAP status: <text>" to standard output; 1 when the read worked. With no
 * directory configured: 0, `error` untouched, nothing written. */
QUENRA_LDAP_EXPORT int LDAPCanConnect(char* error);

/* The logon LDAPSearchContainer binds with: a bind DN and its password.
 * 0 and nothing changed when either is NULL; 0 and the default logon when
 * one is too long. The password is wiped by LDAPSetDefaultLogon, by the next
 * logon and when the library is unloaded. */
QUENRA_LDAP_EXPORT int LDAPSetLogon(const char* user, const char* password);
QUENRA_LDAP_EXPORT void LDAPSetDefaultLogon(void);

/* Releases a list the library returned; NULL is ignored. */
QUENRA_LDAP_EXPORT void LDAPFreeString(char* list);

/* Searches the default naming context with "(&<filter>)" (a filter without
 * parentheses is parenthesised first). `verbose` 0 asks for
 * distinguishedName and sAMAccountName only, else for every attribute;
 * `attributes` names them separated by "," (empty: every attribute).
 * ADsPath and, when named and absent, distinguishedName are made from the
 * entry's name. 1 when something was found; 0 with "Success" when nothing
 * was. `entries` is set unless the directory cannot be reached. */
QUENRA_LDAP_EXPORT int LDAPGetUserValues(const char* filter, int verbose, char** entries, char* error);
QUENRA_LDAP_EXPORT int LDAPGetUserValuesEx(const char* filter, const char* attributes, char** entries, char* error);
/* The same over the global catalogue (the first naming context); writes
 * "Returning <n> fields, status = <code>". */
QUENRA_LDAP_EXPORT int LDAPSearchForest(const char* filter, const char* attributes, char** entries, char* error);
/* The same below `container` ("LDAP://[host[:port]/]DN"), bound with the
 * logon of LDAPSetLogon when one is set; `entries` is always set. */
QUENRA_LDAP_EXPORT int LDAPSearchContainer(
    const char* container, const char* filter, const char* attributes, char** entries, char* error);

/* Creates "CN=<commonName>" (escaped as a DN value) in `container` with
 * objectClass, sAMAccountName (left out when empty) and the further
 * attributes of the `names` and `values` lists, in one request. */
QUENRA_LDAP_EXPORT int LDAPCreateObjectEx(const char* container, const char* commonName, const char* objectClass,
    const char* accountName, const char* names, const char* values, char* error);
QUENRA_LDAP_EXPORT int LDAPCreateObject(
    const char* container, const char* commonName, const char* objectClass, const char* accountName, char* error);
QUENRA_LDAP_EXPORT int LDAPCreateUser(
    const char* container, const char* commonName, const char* accountName, char* error);
/* Deletes the child `relativeName` (one RDN, such as "CN=x") of `container`;
 * 0 with "Not a relative name: <name>" for anything else. */
QUENRA_LDAP_EXPORT int LDAPDeleteUser(const char* container, const char* relativeName, char* error);

/* Applies field by field the action ("clear", "update", "append", "delete";
 * anything else appends) with the value, each committed at once; stops at
 * the first failure. Each list ends at its first empty entry after the
 * first; where `count` is the number of fields, values and actions are read
 * as `count` entries each, empty ones included. LDAPModifyUser turns "update"
 * of the field "password" into a password change (over TLS or a local socket
 * only; failures read "Setting password: <text>"). */
QUENRA_LDAP_EXPORT int LDAPModifyUser(
    const char* object, int count, const char* fields, const char* values, const char* actions, char* error);
QUENRA_LDAP_EXPORT int LDAPModifyObject(
    const char* object, int count, const char* fields, const char* values, const char* actions, char* error);

/* The members' paths ("LDAP://" and the DN, "/" written "\/"); `members` is
 * not set when the group cannot be read. */
QUENRA_LDAP_EXPORT int LDAPGetGroupMembers(const char* group, char** members, char* error);
/* Adds the members of `add`, then removes those of `remove` (DNs); stops at
 * the first failure with "Error adding <member> - <text>" or "Error removing
 * <member> - <text>". */
QUENRA_LDAP_EXPORT int LDAPSetGroupMembers(const char* group, const char* add, const char* remove, char* error);
/* Moves `object` into the container `ou`, keeping its RDN. */
QUENRA_LDAP_EXPORT int LDAPSetOU(const char* ou, const char* object, char* error);

/* No replication here: 0, `servers` 0 and the text of code 50. */
QUENRA_LDAP_EXPORT int ActiveDirectoryReplicate(int pull, int* servers, char* error);
/* Extended rights live in security descriptors this directory does not
 * keep: after binding the object these fail with "Failed to get security
 * descriptor: <text>"; `granted` and `denied` are then not set. */
QUENRA_LDAP_EXPORT int ActiveDirectoryGrantExtendedRight(
    const char* object, const char* account, const char* rightGuid, int deny, char* error);
QUENRA_LDAP_EXPORT int ActiveDirectoryWhoHasExtendedRight(
    const char* object, const char* rightGuid, char** granted, char** denied, char* error);
QUENRA_LDAP_EXPORT int ActiveDirectoryRevokeExtendedRight(
    const char* object, const char* account, const char* rightGuid, char* error);

#ifdef __cplusplus
}
#endif

#endif
