/*
 * QUENRA_Defrag: the number of extents of a file, from the file system's
 * extent map (FS_IOC_FIEMAP). Holes are no extents; a file system without
 * extent maps (tmpfs) cannot count.
 *
 * The library allocates nothing: its text goes into the caller's buffer of
 * 1,024 bytes (at most 1,023 bytes and a NUL).
 *
 * Threads: calls are independent.
 */
#ifndef QUENRA_DEFRAG_QUENRADEFRAG_H
#define QUENRA_DEFRAG_QUENRADEFRAG_H

#if defined(QUENRA_DEFRAG_BUILDING)
#define QUENRA_DEFRAG_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_DEFRAG_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The number of extents of the file `name`; on success `error` holds the
 * system's text for success. -1 on failure with the system's text of the
 * failure in `error`; a refused extent request also writes
 * "Enumerate file clusters: " to standard output. */
QUENRA_DEFRAG_EXPORT int DefragCount(const char* name, char* error);

#ifdef __cplusplus
}
#endif

#endif
