/*
 * QUENRA_SAP: the SAP account functions that agent scripts call by name.
 * No SAP system can be reached from this build (there is no SAP RFC
 * library): every SAP request fails with kQuenraSapUnavailable in `error`
 * and that text among the collected errors. Only the library's own
 * functions succeed: SAPHelp, SAPMemoryTest and SAPLogoff (there is never a
 * connection to close).
 *
 * Every function returns one byte, non-zero for success, and writes its
 * failure text into the caller's `error` buffer of 1,024 bytes. Field and
 * value lists are arrays of texts ended by an entry "@". Result lines and
 * the lists of SAPErrors and SAPOutput (the error messages and information
 * lines of the last call) stay owned by the library and are valid until
 * its next call.
 *
 * Threads: the collected lines are the library's; callers serialise calls.
 */
#ifndef QUENRA_SAP_QUENRASAP_H
#define QUENRA_SAP_QUENRASAP_H

#if defined(QUENRA_SAP_BUILDING)
#define QUENRA_SAP_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_SAP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define QUENRA_SAP_UNAVAILABLE "No SAP system can be reached: this build has no SAP RFC library."

/* Requests with fields and values. */
QUENRA_SAP_EXPORT unsigned char SAPLogon(const char* const* fields, const char* const* values, char* error);
QUENRA_SAP_EXPORT unsigned char SAPTest(const char* const* fields, const char* const* values, char* error);

/* Requests with fields and values that return lines. */
#define QUENRA_SAP_REQUEST(name)                                                                                       \
    QUENRA_SAP_EXPORT unsigned char name(                                                                              \
        const char* const* fields, const char* const* values, char*** lines, int* count, char* error)
QUENRA_SAP_REQUEST(SAPCreateUser);
QUENRA_SAP_REQUEST(SAPDeleteUser);
QUENRA_SAP_REQUEST(SAPListAllUsers);
QUENRA_SAP_REQUEST(SAPListUserProfiles);
QUENRA_SAP_REQUEST(SAPModifyUser);
QUENRA_SAP_REQUEST(SAPProvideList);
QUENRA_SAP_REQUEST(SAPReadTable);
QUENRA_SAP_REQUEST(SAPReadUserDetails);
QUENRA_SAP_REQUEST(SAPSystemInfo);
#undef QUENRA_SAP_REQUEST

/* Every function with its input fields ("!" marks the mandatory ones) and
 * its outputs, one line each. */
QUENRA_SAP_EXPORT unsigned char SAPHelp(char*** lines, int* count, char* error);
/* Closes the connection; without one it adds an information line. */
QUENRA_SAP_EXPORT unsigned char SAPLogoff(char* error);
/* The library's own memory self-test; its line goes to the information lines. */
QUENRA_SAP_EXPORT unsigned char SAPMemoryTest(char* error);

/* The error messages and the information lines of the last call. */
QUENRA_SAP_EXPORT void SAPErrors(char*** lines, int* count);
QUENRA_SAP_EXPORT void SAPOutput(char*** lines, int* count);

#ifdef __cplusplus
}
#endif

#endif
