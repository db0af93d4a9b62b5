/*
 * Checks the text that AdsStatusText gives for a status, from a table that pairs codes,
 * diagnostics and ready-made texts with the expected words.
 */
#include "agentlibs/exchange2000/AdsStatusText.h"

#include <gtest/gtest.h>

#include "platform/directory/DirectoryStatus.h"

namespace ads_status_text_test {

using tw::agentlibs::exchange2000::AdsStatusText;
using tw::directory::DirectoryStatus;

// Takes the code unsigned so that the table can be written in hexadecimal; the cast turns
// 0x80005000 into the negative 32-bit number the status holds.
DirectoryStatus status(std::uint32_t code, std::string diagnostic = {}, std::string text = {})
{
    return DirectoryStatus { static_cast<std::int32_t>(code), std::move(diagnostic), std::move(text) };
}

TEST(AdsStatusTextTest, Texts)
{
    struct Case {
        DirectoryStatus status;
        const char* text;
    };
    // The order of precedence shows in the pairs: 0x80005000 alone gives its fixed text, but with
    // the diagnostic "bad DN" it gives the provider line. A code with no text of its own,
    // 0x8000DEAD, is shown as its hexadecimal digits.
    const Case cases[] = {
        { status(0), "Success" },
        { status(1), "Success" },
        { status(0x80005000),
            "An invalid ADSI pathname was passed. Verify that the object exists on the directory server and check for "
            "typos in the path." },
        { status(0x80004002), "Interface not supported." },
        { status(0x80004001), "Not implemented." },
        { status(0x80005014),
            "The specified search filter is invalid. Make sure to use the correct format of the filter that is "
            "acceptable to the directory server." },
        { status(0x80070005), "Access is denied.\r\n" },
        { status(0x8000DEAD), "Error code = 8000DEAD" },
        { status(0x80072030, "no such entry"), "Provider: LDAP Provider, Error: no such entry" },
        { status(0x80005000, "bad DN"), "Provider: LDAP Provider, Error: bad DN" },
        { status(0x80004005, {}, "The layer's own words."), "The layer's own words." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsStatusText(c.status), c.text) << std::hex << c.status.code;
}

} // namespace ads_status_text_test
