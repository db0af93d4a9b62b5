/*
 * Derives an attribute's type from two tables fixed at compile time: first by its name, then by
 * its syntax. The first match ends the search, so a listed name wins over whatever its syntax
 * says.
 */
#include "platform/directory/AdsType.h"

#include <array>
#include <utility>

namespace tw::directory {

namespace ads_type {

// With syntax 1.3.6.1.4.1.1466.115.121.1.27, accountExpires is a LargeInteger, though the table
// below would make it an Integer. The array's size must equal the number of names: a spare element
// would be an empty name.
constexpr std::array<std::string_view, 6> kLargeIntegers { "accountExpires", "badPasswordTime", "lastLogon",
    "lastLogoff", "lockoutTime", "pwdLastSet" };

// Whole OIDs are compared, so the row ending in .5 does not catch .53 and the order of rows does
// not matter.
constexpr auto kSyntaxes = std::to_array<std::pair<std::string_view, AdsType>>({
    { "1.3.6.1.4.1.1466.115.121.1.12", AdsType::DnString },
    { "1.3.6.1.4.1.1466.115.121.1.15", AdsType::CaseIgnoreString },
    { "1.3.6.1.4.1.1466.115.121.1.26", AdsType::CaseExactString },
    { "1.3.6.1.4.1.1466.115.121.1.44", AdsType::PrintableString },
    { "1.3.6.1.4.1.1466.115.121.1.36", AdsType::NumericString },
    { "1.3.6.1.4.1.1466.115.121.1.7", AdsType::Boolean },
    { "1.3.6.1.4.1.1466.115.121.1.27", AdsType::Integer },
    // The syntaxes whose values are not text (octet string, binary, audio,
    // certificate, certificate list and pair, fax, JPEG, supported
    // algorithm): their values may hold any byte, NUL among them.
    { "1.3.6.1.4.1.1466.115.121.1.40", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.5", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.4", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.8", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.9", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.10", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.23", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.28", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.49", AdsType::OctetString },
    { "1.3.6.1.4.1.1466.115.121.1.24", AdsType::UtcTime },
    { "1.3.6.1.4.1.1466.115.121.1.53", AdsType::UtcTime },
    { "1.3.6.1.4.1.1466.115.121.1.38", AdsType::ObjectClass },
});

} // namespace ads_type

// Without a brace, find gives npos and substr keeps the whole OID.
AdsType AdsTypeOf(std::string_view attributeName, std::string_view syntaxOid)
{
    for (const std::string_view name : ads_type::kLargeIntegers)
        if (name == attributeName)
            return AdsType::LargeInteger;
    // A syntax may carry a length bound: "1.3.6.1.4.1.1466.115.121.1.15{256}".
    syntaxOid = syntaxOid.substr(0, syntaxOid.find('{'));
    for (const auto& [oid, type] : ads_type::kSyntaxes)
        if (oid == syntaxOid)
            return type;
    // An empty syntax ends here too, as no row has an empty OID.
    return AdsType::CaseIgnoreString;
}

} // namespace tw::directory
