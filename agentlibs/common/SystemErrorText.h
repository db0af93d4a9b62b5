#pragma once
// The system's English text of a Windows error code, up to its first
// carriage return or line feed, as the helper libraries report errors;
// nothing when the system's table has no text for the code. Thread-safe.

#include <cstdint>
#include <optional>
#include <string>

namespace tw::agentlibs {

std::optional<std::string> SystemMessageLine(std::uint32_t code);
// SystemMessageLine, or "Error <code>" when there is none.
std::string SystemErrorText(std::uint32_t code);

} // namespace tw::agentlibs
