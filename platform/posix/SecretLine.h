#pragma once
// Reads a secret (a key, a password) as one line of an input descriptor, so
// that it appears neither in the shell's history nor in the process list.
// On a terminal the prompt is written to `promptOutput` and the typed
// characters are not echoed; otherwise the line is read as it comes. The
// line end (LF or CR LF) and a UTF-8 byte-order mark before the line (an
// input redirected from a file saved on another system) are not part of
// the result; an empty line is an empty secret. Bytes are read one at a
// time, so nothing after the line is taken from the input.

#include "base/Result.h"

#include <string>
#include <string_view>

namespace tw {

// The texts a program gives for the two failures, in its own words.
struct SecretLineTexts {
    // The input ended, or could not be read, before a character.
    std::string_view nothingRead;
    // The input begins with a UTF-16 byte-order mark: its bytes would make
    // another secret.
    std::string_view utf16Input;
};

Result<std::string> readSecretLine(int input, int promptOutput, std::string_view prompt, const SecretLineTexts& texts);

} // namespace tw
