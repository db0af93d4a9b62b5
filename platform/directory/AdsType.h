#pragma once
// The directory interfaces' value types (ADSTYPE numbers) of attributes, as
// this layer derives them from the LDAP syntaxes of the subschema. Pure and
// thread-safe.

#include <string_view>

namespace tw::directory {

enum class AdsType : int {
    DnString = 1,
    CaseExactString = 2,
    CaseIgnoreString = 3,
    PrintableString = 4,
    NumericString = 5,
    Boolean = 6,
    Integer = 7,
    OctetString = 8,
    UtcTime = 9,
    LargeInteger = 10,
    ObjectClass = 12,
    NtSecurityDescriptor = 25,
};

// The type of an attribute of LDAP syntax `syntaxOid`: DN, directory string,
// IA5 string, printable, numeric, boolean, integer, a syntax of binary values
// (octet string, binary, audio, certificates, fax, JPEG: octet strings),
// time or OID (object class); any other syntax is a case-ignore string. The names
// accountExpires, badPasswordTime, lastLogon, lastLogoff, lockoutTime and
// pwdLastSet are large integers whatever their syntax.
AdsType AdsTypeOf(std::string_view attributeName, std::string_view syntaxOid);

} // namespace tw::directory
