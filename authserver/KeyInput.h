#pragma once
// Keys given as "-" on the command line are read from the standard input, so
// that they appear neither in the shell's history nor in the process list.

#include <optional>
#include <string>

namespace tw::authserver {

// The value that stands for "read the key from the standard input".
inline constexpr const char* kKeyFromInput = "-";

// One line of the standard input without its line end. On a terminal the
// prompt "Key: " goes to the standard error and the typed text is not echoed.
// Nothing when the input ends (or cannot be read) before a character: an
// empty line is an empty key, an input with no line is no answer.
std::optional<std::string> ReadKeyFromInput();

} // namespace tw::authserver
