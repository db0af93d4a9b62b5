#pragma once
// The user properties of the directory interfaces (IADs, IADsUser) as this
// library keeps them in the directory: each maps onto an attribute of the
// user's entry, or onto the entry itself.
//
//   IADs::ADsPath        the entry's path, "LDAP://" and its DN
//   IADs::Class          "user"
//   IADs::GUID           objectGUID, 32 lower-case hexadecimal digits
//   IADs::Parent         the path of the entry's parent
//   IADs::Name           the entry's first RDN, such as "CN=Test User 7"
//   IADsUser::AccountDisabled   bit 2 of userAccountControl
//   IADsUser::IsAccountLocked   lockoutTime is set and not 0
//   IADsUser::PasswordRequired  bit 32 (no password needed) of
//                               userAccountControl is clear
//   IADsUser::Description description        IADsUser::Department department
//   IADsUser::Division    division           IADsUser::EmailAddress mail
//   IADsUser::EmployeeID  employeeID         IADsUser::FirstName givenName
//   IADsUser::FullName    displayName        IADsUser::HomeDirectory homeDirectory
//   IADsUser::HomePage    wWWHomePage        IADsUser::LastName sn
//   IADsUser::LoginScript scriptPath         IADsUser::Manager manager
//   IADsUser::NameSuffix  generationQualifier IADsUser::OtherName middleName
//   IADsUser::Profile     profilePath        IADsUser::Title title
//   IADsUser::BadLoginCount badPwdCount      IADsUser::MaxStorage maxStorage
//   IADsUser::AccountExpirationDate accountExpires
//   IADsUser::LastFailedLogin badPasswordTime IADsUser::LastLogin lastLogon
//   IADsUser::LastLogoff lastLogoff          IADsUser::PasswordLastChanged pwdLastSet
//   IADsUser::FaxNumber facsimileTelephoneNumber
//   IADsUser::LoginHours logonHours          IADsUser::LoginWorkstations userWorkstations
//   IADsUser::OfficeLocations physicalDeliveryOfficeName
//   IADsUser::Picture thumbnailPhoto         IADsUser::PostalAddresses postalAddress
//   IADsUser::PostalCodes postalCode         IADsUser::TelephoneHome homePhone
//   IADsUser::TelephoneMobile mobile         IADsUser::TelephoneNumber telephoneNumber
//   IADsUser::TelephonePager pager
//
// The others (RequireUniquePassword, BadLoginAddress, NamePrefix,
// GraceLoginsAllowed, GraceLoginsRemaining, MaxLogins, PasswordMinimumLength,
// PasswordExpirationDate, Languages) have no attribute: reading or writing
// them fails with 0x80004001 ("Not implemented."). Pure and thread-safe.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory/DirectoryConnection.h"

namespace tw::agentlibs::exchange2000 {

// How a property's value is rendered.
enum class PropertyKind {
    Text, // the first value
    Boolean, // "1" or "0"
    Number, // the first value as a signed 32-bit decimal
    Date, // a file time as the local time's date text
    Joined, // the values joined by ","
    Bytes, // the bytes of the one value, "%02X" joined by ","
};

// Where a property's value comes from.
enum class PropertySource {
    Attribute, // the values of `attribute`
    Path, // the entry's path
    Class, // "user"
    Guid, // objectGUID in hexadecimal
    Parent, // the parent's path
    Name, // the first RDN
    FlagSet, // `flag` of userAccountControl is set
    FlagClear, // `flag` of userAccountControl is clear
    Locked, // lockoutTime is not 0
    None, // not kept here: 0x80004001
};

struct UserProperty {
    const char* field; // "IADsUser::Title"
    PropertyKind kind;
    PropertySource source;
    const char* attribute; // for Attribute sources
    std::uint32_t flag; // for FlagSet and FlagClear
};

// The 51 properties of IADs and IADsUser, in the order a read lists them.
std::span<const UserProperty> UserProperties();
// The attributes a read of every property asks for.
std::vector<std::string> UserAttributes();

// The text of `property` of the user `entry` (found on a connection to
// `host`); the failure's code when it cannot be read.
struct PropertyValue {
    std::int32_t code = 0;
    std::string text;
};
PropertyValue ReadUserProperty(
    const directory::DirectoryEntry& entry, const std::string& host, const UserProperty& property);

} // namespace tw::agentlibs::exchange2000
