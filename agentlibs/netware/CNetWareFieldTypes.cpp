/*
 * Renders directory attribute values as text, choosing the format by attribute name. A static
 * table groups the names by field type, and the constructor turns it into a hash map that the
 * other methods only read. FormatValue() looks up the type and passes the raw bytes to
 * FormatTypedValue(), which takes them apart front to back with a NetWareValueReader. The order of
 * its reads therefore has to follow the layout of the value.
 */
#include "agentlibs/netware/CNetWareFieldTypes.h"

#include <ctime>
#include <initializer_list>

#include "agentlibs/netware/NetWareValue.h"
#include "common/text/DateText.h"

namespace tw::agentlibs::netware {

namespace cnetware_field_types {

// The names are views of string literals, so the map can keep them as keys without copying.
struct TypeNames {
    unsigned type;
    std::initializer_list<std::string_view> names;
};

// Each number must match a FieldType enumerator, as it selects the case in FormatTypedValue().
// These are not the numbers BuildFieldValue() switches on: 15 is an ACL here and a path there.
const std::initializer_list<TypeNames> kTable {
    { 0, { "Back Link" } },
    { 1,
        { "Allow Unlimited Credit", "Locked By Intruder", "Login Disabled", "Password Allow Change",
            "Password Required", "Password Unique Required" } },
    { 2, { "Entrust:User", "NSCP:mailMessageStore", "NSCP:mailProgramDeliveryInfo" } },
    { 3, { "Language" } },
    { 4,
        { "CN", "Description", "Employee ID", "Full Name", "Generational Qualifier", "Given Name", "Initials",
            "Internet EMail Address", "L", "Mailbox ID", "NSCP:employeeNumber", "NSCP:mailAccessDomain",
            "NSCP:mailAlternateAddress", "NSCP:mailAutoReplyMode", "NSCP:mailAutoReplyText", "NSCP:mailDeliveryOption",
            "NSCP:mailForwardingAddress", "NSCP:mailHost", "NSCP:mailQuota", "NSCP:nsLicensedEndTime",
            "NSCP:nsLicensedFor", "NSCP:nsLicensedStartTime", "O", "OU", "Physical Delivery Office Name", "Postal Code",
            "Postal Office Box", "S", "SA", "Surname", "Title", "businessCategory", "carLicense", "departmentNumber",
            "displayName", "employeeType", "labeledUri", "preferredLanguage", "registeredAddress", "roomNumber",
            "uniqueID" } },
    { 5, { "Object Class" } },
    { 6, { "Account Balance", "Login Grace Remaining", "Login Intruder Attempts", "Revision" } },
    { 7,
        { "Audit:File Link", "Equivalent To Me", "Group Membership", "Higher Privileges", "Mailbox Location", "Member",
            "Message Server", "Owner", "Profile Membership", "Profile", "Reference", "Security Equals", "See Also",
            "manager", "secretary" } },
    { 8, { "EMail Address" } },
    { 9, { "Facsimile Telephone Number" } },
    { 10, { "Server Holds" } },
    { 11,
        { "GID", "Login Grace Limit", "Login Maximum Simultaneous", "Minimum Account Balance",
            "Password Minimum Length", "Security Flags", "UID (User ID)" } },
    { 12, { "Certificate Validity Interval", "Password Expiration Interval" } },
    { 13, { "Login Intruder Address", "Network Address Restriction", "Network Address" } },
    { 14, { "internationaliSDNNumber", "x121Address" } },
    { 15, { "ACL" } },
    { 16,
        { "Authority Revocation", "Bindery Property", "CA Private Key", "CA Public Key", "Certificate Revocation",
            "Cross Certificate Pair", "GUID", "LDAP:ARL", "LDAP:CRL", "LDAP:caCertificate", "LDAP:crossCertificatePair",
            "LDAPUserCertificate", "Login Allowed Time Map", "MASV:Authorized Range", "MASV:Default Range",
            "MASV:Proposed Label", "NDSPKI:Keystore", "Obituary", "Other GUID", "Passwords Used", "Private Key",
            "Public Key", "Timezone", "audio", "jpegPhoto", "ldapPhoto", "preferredDeliveryMethod", "telexNumber",
            "telexTerminalIdentifier", "userCertificate", "userSMIMECertificate", "x500UniqueIdentifier" } },
    { 17, { "Home Directory", "NDSPKI:userCertificateInfo", "Used By" } },
    { 18, { "Postal Address", "homePostalAddress" } },
    { 19, { "destinationIndicator" } },
    { 20,
        { "Login Script", "NRD:Registry Data", "NRD:Registry Index", "Print Job Configuration", "Printer Control",
            "Type Creator Map" } },
    { 21, { "Telephone Number", "homePhone", "mobile", "pager" } },
    { 22,
        { "Last Login Time", "Login Expiration Time", "Login Intruder Reset Time", "Login Time",
            "Password Expiration Time" } },
    { 23, { "Last Referenced Time" } },
};

// Each byte as its low four bits and then its high four bits, in decimal.
std::string nibbles(std::string_view bytes)
{
    // No separators or padding are added, so 0x1F gives "151" (15, then 1) and 0xA5 gives "510".
    std::string text;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be negative and its high half would come out
        // wrong.
        const auto byte = static_cast<unsigned char>(c);
        text += std::to_string(byte & 0x0F);
        text += std::to_string(byte >> 4);
    }
    return text;
}

std::string privileges(std::uint32_t bits)
{
    // The order here is the order of the output, not that of the bits: 19 (16 + 2 + 1) gives
    // "Supervisor,Browse,Add". A bit without a name, such as 32, is left out, and 0 gives an empty
    // text.
    constexpr std::pair<std::uint32_t, std::string_view> kNames[] { { 16, "Supervisor" }, { 1, "Browse" }, { 2, "Add" },
        { 4, "Delete" }, { 8, "Rename" }, { 64, "Inherit" } };
    std::string text;
    for (const auto& [bit, name] : kNames)
        if ((bits & bit) != 0)
            text.append(text.empty() ? "" : ",").append(name);
    return text;
}

// Converts seconds since 1970 to the process's local time zone, so the same value can read
// differently on another machine. The text is empty when the conversion fails.
std::string localTime(std::uint32_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (localtime_r(&time, &local) == nullptr)
        return {};
    return tw::text::FormatCLocaleDate(local);
}

} // namespace cnetware_field_types

