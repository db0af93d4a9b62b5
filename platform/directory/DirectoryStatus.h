#pragma once
// The outcome of a directory operation as the directory interfaces of
// Windows report it: a COM result code (negative on failure), with the
// server's diagnostic message as the provider's extended error. LDAP result
// codes become Windows directory codes as facility-7 results (one table:
// noSuchObject is 8240, ERROR_DS_NO_SUCH_OBJECT, so 0x80072030). Pure and
// thread-safe.

#include <cstdint>
#include <string>

namespace tw::directory {

// Codes of the directory interfaces (ADSI) that this layer reports itself.
inline constexpr std::int32_t kBadPathname = static_cast<std::int32_t>(0x80005000); // E_ADS_BAD_PATHNAME
inline constexpr std::int32_t kPropertyNotFound = static_cast<std::int32_t>(0x8000500D); // E_ADS_PROPERTY_NOT_FOUND
inline constexpr std::int32_t kUnspecifiedFailure = static_cast<std::int32_t>(0x80004005); // E_FAIL
inline constexpr std::int32_t kNotEnoughMemory = static_cast<std::int32_t>(0x80070008);

struct DirectoryStatus {
    std::int32_t code = 0;
    std::string diagnostic; // the server's message; empty when it gave none
    std::string text; // this layer's own words, shown instead of the code's

    bool failed() const { return code < 0; }
};

// The facility-7 result of a Windows error code.
std::int32_t Win32Result(std::uint32_t win32);
// The Windows error code an LDAP result code (libldap's, negative ones
// included) stands for; 0 for success.
std::uint32_t Win32CodeOfLdapResult(int ldapResult);
// The status of an LDAP result code and the server's message.
DirectoryStatus StatusOfLdapResult(int ldapResult, std::string diagnostic = {});

// The text of a status: "Success" for a result that is not negative; else
// the status's own text when it has one; else the ADSI error name (E_ADS_...) for an ADSI code, the system's message
// for a facility-7 code ("Error <code>" when it has none) or nothing, then " (LDAP Provider : <diagnostic>)" when the
// server gave a message. Line feeds, carriage returns and tabs are removed.
std::string FormatDirectoryError(const DirectoryStatus& status);

} // namespace tw::directory
