/*
 * Checks the two date forms, which differ in how a day below 10 is padded: FormatFixedDate writes
 * a zero and FormatCLocaleDate a blank. Fixed examples come first, then a sweep compares both
 * forms with snprintf, including field values no calendar has. The last test goes through
 * LocalDateText and so depends on the time zone of the process.
 */
#include "common/text/DateText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace tw::text {
namespace date_text_test {

// Takes calendar values and shifts them to the bases of std::tm: years from 1900, months from 0.
// The weekday (0 is Sunday) is passed in, not computed, and nothing is normalised, so out-of-range
// values reach the formatter as given.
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

TEST(DateTextTest, BothFormsAreThoseOfPrintfForEveryFieldValue)
{
    const char* const days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    auto printed = [&](const char* form, const std::tm& time) {
        char text[128];
        // The name tables may be indexed only with a weekday from 0 to 6 and a month from 0 to 11.
        const bool named = time.tm_wday >= 0 && time.tm_wday < 7 && time.tm_mon >= 0 && time.tm_mon < 12;
        std::snprintf(text, sizeof text, form, named ? days[time.tm_wday] : "???", named ? months[time.tm_mon] : "???",
            time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
        return std::string(text);
    };
    // The values lie around changes of sign and digit count, where padding and field width can go
    // wrong.
    for (const int year : { -5, 0, 999, 1000, 1970, 2038, 9999, 10000, 123456 }) {
        for (const int day : { -1, 0, 1, 9, 10, 31, 99, 100 }) {
            for (const int clock : { -3, 0, 5, 10, 59, 60, 99, 100 }) {
                // The minute is derived so that it differs from the hour and second, for example
                // 49 for a clock of 10; swapped fields would show.
                const std::tm time = dateTime(year, 3, day, 2, clock, 59 - clock % 60, clock);
                EXPECT_EQ(FormatFixedDate(time), printed("%s %s %02d %02d:%02d:%02d %d", time)) << year << day << clock;
                EXPECT_EQ(FormatCLocaleDate(time), printed("%s %s %2d %02d:%02d:%02d %d", time))
                    << year << day << clock;
            }
        }
    }
}

TEST(DateTextTest, LocalTimeInTheFixedForm)
{
    // ctest runs with TZ=UTC; 1 June 2026 00:00:00 UTC.
    const std::string text = LocalDateText(1'780'272'000);
    // 24 is three letters, three letters, two digits, eight for the time and four for the year,
    // plus four blanks.
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(4, 6), "Jun 01");
}

} // namespace date_text_test
} // namespace tw::text
