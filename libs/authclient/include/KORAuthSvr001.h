/*
 * KORAuthSvr001: the authorization server's client library for programs that
 * need no logon: option-cache file requests and forwarded ODBC requests, sent
 * as raw opcode-1000 requests over one TCP connection per process.
 *
 * Conventions:
 * - Texts are NUL-terminated UTF-8.
 * - Every text the library returns through a `char**` argument is allocated
 *   by the library and must be handed back to KORAuthSvrFreeString. Out
 *   pointers are written only when there is something to return: callers set
 *   them to NULL first.
 * - Failures set the library's last-error text (KORAuthSvrGetLastError).
 *   Nothing is shown or logged.
 * - Threads: one process-wide lock covers connect, each request and its
 *   reply, and disconnect, so requests from several threads go out one after
 *   another. The last-error text and the configuration flags are shared by
 *   all threads of the process.
 * - Waiting for a reply: each receive times out after 30 seconds and is
 *   tried again, for at most 300 seconds in all (the environment variable
 *   TARNWELL_AUTHSVR_REPLY_LIMIT, read when the library is loaded, sets
 *   another number of seconds); then the request fails with "Connection timed
 *   out." and the connection is closed.
 */
#ifndef KORAUTHSVR001_H
#define KORAUTHSVR001_H

#include <stdint.h>

#if defined(KORAUTHSVR001_BUILDING)
#define KORAUTHSVR_EXPORT __attribute__((visibility("default")))
#else
#define KORAUTHSVR_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Connection ---------------------------------------------------------- */

/* Stores the server's host name or address (at most 511 bytes are kept)
 * and port for later connects. Connects nothing. A port outside 1 to 65535
 * is stored as none: the connects then fail with "Error connecting to
 * '<host>' - the port is not a number from 1 to 65535". */
KORAUTHSVR_EXPORT void KORAuthSvrAddrPort(const char* host, int port);

/* 1 when a non-empty address is stored. */
KORAUTHSVR_EXPORT int KORAuthSvrIsAddrPortSet(void);

/* Connects to the server, replacing (and closing) an open connection, and
 * reads the server's configuration flags. 1 connected, 0 failed: "Error
 * getting host info for <host> - ...", "Error creating socket - ..." or
 * "Error connecting to '<host>' port <port> - ..." with advice; port 0
 * connects nowhere ("... - the port is not a number from 1 to 65535"). */
KORAUTHSVR_EXPORT int KORAuthSvrConnect(const char* host, uint16_t port);

/* KORAuthSvrConnect with the stored address and port. */
KORAUTHSVR_EXPORT int KORAuthSvrAutoConnect(void);

/* 1 while a connection is open. */
KORAUTHSVR_EXPORT int KORAuthSvrIsConnected(void);

/* Closes the connection if there is one. */
KORAUTHSVR_EXPORT void KORAuthSvrDisconnect(void);

/* The last-error text. The library owns it; it stays valid until the calling
 * thread's next call of this function. */
KORAUTHSVR_EXPORT const char* KORAuthSvrGetLastError(void);

/* Connects with the stored address first when not connected. The server's
 * configuration flags (0 when they could not be read), ANDed with `mask`
 * when `mask` is not 0. Flag 4: the server serves the fetch operation. */
KORAUTHSVR_EXPORT uint32_t KORAuthSvrGetConfigFlags(uint32_t mask);

/* Frees a text the library returned. NULL is ignored. */
KORAUTHSVR_EXPORT void KORAuthSvrFreeString(char* text);

/* A list of texts. No export of this revision returns one; the type and its
 * free function stay for callers built against earlier revisions. */
typedef struct KORAuthSvrStringArray KORAuthSvrStringArray;

/* Frees a list the library returned. NULL is ignored. */
KORAUTHSVR_EXPORT void KORAuthSvrFreeStringArray(KORAuthSvrStringArray* array);

/* Store two logging settings and a tracing value. The library writes no
 * diagnostic output; KORAuthSvrTracing returns the value it was given. */
