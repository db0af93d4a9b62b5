/*
 * QUENRA_Secure: the system's Blowfish-CBC (fixed initialisation vector) and
 * salted MD5 digest for scripts, over 8-bit texts (UTF-8 bytes as given).
 *
 * The library allocates nothing: every result goes into a buffer of the
 * caller's. The three plain exports assume the buffer sizes the module
 * always passed (4,096 bytes for Blowfish, 256 for the digest); the bounded
 * exports take the capacity. A result that does not fit leaves the empty
 * text in the buffer.
 *
 * Key: the key text's first 511 bytes and one zero byte; Blowfish uses at most
 * the first 72 bytes of that.
 * Cipher text: the plain text, its NUL and zero bytes up to the next multiple
 * of 8, encrypted and written as uppercase hexadecimal ("%02X" per byte).
 * Digest text: eight groups of four uppercase hexadecimal digits joined by
 * "-" (39 characters), the digest bytes read as little-endian 16-bit words;
 * the empty text when the system's OpenSSL offers no MD5 (FIPS mode).
 *
 * Threads: calls are independent and may run on any thread.
 */
#ifndef QUENRA_SECURE_QUENRASECURE_H
#define QUENRA_SECURE_QUENRASECURE_H

#include <stddef.h>

#if defined(QUENRA_SECURE_BUILDING)
#define QUENRA_SECURE_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_SECURE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Capacities the plain exports assume. */
#define QUENRA_SECURE_BLOWFISH_OUTPUT 4096
#define QUENRA_SECURE_MD5_OUTPUT 256

/* Writes the cipher text of `plain` under `key` into `output` (4,096 bytes). */
QUENRA_SECURE_EXPORT void EncryptBlowfish(const char* key, const char* plain, char* output);
/* Reads `cipher` two hexadecimal digits per byte (a pair that is no number
 * gives 0; an odd last digit stands alone), decrypts the bytes rounded up to
 * a multiple of 8 and writes them up to the first zero byte into `output`
 * (4,096 bytes). */
QUENRA_SECURE_EXPORT void DecryptBlowfish(const char* key, const char* cipher, char* output);
/* Writes the digest text of the phrases and `text`'s bytes into `output`
 * (256 bytes). */
QUENRA_SECURE_EXPORT void EncryptMD5(const char* text, char* output);

/* The same with the output's capacity in bytes. Each returns the bytes the
 * whole result needs, its NUL included; when that exceeds `capacity` the
 * output holds the empty text (nothing is written for a capacity of 0). */
QUENRA_SECURE_EXPORT size_t EncryptBlowfishBounded(const char* key, const char* plain, char* output, size_t capacity);
QUENRA_SECURE_EXPORT size_t DecryptBlowfishBounded(const char* key, const char* cipher, char* output, size_t capacity);
QUENRA_SECURE_EXPORT size_t EncryptMD5Bounded(const char* text, char* output, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif
