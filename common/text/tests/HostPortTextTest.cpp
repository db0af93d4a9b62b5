/*
 * Checks how ParseHostPort separates a host from an optional port. Brackets mark an IPv6 address
 * that may have a port after it and are not part of the host. Without them, more than one colon
 * means a bare address.
 */
#include "common/text/HostPortText.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace host_port_text_test {

TEST(HostPortTextTest, HostsWithAndWithoutTheirPorts)
{
    struct Case {
        const char* text;
        std::optional<HostPort> parsed;
    };
    // A colon after the host or the closing bracket promises a port, so "server:" is refused as a
    // whole and does not fall back to the host alone.
    const Case cases[] = {
        { "server", HostPort { "server", std::nullopt } },
        { "server:7250", HostPort { "server", 7250 } },
        { "127.0.0.1:631", HostPort { "127.0.0.1", 631 } },
        { "[::1]:7300", HostPort { "::1", 7300 } },
        { "[::1]", HostPort { "::1", std::nullopt } },
        // A bare IPv6 address: its last group is no port.
        { "::1", HostPort { "::1", std::nullopt } },
        { "fe80::1:631", HostPort { "fe80::1:631", std::nullopt } },
        { "", std::nullopt },
        { "[]:7250", std::nullopt },
        { ":7250", std::nullopt },
        { "server:", std::nullopt },
        { "[::1]:", std::nullopt },
        { "[::1", std::nullopt },
        { "[::1]7250", std::nullopt },
        { "server:0", std::nullopt },
        { "server:65536", std::nullopt },
        { "server:72a", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<HostPort> parsed = ParseHostPort(c.text);
        // Must be an ASSERT: the comparisons below dereference the expected value, which exists
        // only when both sides agree.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->host, c.parsed->host) << c.text;
            EXPECT_EQ(parsed->port, c.parsed->port) << c.text;
        }
    }
}

} // namespace host_port_text_test
} // namespace tw::text
