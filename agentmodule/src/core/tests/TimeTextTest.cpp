#include "agentmodule/src/core/TimeText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "testing/EnvironmentOverride.h"

namespace tw::quenra {
namespace time_text_test {

// The time zone TZ names while the object lives.
class TimeZone {
public:
    explicit TimeZone(const std::string& name)
    {
        m_environment->set("TZ", name);
        ::tzset();
    }
    ~TimeZone()
    {
        m_environment.reset();
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<testsupport::EnvironmentOverride> m_environment { std::in_place };
};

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

// The texts of many times are those of each time alone: times that go on
// and turn back, in hours without a change, across changes of the zone's
// offset (a whole hour each way, half an hour) and across a leap second.
TEST(TimeTextTest, TextsOfManyTimesAreThoseOfEachTime)
{
    const struct {
        const char* zone;
        std::int64_t around;
    } cases[] = {
        { "UTC", 1360259603 }, { "Europe/Berlin", 1711846800 }, // 2024-03-31, 02:00 becomes 03:00
        { "Europe/Berlin", 1729990800 }, // 2024-10-27, 03:00 becomes 02:00
        { "Australia/Lord_Howe", 1712415600 }, // 2024-04-07, 02:00 becomes 01:30
        { "right/UTC", 1483228826 }, // the leap second 2016-12-31 23:59:60
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.zone);
        for (const auto form : { LocalTimeTexts::Form::CLocale, LocalTimeTexts::Form::Timestamp }) {
            const auto alone = form == LocalTimeTexts::Form::CLocale ? &FormatLocalTime : &FormatTimestamp;
            LocalTimeTexts texts(form);
            // Second by second from an hour before the change, now and then
            // back by half an hour.
            std::int64_t time = c.around - 3600;
            for (int step = 0; step < 14000; ++step) {
                time += step % 3000 == 2999 ? -1800 : 1;
                ASSERT_EQ(texts.Text(time), alone(time)) << c.zone << " " << time;
            }
            for (const std::int64_t edge : { c.around - 1, c.around, c.around + 1, std::int64_t(0), std::int64_t(-5),
                     std::int64_t(1), std::int64_t(3599), c.around })
                EXPECT_EQ(texts.Text(edge), alone(edge)) << c.zone << " " << edge;
        }
    }
}

TEST(TimeTextTest, Durations)
{
    const std::pair<std::int64_t, const char*> cases[] = { { 0, "00:00:00" }, { 59, "00:00:59" }, { 3661, "01:01:01" },
        { 86399, "23:59:59" }, { 86400, "1 00:00:00" }, { 90061, "1 01:01:01" }, { 2147483647, "24855 03:14:07" },
        { 2147483648, "24855 03:14:08" }, { 4294967294, "49710 06:28:14" } };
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

// A file system may keep seconds up to 2^63; past the year 30828 a file time
// holds none of them, and the time reads as "error", not as an early date.
TEST(TimeTextTest, FileTimesOfTimesSince1970)
{
    constexpr std::int64_t kFrom1601 = 11644473600;
    constexpr std::int64_t kLastSecond = 910692730085; // 922337203685 seconds after 1601
    const struct {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        const char* text;
    } cases[] = {
        { 0, 0, "Thu Jan  1 00:00:00 1970" },
        { 1360259603, 999999999, "Thu Feb  7 17:53:23 2013" },
        { -kFrom1601, 0, "" },
        { -kFrom1601 - 1, 0, "" },
        { kLastSecond, 999999999, "error" },
        { kLastSecond + 1, 0, "error" },
        { 1844674407370, 0, "error" },
        { 2000000000000, 0, "error" },
        { 4611686018427387904, 0, "error" },
        { std::numeric_limits<std::int64_t>::max(), 999999999, "error" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileTime(FileTimeOf(c.seconds, c.nanoseconds)), c.text) << c.seconds;
    EXPECT_EQ(FileTimeOf(1360259603, 999999999), 130047332039999999ull);
    EXPECT_EQ(FileTimeOf(-kFrom1601, 100), 1u);
    EXPECT_EQ(FileTimeOf(kLastSecond, 0), 9223372036850000000ull);
    EXPECT_TRUE(FormatFileTime(FileTimeOf(kLastSecond, 0)).ends_with(" 30828"));
}

// A local file time carries the zone's offset at that moment; 1970 and
// before stand for a time not known.
TEST(TimeTextTest, LocalFileTimesTakeTheZonesOffset)
{
    const TimeZone berlin("Europe/Berlin");
    EXPECT_EQ(FormatFileTime(LocalFileTimeOf(1360259603, 0)), "Thu Feb  7 18:53:23 2013");
    EXPECT_EQ(FormatFileTime(LocalFileTimeOf(1372608000, 500)), "Sun Jun 30 18:00:00 2013");
    EXPECT_EQ(LocalFileTimeOf(1360259603, 999999999) % 10'000'000, 9'999'999u);
    EXPECT_EQ(LocalFileTimeOf(0, 0), 0u);
    EXPECT_EQ(LocalFileTimeOf(-5, 0), 0u);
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
