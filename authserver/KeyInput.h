#pragma once
// Keys given as "-" on the command line are read from the standard input, so
// that they appear neither in the shell's history nor in the process list.

#include "base/Result.h"

#include <string>

namespace tw::authserver {

// The value that stands for "read the key from the standard input".
inline constexpr const char* kKeyFromInput = "-";

// One line of the standard input without its line end (LF or CR LF) and
// without a UTF-8 byte-order mark before it (an input redirected from a
// file saved on another system). On a terminal the prompt "Key: " goes to
// the standard error and the typed text is not echoed. An empty line is an
// empty key. Fails, with the text to show, when the input ends (or cannot
// be read) before a character, and when it begins with a UTF-16
// byte-order mark, whose bytes would make another key.
Result<std::string> ReadKeyFromInput();

} // namespace tw::authserver