KORAUTHSVR_EXPORT void KORAuthSvrLogfileMessage(int logToFile, int logLevel);
KORAUTHSVR_EXPORT int KORAuthSvrTracing(int value);

/* ---- Forwarded ODBC requests --------------------------------------------- */

#define KORAUTHSVR_ODBC_ITEMS 20

/* The caller's form of an ODBC request: the server runs the ODBC access
 * library's export `operation` (0-22) with data items 0, 1, ... as its input
 * arguments (a text with its NUL, a list with its closing empty entry, an
 * integer as decimal text). An item is present when its pointer is not NULL;
 * a data item has `lengths[i]` bytes. The reserved bytes travel unchanged;
 * the first four of them come back in the reply. */
typedef struct KORAuthSvrODBCRequest {
    unsigned char reserved1[256];
    uint32_t operation;
    unsigned char reserved2[8];
    uint32_t status; /* 0 */
    unsigned char reserved3[80];
    uint32_t lengths[KORAUTHSVR_ODBC_ITEMS];
    const char* texts[KORAUTHSVR_ODBC_ITEMS];
    const void* data[KORAUTHSVR_ODBC_ITEMS];
} KORAuthSvrODBCRequest;

/* Sends one ODBC request; the caller connects first. When a reply arrived,
 * `*reply` receives the reply's record (decompressed; free it with
 * KORAuthSvrFreeString): 4 bytes, 252 zero bytes, the op's result at offset
 * 268, the output lengths at 352 (20 x 4 bytes), the output offsets at 512
 * (20 x 4 bytes, 0 for none), output j at record byte 592 + offset j, each a
 * text or a list ending in two NUL bytes. `text` (a caller buffer of at least
 * 512 bytes) receives the server's message ("OK" when the operation gave
 * none). Neither is written when no reply arrived: the reason is the
 * last-error text ("Not connected", "Connection lost with <host>:<port>"
 * with an IPv6 host in brackets, a socket error text). Always returns 0: the outcome is the reply's result. */
KORAUTHSVR_EXPORT int KORAuthSvrSendODBCRequest(const KORAuthSvrODBCRequest* request, char** reply, char* text);

/* ---- Options cache -------------------------------------------------------- */
/* Files below the server's options cache folder. Paths are relative to it,
 * with "/" or "\" between folders, at most 259 bytes; the server refuses
 * absolute paths and paths that leave the folder. Each function connects
 * with the stored address first when not connected, and returns the server's
 * status (non-zero for success), or 0 when no reply arrived. `*message`
 * receives the server's text, or the library's failure text. */

/* The file's lines joined by LF. An empty file fails with "No data was
 * returned (file was empty, or not CR/LF-delimited text?); please upgrade
 * Authorization Server.". */
KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheRead(const char* path, char** text, char** message);

/* Writes `text` as the file's content, one line per LF-separated piece, the
 * lines ended by CR LF but the last. */
KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheWrite(const char* path, const char* text, char** message);

/* Creates one folder level (its parent must exist); an existing folder counts
 * as success. */
KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheCreateFolder(const char* path, char** message);

KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheDeleteFile(const char* path, char** message);

/* One line per file, LF between lines, fields separated by tabs: the file's
 * path, its size, its modification time (seconds since 1970, UTC) and an
 * empty owner. The copy also holds the two bytes that follow the text's NUL.
 * Nothing is returned for an empty cache. */
KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheListFiles(char** listing, char** message);

/* One such line for the file; status 0 when the file does not exist. */
KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheStatFile(const char* path, char** information, char** message);

/* Copies the file into a new file (mode 0600, name beginning "KOR") in the
 * temporary folder ($TMPDIR, else /tmp) and returns its path in `*localFile`;
 * the caller removes it. Servers without configuration flag 4 are read as
 * text, written with CR LF line ends and a final CR LF. 1 when the local file
 * was written. */
KORAUTHSVR_EXPORT int KORAuthSvrOptionsCacheFetch(const char* path, char** localFile, char** message);

#ifdef __cplusplus
}
#endif

#endif /* KORAUTHSVR001_H */
