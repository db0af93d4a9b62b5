#include "agentmodule/src/core/TimeText.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace time_text_test {

// ctest runs with TZ=UTC, so local times are universal times here.
TEST(TimeTextTest, LocalTimesAndTimestamps)
{
    const std::pair<std::int64_t, const char*> localTimes[] = { { 0, "Date out of range" }, { -5, "Date out of range" },
        { 1360259603, "Thu Feb  7 17:53:23 2013" }, { 1798761599, "Thu Dec 31 23:59:59 2026" } };
    for (const auto& [time, text] : localTimes)
        EXPECT_EQ(FormatLocalTime(time), text) << time;
    const std::pair<std::int64_t, const char*> stamps[]
        = { { 0, "Date out of range" }, { 1360259603, "2013-02-07 17:53:23" }, { 1, "1970-01-01 00:00:01" } };
    for (const auto& [time, text] : stamps)
        EXPECT_EQ(FormatTimestamp(time), text) << time;
}

TEST(TimeTextTest, Durations)
{
    const std::pair<std::int32_t, const char*> cases[] = { { 0, "00:00:00" }, { 59, "00:00:59" }, { 3661, "01:01:01" },
        { 86399, "23:59:59" }, { 86400, "1 00:00:00" }, { 90061, "1 01:01:01" }, { 2147483647, "24855 03:14:07" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

TEST(TimeTextTest, FileTimes)
{
    const std::pair<std::uint64_t, const char*> cases[] = { { 0, "" },
        { 116444736000000000ull, "Thu Jan  1 00:00:00 1970" }, { 130047332030000000ull, "Thu Feb  7 17:53:23 2013" },
        { 1, "Mon Jan  1 00:00:00 1601" }, { 0x8000000000000000ull, "error" } };
    for (const auto& [fileTime, text] : cases)
        EXPECT_EQ(FormatFileTime(fileTime), text) << fileTime;
}

LogonHours hoursWithBits(const std::vector<int>& bits)
{
    LogonHours hours {};
    for (const int bit : bits)
        hours[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
    return hours;
}

struct ShiftCase {
    const char* name;
    bool forward;
    int bias;
    std::vector<int> before;
    std::vector<int> after;
};

class LogonHoursTest : public ::testing::TestWithParam<ShiftCase> { };

TEST_P(LogonHoursTest, ShiftsByWholeHours)
{
    const ShiftCase& c = GetParam();
    LogonHours hours = hoursWithBits(c.before);
    std::string text = "previous";
    ShiftLogonHours(c.forward, c.bias, hours, text);
    EXPECT_EQ(hours, hoursWithBits(c.after));
    if (c.bias / 60 == 0) {
        EXPECT_EQ(text, "previous");
        return;
    }
    ASSERT_EQ(text.size(), 168u);
    for (int p = 0; p < 168; ++p)
        EXPECT_EQ(text[static_cast<std::size_t>(p)] == '1', ((hours[p / 8] >> (p % 8)) & 1) != 0) << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, LogonHoursTest,
    ::testing::Values(ShiftCase { "OneHourEarlier", true, 60, { 1, 10, 0 }, { 0, 9, 167 } },
        ShiftCase { "OneHourLater", false, 60, { 0, 9, 167 }, { 1, 10, 0 } },
        ShiftCase { "NegativeBias", true, -120, { 0 }, { 2 } },
        ShiftCase { "UnderAnHourChangesNothing", true, 30, { 5 }, { 5 } },
        ShiftCase { "MoreThanAWeek", true, 60 * 169, { 1 }, { 0 } }),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return info.param.name; });

} // namespace time_text_test
} // namespace tw::quenra
