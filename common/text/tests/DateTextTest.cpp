#include "common/text/DateText.h"

#include <gtest/gtest.h>

#include <utility>

namespace tw::text {
namespace date_text_test {

std::tm dateTime(int year, int month, int day, int weekday, int hour, int minute, int second)
{
    std::tm time {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_wday = weekday;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(DateTextTest, FixedFormWithTwoDigitDay)
{
    const std::pair<std::tm, const char*> cases[] = {
        { dateTime(2026, 5, 6, 3, 9, 5, 0), "Wed May 06 09:05:00 2026" },
        { dateTime(2013, 2, 7, 4, 17, 53, 23), "Thu Feb 07 17:53:23 2013" },
        { dateTime(2099, 12, 31, 0, 23, 59, 59), "Sun Dec 31 23:59:59 2099" },
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(FormatFixedDate(time), expected);
}

TEST(DateTextTest, TheCLocaleFormPadsTheDayWithABlank)
{
    const std::pair<std::tm, const char*> cases[] = {
        { dateTime(2013, 2, 7, 4, 17, 53, 23), "Thu Feb  7 17:53:23 2013" },
        { dateTime(2099, 12, 31, 0, 23, 59, 59), "Sun Dec 31 23:59:59 2099" },
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(FormatCLocaleDate(time), expected);
}

TEST(DateTextTest, LocalTimeInTheFixedForm)
{
    // ctest runs with TZ=UTC; 1 June 2026 00:00:00 UTC.
    const std::string text = LocalDateText(1'780'272'000);
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(4, 6), "Jun 01");
}

} // namespace date_text_test
} // namespace tw::text
