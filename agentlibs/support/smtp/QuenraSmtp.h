/*
 * QUENRA_SMTP: builds one mail through a fixed sequence of calls and sends
 * it over SMTP (libcurl): SMTPInit, SMTPFrom, SMTPTo, SMTPCc, SMTPBcc,
 * SMTPSubject, SMTPBody, SMTPConnect, then SMTPSendMail.
 *
 * Recipient lists and body lines are texts with the byte 0x7F between
 * neighbours; empty recipients are skipped. Texts are UTF-8. Header texts
 * (names, addresses, subject) must hold no line ends.
 *
 * The mail being built is the library's one draft: callers serialise their
 * calls (the module's lock does). What SMTPSendMail returns is allocated by
 * the library and released with SMTPFreeString.
 */
#ifndef QUENRA_SMTP_QUENRASMTP_H
#define QUENRA_SMTP_QUENRASMTP_H

#if defined(QUENRA_SMTP_BUILDING)
#define QUENRA_SMTP_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_SMTP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Starts a new draft; 1. */
QUENRA_SMTP_EXPORT int SMTPInit(void);
/* The sender's display name (may be empty) and address; 1. */
QUENRA_SMTP_EXPORT int SMTPFrom(const char* name, const char* address);
QUENRA_SMTP_EXPORT int SMTPTo(const char* recipients);
QUENRA_SMTP_EXPORT int SMTPCc(const char* recipients);
QUENRA_SMTP_EXPORT int SMTPBcc(const char* recipients);
QUENRA_SMTP_EXPORT int SMTPSubject(const char* subject);
QUENRA_SMTP_EXPORT int SMTPBody(const char* lines);
/* The server: `host` ("name" or "name:port", or "server :@: user :@:
 * password" to authenticate) and the port used when the server names none;
 * 1. Credentials are sent only after STARTTLS: a server without it gets
 * none and the send fails. */
QUENRA_SMTP_EXPORT int SMTPConnect(const char* host, int port);
/* Sends the draft. 1 on success with `errors` NULL; 0 with the reasons in
 * `errors` (entries each ended by NUL, then one more NUL). */
QUENRA_SMTP_EXPORT int SMTPSendMail(char** errors);
/* Releases what the library returned; NULL is ignored. */
QUENRA_SMTP_EXPORT void SMTPFreeString(char* text);

#ifdef __cplusplus
}
#endif

#endif
