#pragma once
// A host with an optional port, as settings and arguments write it:
// "<host>", "<host>:<port>", "[<IPv6 address>]" or "[<IPv6 address>]:<port>".
// A bare IPv6 address ("::1", "fe80::1"), whose colons name no port, is a
// host without one. Pure and thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::text {

struct HostPort {
    std::string host; // without brackets
    std::optional<std::uint16_t> port; // none when the text names none
};

// None when the text is none of the forms (no host, a bracket left open, text
// after it, an empty port) or the port is not a decimal number from 1 to 65535.
std::optional<HostPort> ParseHostPort(std::string_view text);

} // namespace tw::text
