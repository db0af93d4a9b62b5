/*
 * Holds the table of directory and user properties and renders one property of a directory entry
 * as text. UserAttributes derives from the table what a search must request, and ReadUserProperty
 * later picks the value out of the entry that the search returned. A row's source decides where
 * the value comes from, and its kind decides how an attribute's values become text. The same rows
 * guide the writing of properties in "ModifyUser", so a changed row affects reading and writing
 * alike.
 */
#include "agentlibs/exchange2000/UserProperties.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/text/DateText.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"

namespace tw::agentlibs::exchange2000 {

namespace user_properties {

using K = PropertyKind;
using S = PropertySource;

constexpr std::int32_t kNotImplemented = static_cast<std::int32_t>(0x80004001);
constexpr std::uint32_t kAccountDisabled = 0x2;
constexpr std::uint32_t kPasswordNotRequired = 0x20;
// The start of 1970 counted in file time units of 100 nanoseconds since the start of 1601, that is
// 11,644,473,600 seconds.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000LL;

// The order of the rows is the order in which the pairs of a user are listed. Rows whose source
// reads an attribute must name one; the others have null there. Rows of the two flag sources must
// name userAccountControl, because accountControl reads that attribute whatever the row says.
constexpr UserProperty kProperties[] = {
    { "IADs::ADsPath", K::Text, S::Path, nullptr, 0 },
    { "IADs::Class", K::Text, S::Class, nullptr, 0 },
    { "IADs::GUID", K::Text, S::Guid, "objectGUID", 0 },
    { "IADs::Parent", K::Text, S::Parent, nullptr, 0 },
    { "IADs::Name", K::Text, S::Name, nullptr, 0 },
    { "IADsUser::AccountDisabled", K::Boolean, S::FlagSet, "userAccountControl", kAccountDisabled },
    { "IADsUser::IsAccountLocked", K::Boolean, S::Locked, "lockoutTime", 0 },
    { "IADsUser::PasswordRequired", K::Boolean, S::FlagClear, "userAccountControl", kPasswordNotRequired },
    { "IADsUser::RequireUniquePassword", K::Boolean, S::None, nullptr, 0 },
    { "IADsUser::BadLoginAddress", K::Text, S::None, nullptr, 0 },
    { "IADsUser::Description", K::Text, S::Attribute, "description", 0 },
    { "IADsUser::Department", K::Text, S::Attribute, "department", 0 },
    { "IADsUser::Division", K::Text, S::Attribute, "division", 0 },
    { "IADsUser::EmailAddress", K::Text, S::Attribute, "mail", 0 },
    { "IADsUser::EmployeeID", K::Text, S::Attribute, "employeeID", 0 },
    { "IADsUser::FirstName", K::Text, S::Attribute, "givenName", 0 },
    { "IADsUser::FullName", K::Text, S::Attribute, "displayName", 0 },
    { "IADsUser::HomeDirectory", K::Text, S::Attribute, "homeDirectory", 0 },
    { "IADsUser::HomePage", K::Text, S::Attribute, "wWWHomePage", 0 },
    { "IADsUser::LastName", K::Text, S::Attribute, "sn", 0 },
    { "IADsUser::LoginScript", K::Text, S::Attribute, "scriptPath", 0 },
    { "IADsUser::Manager", K::Text, S::Attribute, "manager", 0 },
    { "IADsUser::NamePrefix", K::Text, S::None, nullptr, 0 },
    { "IADsUser::NameSuffix", K::Text, S::Attribute, "generationQualifier", 0 },
    { "IADsUser::OtherName", K::Text, S::Attribute, "middleName", 0 },
    { "IADsUser::Profile", K::Text, S::Attribute, "profilePath", 0 },
    { "IADsUser::Title", K::Text, S::Attribute, "title", 0 },
    { "IADsUser::BadLoginCount", K::Number, S::Attribute, "badPwdCount", 0 },
    { "IADsUser::GraceLoginsAllowed", K::Number, S::None, nullptr, 0 },
    { "IADsUser::GraceLoginsRemaining", K::Number, S::None, nullptr, 0 },
    { "IADsUser::MaxLogins", K::Number, S::None, nullptr, 0 },
    { "IADsUser::MaxStorage", K::Number, S::Attribute, "maxStorage", 0 },
    { "IADsUser::PasswordMinimumLength", K::Number, S::None, nullptr, 0 },
    { "IADsUser::AccountExpirationDate", K::Date, S::Attribute, "accountExpires", 0 },
    { "IADsUser::LastFailedLogin", K::Date, S::Attribute, "badPasswordTime", 0 },
    { "IADsUser::LastLogin", K::Date, S::Attribute, "lastLogon", 0 },
    { "IADsUser::LastLogoff", K::Date, S::Attribute, "lastLogoff", 0 },
    { "IADsUser::PasswordExpirationDate", K::Date, S::None, nullptr, 0 },
    { "IADsUser::PasswordLastChanged", K::Date, S::Attribute, "pwdLastSet", 0 },
    { "IADsUser::FaxNumber", K::Joined, S::Attribute, "facsimileTelephoneNumber", 0 },
    { "IADsUser::Languages", K::Joined, S::None, nullptr, 0 },
    { "IADsUser::LoginHours", K::Bytes, S::Attribute, "logonHours", 0 },
    { "IADsUser::LoginWorkstations", K::Joined, S::Attribute, "userWorkstations", 0 },
    { "IADsUser::OfficeLocations", K::Joined, S::Attribute, "physicalDeliveryOfficeName", 0 },
    { "IADsUser::Picture", K::Bytes, S::Attribute, "thumbnailPhoto", 0 },
    { "IADsUser::PostalAddresses", K::Joined, S::Attribute, "postalAddress", 0 },
    { "IADsUser::PostalCodes", K::Joined, S::Attribute, "postalCode", 0 },
    { "IADsUser::TelephoneHome", K::Joined, S::Attribute, "homePhone", 0 },
    { "IADsUser::TelephoneMobile", K::Joined, S::Attribute, "mobile", 0 },
    { "IADsUser::TelephoneNumber", K::Joined, S::Attribute, "telephoneNumber", 0 },
    { "IADsUser::TelephonePager", K::Joined, S::Attribute, "pager", 0 },
};

// Returns null both when the attribute is absent and when it has no values, so a caller with a
// non-null result may take the first value. The pointer refers into `entry` and is valid only as
// long as the entry is unchanged.
const std::vector<std::string>* valuesOf(const directory::DirectoryEntry& entry, const char* attribute)
{
    for (const directory::DirectoryAttribute& found : entry.attributes)
        // Attribute names are ASCII (RFC 4512): folded by ASCII rules, alike
        // in every locale (strcasecmp's "I" is no "i" under tr_TR).
        if (text::EqualsNoCaseAscii(found.name, attribute) && !found.values.empty())
            return &found.values;
    return nullptr;
}

// `digits` must be a format that gives two characters for a byte, as `pair` has room for two and
// the NUL. The bytes 0x01 0xAB become "01,AB" with "," and "%02X".
std::string hexBytes(const std::string& bytes, const char* separator, const char* digits)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[3];
        // Without the cast to unsigned char, a byte such as 0xE9 could be negative and would be
        // extended to FFFFFFE9, of which only the first two digits would fit.
        std::snprintf(pair, sizeof pair, digits, static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            text += separator;
        text += pair;
    }
    return text;
}

// The local time of a file time; nothing outside the dates a variant holds.
std::optional<std::string> dateText(std::int64_t fileTime)
{
    // Zero is accepted and means the start of 1601 in UTC; only negative times have no date.
    if (fileTime < 0)
        return std::nullopt;
    // Whole seconds rounded down, also before 1970.
    const std::int64_t units = fileTime - kUnixEpochInFileTime;
    // Integer division rounds towards zero, so a negative remainder takes one second more. Units
    // of -15,000,000 are -1.5 seconds: the quotient -1 less 1 gives -2. Units of -20,000,000 leave
    // no remainder and stay -2.
    const std::time_t seconds = static_cast<std::time_t>(units / 10000000 - (units % 10000000 < 0 ? 1 : 0));
    std::tm local {};
    // The largest 64-bit value, which Active Directory uses for an account that never expires,
    // falls far beyond the year 9999, so it gives no date.
    if (::localtime_r(&seconds, &local) == nullptr || local.tm_year + 1900 > 9999)
        return std::nullopt;
    return text::FormatCLocaleDate(local);
}

PropertyValue notFound()
{
    return { directory::kPropertyNotFound, {} };
}

// `values` must hold at least one value. Joined and Bytes look at the whole list; the other kinds
// use the first value.
PropertyValue rendered(const std::vector<std::string>& values, PropertyKind kind)
{
    switch (kind) {
    case K::Text:
        return { 0, values.front() };
    case K::Boolean:
        return { 0, std::strtoll(values.front().c_str(), nullptr, 10) != 0 ? "1" : "0" };
    case K::Number:
        // Reduced to 32 bits and read as signed: "4294967295" becomes "-1", and "-1" stays "-1".
        return { 0,
            std::to_string(static_cast<std::int32_t>(
                static_cast<std::uint32_t>(std::strtoull(values.front().c_str(), nullptr, 10)))) };
    case K::Date: {
        const auto text = dateText(std::strtoll(values.front().c_str(), nullptr, 10));
        // A time without a date counts as a property that was not found, not as an empty success.
        return text ? PropertyValue { 0, *text } : notFound();
    }
    case K::Joined: {
        std::string text = values.front();
        // The values are joined in the order in which the entry holds them, so "a" and "b" give
        // "a,b". Commas inside a value are not marked.
        for (std::size_t i = 1; i < values.size(); ++i)
            text += "," + values[i];
        return { 0, text };
    }
    case K::Bytes:
        // Several values are an array of byte arrays, none of them a string.
        return { 0, values.size() == 1 ? hexBytes(values.front(), ",", "%02X") : std::string() };
    }
    return notFound();
}

// Gives 0 when the attribute is absent, which looks the same as no flags set. ReadUserProperty
// therefore tests for the attribute first.
std::uint32_t accountControl(const directory::DirectoryEntry& entry)
{
    const auto* values = valuesOf(entry, "userAccountControl");
    return values != nullptr ? static_cast<std::uint32_t>(std::strtoll(values->front().c_str(), nullptr, 10)) : 0;
}

// The DN after the first unescaped comma; empty for a one-RDN name.
std::string parentDn(const std::string& dn)
{
    // A backslash protects the character after it, so an escaped comma does not end the RDN:
    // "CN=Lee\, Ann,OU=Staff,DC=x" gives "OU=Staff,DC=x".
    std::size_t at = 0;
    for (bool escaped = false; at < dn.size(); ++at) {
        if (escaped)
            escaped = false;
        else if (dn[at] == '\\')
            escaped = true;
        else if (dn[at] == ',')
            break;
    }
    return at < dn.size() ? dn.substr(at + 1) : std::string();
}

} // namespace user_properties

