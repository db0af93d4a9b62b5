#pragma once
// The error text of a system error code, as the module's error arguments
// carry it: "<context>: <message> (<code>)", or "<message> (<code>)" without
// a context. The message is the system's English text for the code with
// every CR LF or LF CR pair turned into one blank (the texts end with a line
// end, so two blanks stand before the parenthesis); codes 2100 to 2999 are
// also looked up among the network-management texts. A code without a text
// gives "unknown error <code>". The result is cut to 1,023 bytes, never
// inside a UTF-8 character. Pure and thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::winerror {
class MessageTable;
}

namespace tw::quenra {

inline constexpr std::size_t kErrorTextLimit = 1023;

struct ErrorText {
    std::string text;
    bool known = false; // a message table had a text for the code
};

ErrorText FormatErrorText(std::uint32_t code, std::string_view context);

// The same, with `module`'s message table searched before the system's, and
// without the network-management range rule.
ErrorText FormatErrorTextFrom(std::uint32_t code, const winerror::MessageTable* module, std::string_view context);

} // namespace tw::quenra