CNetWareFieldTypes::CNetWareFieldTypes(std::FILE* output)
    : m_output(output)
{
    for (const cnetware_field_types::TypeNames& row : cnetware_field_types::kTable)
        for (const std::string_view name : row.names)
            m_types.emplace(name, row.type);
}

bool CNetWareFieldTypes::IsSupported(std::string_view name) const
{
    if (m_types.contains(name))
        return true;
    // The explicit length is needed because a string_view need not end in a null byte. Repeated
    // calls with the same unknown name print the line again.
    std::fprintf(m_output, "# Field [%.*s] is not supported\n", static_cast<int>(name.size()), name.data());
    std::fflush(m_output);
    return false;
}

int CNetWareFieldTypes::TypeOf(std::string_view name) const
{
    const auto found = m_types.find(name);
    // -1 cannot clash with a type, since the table starts at 0.
    return found == m_types.end() ? -1 : static_cast<int>(found->second);
}

std::string CNetWareFieldTypes::FormatValue(std::string_view name, std::string_view value) const
{
    const auto found = m_types.find(name);
    // Unlike IsSupported(), an unknown name prints nothing here, and the empty result looks the
    // same as that of an empty value.
    return found == m_types.end() ? std::string() : FormatTypedValue(found->second, value);
}

std::string CNetWareFieldTypes::FormatTypedValue(unsigned type, std::string_view value)
{
    using namespace cnetware_field_types;
    NetWareValueReader reader(value);
    switch (type) {
    case kBackLink:
        return "Not supported";
    case kBoolean:
        // Bytes(1) serves as the length check: value[0] is read only when a byte is there, and an
        // empty value gives "0". The byte's number is printed as it is, so 255 gives "255".
        return std::to_string(reader.Bytes(1).empty() ? 0u : static_cast<unsigned char>(value[0]));
    case kCaseIgnoreList: {
        std::string text;
        for (const std::string& item : ReadTextList(value))
            text.append(text.empty() ? "" : ",").append(item);
        return text;
    }
    case kCounter:
    case kInteger:
    case kInterval:
        return std::to_string(reader.Number());
    case kNetAddress: {
        // The leading number is read only to step past it; without this call it would be taken for
        // the length.
        reader.Number();
        const std::uint32_t length = reader.Number();
        return nibbles(reader.Bytes(length));
    }
    case kObjectAcl: {
        // Both texts are read into variables first, which leaves the privileges as the only read
        // in the return expression; C++ does not fix the order in which the operands of + are
        // evaluated.
        const std::string_view attribute = reader.Text();
        const std::string_view subject = reader.Text();
        return "Attribute=" + std::string(attribute) + ", Subject=" + std::string(subject)
            + ", Privileges=" + privileges(reader.Number());
    }
    case kOctetString: {
        const std::uint32_t length = reader.Number();
        return nibbles(reader.Bytes(length));
    }
    case kPath: {
        reader.Number();
        // Read in its own statement so that the volume is taken before the path.
        const std::string_view volume = reader.Text();
        return std::string(volume) + "," + std::string(reader.Text());
    }
    case kTime:
        return localTime(reader.Number());
    // Names of these types are in the table, so IsSupported() accepts them although their values
    // come out as this fixed text.
    case kEMailAddress:
    case kFacsimileTelephoneNumber:
    case kHold:
    case kPostalAddress:
    case kStream:
    case kTimestamp:
        return "Field type not supported";
    case kCaseExactString:
    case kCaseIgnoreString:
    case kClassName:
    case kDistinguishedName:
    case kNumericString:
    case kPrintableString:
    case kTelephoneNumber:
        return std::string(reader.Text());
    // Reached only by a direct call with a number above 23, since each type in the table has a
    // case.
    default:
        return "Unknown field type " + std::to_string(type);
    }
}

} // namespace tw::agentlibs::netware
