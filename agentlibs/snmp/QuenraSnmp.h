/*
 * QUENRA_SNMP: reads, table walks, whole-agent walks and SET against SNMP
 * agents, SNMP version 1 over UDP (net-snmp). Every operation opens its own
 * session and closes it before it returns.
 *
 * Conventions:
 * - Texts are 8-bit (UTF-8 as given). An agent address is "host" or
 *   "host:port". An object identifier text is numbers separated by dots or
 *   commas, at most 256 numbers.
 * - Result lists are allocated by the library and released with
 *   SNMPFreeString: entries each ended by NUL, then two more NULs (an empty
 *   list is two NULs). An empty entry is written as " ".
 * - `error` is a caller buffer of 1,024 bytes; at most 1,023 bytes and a NUL
 *   are written.
 *
 * Threads: the request settings are the library's and nothing takes a lock;
 * callers serialise their calls.
 */
#ifndef QUENRA_SNMP_QUENRASNMP_H
#define QUENRA_SNMP_QUENRASNMP_H

#if defined(QUENRA_SNMP_BUILDING)
#define QUENRA_SNMP_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_SNMP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the time-out (ms, 1,000 to 10,000; initially 5,000) and the retries
 * (1 to 5; initially 3) of later sessions, clamped; returns the time-out. */
QUENRA_SNMP_EXPORT int SNMPConfigure(int timeout, int retries);

/* Releases a list the library returned; NULL is ignored. */
QUENRA_SNMP_EXPORT void SNMPFreeString(char* list);

/* Does nothing. */
QUENRA_SNMP_EXPORT void SNMPOIDToString(void);

/* Reads `count` objects of `objects` (identifier texts each ended by NUL or
 * 0xFF; the list also ends at two NULs, whatever the count). Mode 0: one GET,
 * and after an unknown object each object alone (the errors list then holds
 * one entry per object); any other mode walks the objects as table columns
 * (one row of entries per step); 999 puts the identifiers into the raw list.
 * Returns 0 when no session could be opened, else 1; the out lists are set,
 * all of them, only when the operation reached its end. */
QUENRA_SNMP_EXPORT int SNMPGetData(const char* agent, const char* community, const char* objects, int count, int mode,
    char** data, char** raw, char** errors, char* error);
/* The same with the returned identifiers as a further list. */
QUENRA_SNMP_EXPORT int SNMPGetDataAndOIDs(const char* agent, const char* community, const char* objects, int count,
    int mode, char** data, char** raw, char** oids, char** errors, char* error);

/* Walks all objects of the agent and keeps those `selection` selects (the
 * words "standard", "private" and the MIB-II group names). Returns 1 with "OK"
 * in `error` when the walk reached the agent's last object, else 0; the lists
 * are set whenever a session opened. */
QUENRA_SNMP_EXPORT int SNMPAllMIBs(const char* agent, const char* community, const char* selection, char** oids,
    char** names, char** data, char** raw, char* error);

/* Sets one object to `value` encoded as `type` ("integer", "octetstring",
 * ...). 1 on success; 0 with the text in `error`. */
QUENRA_SNMP_EXPORT int SNMPSetData(
    const char* agent, const char* community, const char* oid, const char* value, const char* type, char* error);

#ifdef __cplusplus
}
#endif

#endif
