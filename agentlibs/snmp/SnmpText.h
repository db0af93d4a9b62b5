#pragma once
// The texts of QUENRA_SNMP: object identifiers read from text, the value,
// raw and identifier texts of returned values, and the error texts. Pure
// and thread-safe; no net-snmp types, so the rules are testable alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::agentlibs::snmp {

using OidNumbers = std::vector<std::uint32_t>;

inline constexpr std::size_t kMaxOidNumbers = 256;

// Numbers separated by dots or commas; each piece read as the C library's
// atol reads it (an empty or foreign piece gives 0), so ".1.3" is 0, 1, 3,
// a number past 32 bits clamped to the nearest limit (text::DecimalBits),
// never cut to the number of its low bits.
// Nothing when the text has more than kMaxOidNumbers numbers.
std::optional<OidNumbers> ParseOid(std::string_view text);

// A returned value: its ASN type and what it holds.
struct SnmpValue {
    std::uint8_t type = 5; // ASN.1 type byte: 2 INTEGER, 4 OCTET STRING, ...
    std::int64_t integer = 0; // INTEGER (signed), the counters, gauges, ticks
    std::uint64_t counter64 = 0;
    std::string bytes; // BITS, OCTET STRING, SEQUENCE, IpAddress, Opaque
    OidNumbers oid; // OBJECT IDENTIFIER
};

// The value's text before normalising (Unknown type %d for other types).
std::string FormatSnmpValue(const SnmpValue& value);
// OCTET STRING, NULL and Opaque: each byte "%u" joined by blanks; others as FormatSnmpValue.
std::string FormatSnmpRawValue(const SnmpValue& value);
// Trimmed; tabs, line feeds and carriage returns become blanks; runs of blanks one blank.
std::string NormaliseValueText(std::string_view text);
// The numbers joined by `separator` ("." for identifier texts).
std::string FormatOidNumbers(const OidNumbers& oid, std::string_view separator = ".");

// The code a request that timed out fails with (status 0).
inline constexpr std::uint32_t kTimeoutCode = 40;

// The text of an SNMP error status, or for status 0 of a Windows error code
// (kTimeoutCode "Timeout"; a Winsock code its socket text; else the system's text).
std::string SnmpErrorText(int status, std::uint32_t code);
// "<prefix>: <text>", or the text alone for an empty prefix; at most 1,023 bytes.
std::string FormatSnmpError(std::string_view prefix, int status, std::uint32_t code);

} // namespace tw::agentlibs::snmp
