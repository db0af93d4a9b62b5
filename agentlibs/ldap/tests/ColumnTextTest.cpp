/*
 * Checks the texts that RenderColumnValues makes from raw attribute values. A table covers the
 * attribute types with expected texts that do not depend on the time zone, and a second test fixes
 * the zone to check file times, which are shown in local time.
 */
#include "agentlibs/ldap/ColumnText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tw::agentlibs::ldap {
namespace {

using directory::AdsType;

TEST(ColumnTextTest, RendersEachTypeAsTheDirectoryInterfacesDo)
{
    // The length is given because the bytes contain NULs: 8 bytes of header and five 4-byte
    // numbers make 28. The numbers are little-endian, so the last one, 50 04 00 00, is 0x450 =
    // 1104.
    const std::string sid("\x01\x05\x00\x00\x00\x00\x00\x05\x15\x00\x00\x00\xdc\xf4\xdc\x3b\x83\x3d\x2b\x46\x82\x8b"
                          "\xa6\x28\x50\x04\x00\x00",
        28);
    // The first three groups are stored little-endian: ff 19 96 6f reads 6F9619FF, while the last
    // eight bytes keep their order.
    const std::string guid("\xff\x19\x96\x6f\x86\x8b\x11\xd0\xb4\x2d\x00\xc0\x4f\xc9\x64\xff", 16);
    // `values` and `texts` may differ in length: two photo values give one text, two security
    // descriptors give two.
    struct Case {
        const char* name;
        AdsType type;
        std::vector<std::string> values;
        std::vector<std::string> texts;
    };
    // Integers pass through as text, even beyond 64 bits. Large integers without a special meaning
    // split into signed halves: 4294967298 is 2^32 + 2, hence high 1 and low 2. "AccountExpires"
    // shows that the special names are case-sensitive, as it gets the halves where
    // "accountExpires" gets "Never Expires."
    const Case cases[] = {
        { "cn", AdsType::CaseIgnoreString, { "alice", "Alice" }, { "alice", "Alice" } },
        { "member", AdsType::DnString, { "cn=a,dc=b" }, { "cn=a,dc=b" } },
        { "isCriticalSystemObject", AdsType::Boolean, { "TRUE", "FALSE" }, { "TRUE", "FALSE" } },
        { "uidNumber", AdsType::Integer, { "-42", "4294967294", "4294967297", "-10737418240", "99999999999999999999" },
            { "-42", "4294967294", "4294967297", "-10737418240", "99999999999999999999" } },
        { "objectSid", AdsType::OctetString, { sid }, { "S-1-5-21-1004336348-1177238915-682003330-1104" } },
        { "OBJECTSID", AdsType::OctetString, { "\x01" }, { "Value of type 'Octet String' - no Conversion." } },
        { "objectGUID", AdsType::OctetString, { guid }, { "{6F9619FF-8B86-D011-B42D-00C04FC964FF}" } },
        { "thumbnailPhoto", AdsType::OctetString, { "\x01\x02", "\xff" },
            { "Value of type 'Octet String' - no Conversion." } },
        { "whenCreated", AdsType::UtcTime, { "20130207175323Z", "130207175323Z", "yesterday" },
            { "Thu Feb  7 17:53:23 2013", "Thu Feb  7 17:53:23 2013", "Could not convert UTC Time." } },
        { "accountExpires", AdsType::LargeInteger, { "9223372036854775807", "0" },
            { "Never Expires.", "No value set" } },
        { "lastLogon", AdsType::LargeInteger, { "-5" }, { "FileTimeToLocalFileTime failed." } },
        { "AccountExpires", AdsType::LargeInteger, { "9223372036854775807" }, { "High: 2147483647 Low: -1" } },
        { "uSNChanged", AdsType::LargeInteger, { "4294967298" }, { "High: 1 Low: 2" } },
        { "nTSecurityDescriptor", AdsType::NtSecurityDescriptor, { "a", "b" },
            { "Security descriptor.", "Security descriptor." } },
    };
    // The attribute name is printed with a mismatch to tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(RenderColumnValues(c.name, c.type, c.values), c.texts) << c.name;
}

TEST(ColumnTextTest, FileTimesAreLocalTimes)
{
    const char* zone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; `zone` itself then just tells
    // whether TZ was set.
    const std::string saved = zone != nullptr ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2013-02-07 17:53:23 UTC in 100-nanosecond intervals from 1601.
    const std::string fileTime = std::to_string((1360259603LL + 11644473600LL) * 10000000LL);
    EXPECT_EQ(RenderColumnValues("pwdLastSet", AdsType::LargeInteger, { fileTime }),
        std::vector<std::string> { "Thu Feb  7 17:53:23 2013" });
    // Half a second before 1970 is still the last second of 1969.
    const std::string before1970 = std::to_string((11644473600LL - 1) * 10000000LL + 5000000LL);
    // The value lies at -0.5 seconds from 1970. Rounding toward zero would give midnight of 1
    // January 1970, so the conversion has to round down.
    EXPECT_EQ(RenderColumnValues("lastLogon", AdsType::LargeInteger, { before1970 }),
        std::vector<std::string> { "Wed Dec 31 23:59:59 1969" });
    // Reached even after a mismatch, since EXPECT_EQ does not leave the test; otherwise later
    // tests would run in UTC.
    if (zone != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace tw::agentlibs::ldap
