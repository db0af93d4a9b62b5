#pragma once
// Reading a secret from standard input. On a terminal the prompt is written
// to standard error and the typed characters are not echoed; otherwise one
// line is read as it comes. The line end (LF or CR LF) and a UTF-8
// byte-order mark before the line are not part of the result.

#include "base/Result.h"

#include <string>

namespace tw::agent {

// Fails when standard input ends before anything was read, or when it
// begins with a UTF-16 byte-order mark.
Result<std::string> ReadSecretLine(const std::string& prompt);

} // namespace tw::agent
