/*
 * Turns LDAP result codes into statuses with a 32-bit Windows result code, and statuses into text
 * for people. StatusOfLdapResult finds the Win32 code in two constant tables, wraps it with
 * Win32Result and lets the server's diagnostic travel along. FormatDirectoryError takes the code
 * apart again to choose the source of the text: the status's own text, the name of an ADSI
 * constant or the system's message table. Several LDAP results share one Win32 code, so the LDAP
 * result cannot be told from a status afterwards.
 */
#include "platform/directory/DirectoryStatus.h"

#include <ldap.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/winerror/MessageTable.h"

namespace tw::directory {

namespace directory_status {

// The ADSI error constants of 0x80005000 to 0x80005010 and 0x80005014.
constexpr auto kAdsiNames = std::to_array<std::pair<std::uint32_t, const char*>>({
    { 0x80005000, "E_ADS_BAD_PATHNAME" },
    { 0x80005001, "E_ADS_INVALID_DOMAIN_OBJECT" },
    { 0x80005002, "E_ADS_INVALID_USER_OBJECT" },
    { 0x80005003, "E_ADS_INVALID_COMPUTER_OBJECT" },
    { 0x80005004, "E_ADS_UNKNOWN_OBJECT" },
    { 0x80005005, "E_ADS_PROPERTY_NOT_SET" },
    { 0x80005006, "E_ADS_PROPERTY_NOT_SUPPORTED" },
    { 0x80005007, "E_ADS_PROPERTY_INVALID" },
    { 0x80005008, "E_ADS_BAD_PARAMETER" },
    { 0x80005009, "E_ADS_OBJECT_UNBOUND" },
    { 0x8000500A, "E_ADS_PROPERTY_NOT_MODIFIED" },
    { 0x8000500B, "E_ADS_PROPERTY_MODIFIED" },
    { 0x8000500C, "E_ADS_CANT_CONVERT_DATATYPE" },
    { 0x8000500D, "E_ADS_PROPERTY_NOT_FOUND" },
    { 0x8000500E, "E_ADS_OBJECT_EXISTS" },
    { 0x8000500F, "E_ADS_SCHEMA_VIOLATION" },
    { 0x80005010, "E_ADS_COLUMN_NOT_SET" },
    { 0x80005014, "E_ADS_INVALID_FILTER" },
});

// LDAP result codes and the Windows codes the directory client maps them to.
constexpr auto kLdapToWin32 = std::to_array<std::pair<int, std::uint32_t>>({
    { LDAP_OPERATIONS_ERROR, 8224 },
    { LDAP_PROTOCOL_ERROR, 8225 },
    { LDAP_TIMELIMIT_EXCEEDED, 8226 },
    { LDAP_SIZELIMIT_EXCEEDED, 8227 },
    { LDAP_COMPARE_FALSE, 8229 },
    { LDAP_COMPARE_TRUE, 8230 },
    { LDAP_AUTH_METHOD_NOT_SUPPORTED, 8231 },
    { LDAP_STRONG_AUTH_REQUIRED, 8232 },
    { LDAP_REFERRAL, 8235 },
    { LDAP_ADMINLIMIT_EXCEEDED, 8228 },
    { LDAP_UNAVAILABLE_CRITICAL_EXTENSION, 8236 },
    { LDAP_CONFIDENTIALITY_REQUIRED, 8237 },
    { LDAP_SASL_BIND_IN_PROGRESS, 234 },
    { LDAP_NO_SUCH_ATTRIBUTE, 8202 },
    { LDAP_UNDEFINED_TYPE, 8204 },
    { LDAP_INAPPROPRIATE_MATCHING, 8238 },
    { LDAP_CONSTRAINT_VIOLATION, 8239 },
    { LDAP_TYPE_OR_VALUE_EXISTS, 8205 },
    { LDAP_INVALID_SYNTAX, 8203 },
    { LDAP_NO_SUCH_OBJECT, 8240 },
    { LDAP_ALIAS_PROBLEM, 8241 },
    { LDAP_INVALID_DN_SYNTAX, 8242 },
    { LDAP_IS_LEAF, 8243 },
    { LDAP_ALIAS_DEREF_PROBLEM, 8244 },
    { LDAP_INAPPROPRIATE_AUTH, 8233 },
    { LDAP_INVALID_CREDENTIALS, 1326 },
    { LDAP_INSUFFICIENT_ACCESS, 5 },
    { LDAP_BUSY, 8206 },
    { LDAP_UNAVAILABLE, 8207 },
    { LDAP_UNWILLING_TO_PERFORM, 8245 },
    { LDAP_LOOP_DETECT, 8246 },
    { LDAP_NAMING_VIOLATION, 8247 },
    { LDAP_OBJECT_CLASS_VIOLATION, 8212 },
    { LDAP_NOT_ALLOWED_ON_NONLEAF, 8213 },
    { LDAP_NOT_ALLOWED_ON_RDN, 8214 },
    { LDAP_ALREADY_EXISTS, 5010 },
    { LDAP_NO_OBJECT_CLASS_MODS, 8215 },
    { LDAP_RESULTS_TOO_LARGE, 8248 },
    { LDAP_AFFECTS_MULTIPLE_DSAS, 8249 },
    { LDAP_OTHER, 31 },
    { LDAP_SERVER_DOWN, 8250 },
    { LDAP_LOCAL_ERROR, 8251 },
    { LDAP_ENCODING_ERROR, 8252 },
    { LDAP_DECODING_ERROR, 8253 },
    { LDAP_TIMEOUT, 1460 },
    { LDAP_AUTH_UNKNOWN, 8234 },
    { LDAP_FILTER_ERROR, 8254 },
    { LDAP_USER_CANCELLED, 1223 },
    { LDAP_PARAM_ERROR, 8255 },
    { LDAP_NO_MEMORY, 8 },
    { LDAP_CONNECT_ERROR, 8250 },
    { LDAP_NOT_SUPPORTED, 8256 },
});

// Result codes that libldap adds beyond the table's.
constexpr auto kClientResults = std::to_array<std::pair<int, std::uint32_t>>({
    { LDAP_CONTROL_NOT_FOUND, 8258 },
    { LDAP_NO_RESULTS_RETURNED, 8257 },
    { LDAP_MORE_RESULTS_TO_RETURN, 234 },
    { LDAP_CLIENT_LOOP, 8259 },
    { LDAP_REFERRAL_LIMIT_EXCEEDED, 8260 },
});

// The characters are removed, not replaced by spaces, so words that only a line break separated
// run together.
std::string withoutLineBreaks(std::string text)
{
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
    return text;
}

} // namespace directory_status

// Puts the failure bit and facility 7 above the low 16 bits: 5 becomes 0x80070005. Higher bits of
// the argument are dropped. Zero has no special case and gives 0x80070000, still a failure code,
// so callers must handle success first.
std::int32_t Win32Result(std::uint32_t win32)
{
    return static_cast<std::int32_t>(0x80070000U | (win32 & 0xFFFFU));
}

// Only LDAP_SUCCESS gives 0; a result that neither table holds gives 31, so an unknown code cannot
// pass for success.
std::uint32_t Win32CodeOfLdapResult(int ldapResult)
{
    if (ldapResult == LDAP_SUCCESS)
        return 0;
    for (const auto& [ldap, win32] : directory_status::kLdapToWin32)
        if (ldap == ldapResult)
            return win32;
    for (const auto& [ldap, win32] : directory_status::kClientResults)
        if (ldap == ldapResult)
            return win32;
    return 31; // ERROR_GEN_FAILURE, as for LDAP_OTHER
}

DirectoryStatus StatusOfLdapResult(int ldapResult, std::string diagnostic)
{
    // Win32Result would make a failure even of 0. A diagnostic that comes with a success is
    // dropped.
    if (ldapResult == LDAP_SUCCESS)
        return {};
    return { Win32Result(Win32CodeOfLdapResult(ldapResult)), std::move(diagnostic), {} };
}

std::string FormatDirectoryError(const DirectoryStatus& status)
{
    if (!status.failed())
        return "Success";
    // A text of the status's own stands alone: the code is not looked up, the diagnostic is not
    // appended and line breaks stay.
    if (!status.text.empty())
        return status.text;
    const auto code = static_cast<std::uint32_t>(status.code);
    std::string text;
    // The ADSI constants have both bits set (0x5000). One bit is not enough to tell: Win32 code
    // 5010 is 0x1392 and has 0x1000 alone, so it goes on to the message table. A code with both
    // bits but no name in the table leaves the text empty.
    if ((code & 0x4000U) != 0 && (code & 0x1000U) != 0) {
        for (const auto& [adsi, name] : directory_status::kAdsiNames)
            if (adsi == code)
                text = name;
    } else if (((code >> 16) & 0x1FFFU) == 7) {
        // Of 0x80070005 the table is asked for 5; if it has no message, the text shows the whole
        // code as a signed number, "Error -2147024891".
        const std::string* message = winerror::MessageTable::System().Find(code & 0xFFFFU);
        text = message != nullptr ? *message : "Error " + std::to_string(status.code);
    }
    if (!status.diagnostic.empty())
        text += " (LDAP Provider : " + status.diagnostic + ")";
    // Cleaned after the diagnostic is appended, so line breaks sent by the server go as well.
    return directory_status::withoutLineBreaks(std::move(text));
}

} // namespace tw::directory
