/*
 * Runs parseTimestamp over accepted and refused texts, and checks the accepted ones by printing
 * the result back with formatTimestamp.
 */
#include "libs/odbc/src/TimestampText.h"

#include <gtest/gtest.h>

namespace tw::odbc {
namespace timestamp_text_test {

TEST(TimestampTextTest, ReadsTheAcceptedForms)
{
    struct Case {
        const char* text;
        const char* formatted;
    };
    // A date alone means midnight, a time alone falls on 1899-12-30, and with slashes the month
    // comes first.
    const Case cases[] = {
        { "2005-02-03 04:05:06", "2005-02-03 04:05:06" },
        { "2005-02-03", "2005-02-03 00:00:00" },
        { "2005-2-3T4:05", "2005-02-03 04:05:00" },
        { " 2005-02-03 04:05:06.789 ", "2005-02-03 04:05:06" },
        { "2/3/2005 04:05:06", "2005-02-03 04:05:06" },
        { "2000-02-29", "2000-02-29 00:00:00" },
        { "1960-05-01", "1960-05-01 00:00:00" },
        { "0099-01-01", "0099-01-01 00:00:00" },
        { "13:14:15", "1899-12-30 13:14:15" },
    };
    for (const Case& c : cases) {
        const auto timestamp = parseTimestamp(c.text);
        ASSERT_TRUE(timestamp.has_value()) << c.text;
        EXPECT_EQ(formatTimestamp(*timestamp), c.formatted) << c.text;
        // Holds for the text with .789 too: the fraction is dropped, not rounded into the seconds.
        EXPECT_EQ(timestamp->fraction, 0u);
    }
}

TEST(TimestampTextTest, RefusesTextsThatAreNoDates)
{
    // 1900 was no leap year, so its 29 February is refused while that of 2000 is accepted above.
    for (const char* text : { "", "yesterday", "2005-13-01", "2005-02-30", "1900-02-29", "2005-02-03 24:00",
             "2005-02-03 10:60", "2005-02-03x", "2005/02/03", "12345-01-01" }) {
        EXPECT_FALSE(parseTimestamp(text).has_value()) << text;
    }
}

} // namespace timestamp_text_test
} // namespace tw::odbc
