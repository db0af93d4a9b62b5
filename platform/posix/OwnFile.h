#pragma once
// Opens a file that is to be the calling user's alone, in a folder other
// users may write to. Any thread.

#include <sys/types.h>

namespace tw {

// Opens `path` with `flags` (O_CREAT, O_APPEND and the access mode are the
// caller's; O_NOFOLLOW and O_CLOEXEC are always added) and `mode` for a new
// file. Only a regular file of the effective user with no other name is
// kept: a file another user put at the name first stays readable to them, a
// hard link keeps another way to the content, and a FIFO or a device at the
// name is no file at all. The open never waits for a FIFO's other end: it
// is made non-blocking, and the descriptor is blocking again when returned.
// Returns the descriptor (the caller closes it), or -1 with errno set, EPERM
// for a file that is not the user's own. `whyNot`, when given, says which of
// those a refused file is, and None for an open that succeeded or failed.
enum class NotOwnFile { None, NotRegular, AnotherUsers, AnotherName };
int openOwnFile(const char* path, int flags, mode_t mode, NotOwnFile* whyNot = nullptr);

} // namespace tw
