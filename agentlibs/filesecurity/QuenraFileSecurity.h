/*
 * QUENRA_FileSecurity: the rights an account has on a file or folder, and
 * whether an account name is known on this computer.
 *
 * Accounts are the users and groups of the password and group databases
 * ("name" or "DOMAIN\name") and the well-known names ("Everyone"). Rights
 * come from the file's owner and POSIX ACL: the owner's entry for the owner,
 * else a named user's entry, else every entry of a group of the account,
 * else the others' entry, as Windows access masks (read 0x00120089, write
 * 0x00120116, execute 0x001200A0; the owner adds WRITE_DAC, WRITE_OWNER and
 * DELETE). Texts are 8-bit (UTF-8).
 *
 * Every text the library returns is allocated by it and released with
 * FileSecurityFreeString; an out pointer stays NULL when there is no text.
 *
 * Threads: calls are independent.
 */
#ifndef QUENRA_FILESECURITY_QUENRAFILESECURITY_H
#define QUENRA_FILESECURITY_QUENRAFILESECURITY_H

#if defined(QUENRA_FILESECURITY_BUILDING)
#define QUENRA_FILESECURITY_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_FILESECURITY_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 1 with the account's access mask in `mask` and the names of its rights
 * (joined by ",") in `rights`; 0 otherwise (mask 0). `error` receives the
 * failures joined by "," whenever there are any. */
QUENRA_FILESECURITY_EXPORT int FileSecurityGetRightsForUser(
    const char* file, const char* account, unsigned int* mask, char** rights, char** error);

/* 1 when the account name is known on this computer; 0 with the system's
 * text in `error` otherwise. */
QUENRA_FILESECURITY_EXPORT int FileSecurityCheckValidAccountName(const char* account, char** error);

/* Releases a text the library returned; NULL is ignored. */
QUENRA_FILESECURITY_EXPORT void FileSecurityFreeString(char* text);

#ifdef __cplusplus
}
#endif

#endif
