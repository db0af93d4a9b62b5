#pragma once
// The arguments of a command text as a program started from a Windows
// command line receives them. Works on UTF-8 bytes (every byte the rules
// look at is ASCII). Pure and thread-safe.

#include <string>
#include <string_view>
#include <vector>

namespace tw::text {

// - arguments are separated by blanks and tabs outside double quotes;
// - a double quote starts or ends a quoted part, which keeps blanks; "" in
//   a quoted part is one literal quote and the part goes on; an empty
//   quoted part ("") is an empty argument;
// - 2n backslashes before a quote become n backslashes and the quote
//   delimits; 2n + 1 become n backslashes and a literal quote;
// - backslashes before anything else stay as they are.
// A text of blanks gives no argument.
std::vector<std::string> SplitCommandLine(std::string_view text);

} // namespace tw::text
