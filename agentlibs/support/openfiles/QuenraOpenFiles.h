/*
 * QUENRA_OpenFiles: the files and modules the processes of this computer
 * hold open, from /proc (only the processes the caller may inspect). Each
 * text holds one line "<pid>\t<process>\t<path>" per entry, lines ended by
 * "\n"; a tab or line end in a name or path stands as "\011" or "\012", as
 * /proc/<pid>/maps writes a line end (a backslash stands as it is). There
 * are no windows to list.
 *
 * Texts are allocated by the library and released with
 * FreeOpenFilesString; an out pointer stays NULL when there is none.
 */
#ifndef QUENRA_OPENFILES_QUENRAOPENFILES_H
#define QUENRA_OPENFILES_QUENRAOPENFILES_H

#if defined(QUENRA_OPENFILES_BUILDING)
#define QUENRA_OPENFILES_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_OPENFILES_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every open descriptor that names a file (sockets, pipes and the like left
 * out); 1, or 0 and no text when /proc cannot be read to its end or memory
 * runs out. A process whose descriptors stop reading part way (it ended)
 * keeps those read before. */
QUENRA_OPENFILES_EXPORT int AllOpenFiles(char** text);
/* Every file mapped into a process, once per process; 1 or 0. */
QUENRA_OPENFILES_EXPORT int AllOpenModules(char** text);
/* No windows exist: the empty text and 1. */
QUENRA_OPENFILES_EXPORT int AllOpenWindows(char** text);
/* Releases a text the library returned; NULL is ignored. */
QUENRA_OPENFILES_EXPORT void FreeOpenFilesString(char* text);

#ifdef __cplusplus
}
#endif

#endif
