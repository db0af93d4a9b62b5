#pragma once
// Distinguished names as libldap reads them (RFC 4514). Pure and
// thread-safe.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw::directory {

// `value` escaped as an attribute value of a DN: a leading blank or "#", a
// trailing blank, the characters , + " \ < > ; = and NUL get a backslash
// (NUL as "\00").
std::string EscapeDnValue(std::string_view value);

// The number of RDNs of `dn`; nothing when libldap cannot parse it.
std::optional<std::size_t> RdnCount(std::string_view dn);

// The first RDN of `dn` as libldap writes it (the special characters of
// RFC 4514 as hex escapes, characters beyond ASCII as they are); nothing
// when it cannot be parsed or is empty.
std::optional<std::string> FirstRdn(std::string_view dn);

} // namespace tw::directory
