/*
 * Checks which AdsType AdsTypeOf gives for an attribute's name together with its syntax OID. A
 * single table holds the cases, and one loop compares each row's expected type with the answer.
 */
#include "platform/directory/AdsType.h"

#include <gtest/gtest.h>

namespace tw::directory {
namespace {

TEST(AdsTypeTest, SyntaxesAndLargeIntegerNames)
{
    struct Case {
        const char* name;
        const char* syntax;
        AdsType type;
    };
    // The same syntax can give two types: with ...121.1.27, "uidNumber" is an Integer but
    // "accountExpires" a LargeInteger, so the name decides there. That name is compared with its
    // case: "pwdlastset" falls back to Integer. The "{32768}" after the syntax of "cn" is a length
    // bound, which must not keep the OID from being recognised.
    const Case cases[] = {
        { "member", "1.3.6.1.4.1.1466.115.121.1.12", AdsType::DnString },
        { "cn", "1.3.6.1.4.1.1466.115.121.1.15{32768}", AdsType::CaseIgnoreString },
        { "mail", "1.3.6.1.4.1.1466.115.121.1.26", AdsType::CaseExactString },
        { "isCriticalSystemObject", "1.3.6.1.4.1.1466.115.121.1.7", AdsType::Boolean },
        { "uidNumber", "1.3.6.1.4.1.1466.115.121.1.27", AdsType::Integer },
        { "objectSid", "1.3.6.1.4.1.1466.115.121.1.40", AdsType::OctetString },
        { "userSMIMECertificate", "1.3.6.1.4.1.1466.115.121.1.5", AdsType::OctetString },
        { "audio", "1.3.6.1.4.1.1466.115.121.1.4", AdsType::OctetString },
        { "userCertificate", "1.3.6.1.4.1.1466.115.121.1.8", AdsType::OctetString },
        { "certificateRevocationList", "1.3.6.1.4.1.1466.115.121.1.9", AdsType::OctetString },
        { "crossCertificatePair", "1.3.6.1.4.1.1466.115.121.1.10", AdsType::OctetString },
        { "photo", "1.3.6.1.4.1.1466.115.121.1.23", AdsType::OctetString },
        { "jpegPhoto", "1.3.6.1.4.1.1466.115.121.1.28", AdsType::OctetString },
        { "supportedAlgorithms", "1.3.6.1.4.1.1466.115.121.1.49", AdsType::OctetString },
        { "whenCreated", "1.3.6.1.4.1.1466.115.121.1.24", AdsType::UtcTime },
        { "objectClass", "1.3.6.1.4.1.1466.115.121.1.38", AdsType::ObjectClass },
        { "accountExpires", "1.3.6.1.4.1.1466.115.121.1.27", AdsType::LargeInteger },
        { "pwdLastSet", "", AdsType::LargeInteger },
        { "pwdlastset", "1.3.6.1.4.1.1466.115.121.1.27", AdsType::Integer },
        { "telephoneNumber", "1.3.6.1.4.1.1466.115.121.1.50", AdsType::CaseIgnoreString },
    };
    // EXPECT, not ASSERT, so a failing row does not hide those after it; the name printed tells
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(AdsTypeOf(c.name, c.syntax), c.type) << c.name;
}

} // namespace
} // namespace tw::directory
