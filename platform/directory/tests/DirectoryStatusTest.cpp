/*
 * Pins how LDAP result codes become Win32 codes and 32-bit status codes, and how
 * FormatDirectoryError puts a status into words.
 */
#include "platform/directory/DirectoryStatus.h"

#include <ldap.h>

#include <gtest/gtest.h>

namespace tw::directory {
namespace {

TEST(DirectoryStatusTest, LdapResultsBecomeWindowsDirectoryCodes)
{
    EXPECT_EQ(StatusOfLdapResult(LDAP_SUCCESS).code, 0);
    // 8240 is 0x2030, and the status carries it in the low 16 bits under 0x80070000. The cast is
    // needed because the code is signed and the expected value is not.
    EXPECT_EQ(static_cast<std::uint32_t>(StatusOfLdapResult(LDAP_NO_SUCH_OBJECT).code), 0x80072030U);
    EXPECT_EQ(Win32CodeOfLdapResult(LDAP_NO_SUCH_OBJECT), 8240U);
    EXPECT_EQ(Win32CodeOfLdapResult(LDAP_INSUFFICIENT_ACCESS), 5U);
    EXPECT_EQ(Win32CodeOfLdapResult(LDAP_INVALID_CREDENTIALS), 1326U);
    EXPECT_EQ(Win32CodeOfLdapResult(LDAP_ALREADY_EXISTS), 5010U);
    EXPECT_EQ(Win32CodeOfLdapResult(LDAP_SERVER_DOWN), 8250U);
    EXPECT_EQ(Win32CodeOfLdapResult(LDAP_FILTER_ERROR), 8254U);
    // A result without a mapping of its own falls back to 31.
    EXPECT_EQ(Win32CodeOfLdapResult(12345), 31U);
}

TEST(DirectoryStatusTest, TextsOfTheKindsOfCodes)
{
    struct Case {
        DirectoryStatus status;
        std::string text;
    };
    // The fields are the code, the provider's message and a ready text. A positive code such as 1
    // reads as success, a message is appended in brackets without its control characters, and a
    // ready text is returned in place of the code's own.
    const Case cases[] = {
        { {}, "Success" },
        { { 1, {}, {} }, "Success" },
        { StatusOfLdapResult(LDAP_NO_SUCH_OBJECT), "There is no such object on the server." },
        { StatusOfLdapResult(LDAP_UNDEFINED_TYPE, "modify: attribute type undefined"),
            "The attribute type specified to the directory service is not defined. (LDAP Provider : modify: "
            "attribute type undefined)" },
        { { kBadPathname, {}, {} }, "E_ADS_BAD_PATHNAME" },
        { { static_cast<std::int32_t>(0x80005014), "bad", {} }, "E_ADS_INVALID_FILTER (LDAP Provider : bad)" },
        { { static_cast<std::int32_t>(0x80005011), {}, {} }, "" },
        { { kUnspecifiedFailure, {}, {} }, "" },
        { { kUnspecifiedFailure, "line\r\none\t", {} }, " (LDAP Provider : lineone)" },
        { { Win32Result(0x2FFF), {}, {} }, "Error " + std::to_string(Win32Result(0x2FFF)) },
        { { Win32Result(8237), {}, "Own words." }, "Own words." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDirectoryError(c.status), c.text) << c.status.code;
}

} // namespace
} // namespace tw::directory
