/*
 * QUENRA_Web: reads one web page (http or https, libcurl) as lines.
 *
 * Everything the library returns is allocated by it and released with
 * WebFreeString; an out pointer stays NULL when there is nothing.
 *
 * Threads: calls are independent.
 */
#ifndef QUENRA_WEB_QUENRAWEB_H
#define QUENRA_WEB_QUENRAWEB_H

#if defined(QUENRA_WEB_BUILDING)
#define QUENRA_WEB_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_WEB_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 1 with the page's lines (each ended by NUL, line ends removed, the list
 * ended by one more NUL) in `page` and their number in `lines`; 0 with the
 * reason in `error` (the transfer's text, or "HTTP status <n>" for an
 * answer of 400 or more). Other schemes than http and https are refused.
 * An https server's certificate must be trusted (the file that OpenSSL's
 * $SSL_CERT_FILE names, else the system's certificates) and name the host
 * of the address; libcurl's reason says which check failed. */
QUENRA_WEB_EXPORT int WebReadURL(const char* url, char** page, int* lines, char** error);
/* Releases what the library returned; NULL is ignored. */
QUENRA_WEB_EXPORT void WebFreeString(char* text);

#ifdef __cplusplus
}
#endif

#endif