// The span refers to a constant table that lasts as long as the program, so callers may keep
// pointers to its rows, as propertyNamed does.
std::span<const UserProperty> UserProperties()
{
    return user_properties::kProperties;
}

// Each attribute is listed once although rows can share one, as the two flag rows do with
// userAccountControl. An attribute added to a row is thereby requested by ReadMailboxes without a
// further change.
std::vector<std::string> UserAttributes()
{
    std::vector<std::string> attributes;
    for (const UserProperty& property : user_properties::kProperties)
        if (property.attribute != nullptr
            && std::find(attributes.begin(), attributes.end(), property.attribute) == attributes.end())
            attributes.emplace_back(property.attribute);
    return attributes;
}

// Works from the entry alone and does not ask the directory, so an attribute that the search did
// not request reads as not found. The result carries a code and a text; the text is empty when the
// code is a failure.
PropertyValue ReadUserProperty(
    const directory::DirectoryEntry& entry, const std::string& host, const UserProperty& property)
{
    using namespace user_properties;
    switch (property.source) {
    case S::Path:
        return { 0, directory::ObjectPath(host, entry.dn) };
    case S::Class:
        // Fixed, as ReadMailboxes searches with a filter on this object class.
        return { 0, "user" };
    case S::Parent:
        return { 0, directory::ObjectPath(host, parentDn(entry.dn)) };
    case S::Name: {
        const auto first = directory::FirstRdn(entry.dn);
        return first ? PropertyValue { 0, *first } : notFound();
    }
    case S::Guid: {
        const auto* values = valuesOf(entry, property.attribute);
        // Lower-case digits without separators, in the order in which the bytes are stored; the
        // binary kinds in rendered use upper case and commas.
        return values != nullptr ? PropertyValue { 0, hexBytes(values->front(), "", "%02x") } : notFound();
    }
    case S::FlagSet:
    case S::FlagClear: {
        // Without this test a missing attribute would count as 0, and a FlagClear property would
        // wrongly read as on.
        if (valuesOf(entry, property.attribute) == nullptr)
            return notFound();
        const bool set = (accountControl(entry) & property.flag) != 0;
        // With 514 (0x202) the bit 0x2 is set, so AccountDisabled reads "1"; the bit 0x20 is
        // clear, so PasswordRequired also reads "1".
        return { 0, set == (property.source == S::FlagSet) ? "1" : "0" };
    }
    case S::Locked: {
        const auto* values = valuesOf(entry, property.attribute);
        // Unlike the flags, a missing attribute here is an answer and not a failure: without a
        // lockout time the account reads as "0", not locked.
        return { 0, values != nullptr && std::strtoll(values->front().c_str(), nullptr, 10) != 0 ? "1" : "0" };
    }
    case S::Attribute: {
        const auto* values = valuesOf(entry, property.attribute);
        return values != nullptr ? rendered(*values, property.kind) : notFound();
    }
    case S::None:
        break;
    }
    // Reached for rows with the source None, which have no counterpart in the directory.
    return { kNotImplemented, {} };
}

} // namespace tw::agentlibs::exchange2000
