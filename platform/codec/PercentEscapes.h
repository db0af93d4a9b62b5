#pragma once
// Percent escapes: a byte written as "%" and two upper-case hexadecimal
// digits, as the line files and folder names of the system keep bytes that
// their form cannot hold. Which bytes are escaped is each form's own; the
// escape and its reading are these. Pure and thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace tw::codec {

// Appends "%" and the byte's two upper-case digits: 0x09 gives "%09".
void appendPercentEscape(std::string& text, unsigned char byte);

// The text with every escape read back into its byte, digits of either
// case; nothing when a "%" is not followed by two digits.
std::optional<std::string> percentDecoded(std::string_view text);

} // namespace tw::codec
