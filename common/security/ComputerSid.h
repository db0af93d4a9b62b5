#pragma once
// The computer's security-identifier text, one of the inputs of the
// protection text of stored keys.
//
// Linux has no account named after the computer with a security identifier;
// the machine's own identifier (/etc/machine-id, 32 hexadecimal digits)
// stands in for it: its first 24 digits as three 32-bit numbers a, b, c give
// "S-1-5-21-a-b-c", the form of a machine's domain identifier.

#include <string>
#include <string_view>

namespace tw::security {

inline constexpr std::string_view kUnknownSid = "<unknown>";

// The text for the content of a machine-id file; empty when it is malformed.
std::string computerSidTextFrom(std::string_view machineId);

// The text of this computer; false when /etc/machine-id is missing or malformed.
bool GetComputerSidText(std::string& text);

// The text held for the life of the process once GetComputerSidText has
// given it, under a process-wide lock; kUnknownSid while it fails, and the
// file is read again at the next call.
const std::string& HeldComputerSidText();

} // namespace tw::security
