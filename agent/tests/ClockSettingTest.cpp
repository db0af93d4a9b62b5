// The console's "System time" read as an instant, and when the agent sets
// its clock from it. The computer's clock itself is never set here.

#include "agent/ClockSetting.h"

#include "platform/privileges/Privileges.h"

#include <linux/capability.h>

#include <gtest/gtest.h>

#include <vector>

namespace tw::agent {
namespace clock_setting_test {

using namespace std::chrono_literals;

// Takes the place of the real clock: it keeps each instant it is given and reports success, so a
// test can count the calls that got through.
class RecordingSetter final : public ClockSetter {
public:
    Status Set(SystemTime when) override
    {
        set.push_back(when);
        return Status::ok();
    }
    std::vector<SystemTime> set;
};

TEST(ClockSettingTest, SystemTimesReadAsInstants)
{
    const SystemTime base = std::chrono::system_clock::from_time_t(1704459899); // 05-Jan-2024 13:04:59 UTC
    struct Case {
        const char* text;
        std::optional<SystemTime> instant;
    };
    // Texts are read as UTC with the last field in hundredths, so .25 is 250 ms. The month's case
    // does not matter, but field widths do: a one-digit day, a missing fraction or a trailing
    // blank is refused, as are 30 February, hour 24 and 1969. The upper limit falls within a day:
    // 9223286400 s plus 86400 is 9223372800, past the 9223372036 s that 64-bit nanoseconds can
    // hold.
    const Case cases[] = {
        { "05-JAN-2024 13:04:59.25", base + 250ms },
        { "05-jan-2024 13:04:59.00", base },
        { "29-FEB-2024 00:00:00.99", std::chrono::system_clock::from_time_t(1709164800) + 990ms },
        { "31-DEC-1999 23:59:59.50", std::chrono::system_clock::from_time_t(946684799) + 500ms },
        { "30-FEB-2024 00:00:00.00", std::nullopt },
        { "05-XYZ-2024 13:04:59.25", std::nullopt },
        { "5-JAN-2024 13:04:59.25", std::nullopt },
        { "05-JAN-2024 24:00:00.00", std::nullopt },
        { "05-JAN-2024 13:04:59", std::nullopt },
        { "05-JAN-2024 13:04:59.25 ", std::nullopt },
        { "05-JAN-1969 13:04:59.25", std::nullopt },
        // The system clock's nanoseconds end on 11-APR-2262 at 23:47:16.
        { "11-APR-2262 00:00:00.00", std::chrono::system_clock::from_time_t(9223286400) },
        { "12-APR-2262 00:00:00.00", std::nullopt },
        { "31-DEC-9999 23:59:59.99", std::nullopt },
        // A field with a sign is no field of digits, though it would count back.
        { "05-JAN-2024 13:-4:59.25", std::nullopt },
        { "05-JAN-2024 13:04:-9.25", std::nullopt },
        { "05-JAN-2024 13:04:59.-5", std::nullopt },
        { "05-JAN-2024 -1:04:59.25", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSystemTime(c.text), c.instant) << c.text;
}

TEST(ClockSettingTest, TheSetterGetsTheInstantOnlyWhenAllowed)
{
    RecordingSetter setter;
    EXPECT_TRUE(SetClockFromRequest(true, "05-JAN-2024 13:04:59.25", setter));
    // An assertion that stops the test, because indexing an empty vector below would be undefined.
    ASSERT_EQ(setter.set.size(), 1u);
    EXPECT_EQ(setter.set[0], std::chrono::system_clock::from_time_t(1704459899) + 250ms);

    // The text is the one accepted above, so only the flag can cause this refusal; the next call
    // turns that round with the flag on and an unreadable text.
    const Status off = SetClockFromRequest(false, "05-JAN-2024 13:04:59.25", setter);
    EXPECT_FALSE(off);
    EXPECT_EQ(off.message(), "this agent does not set its clock (set_time is off)");
    const Status bad = SetClockFromRequest(true, "yesterday", setter);
    EXPECT_EQ(bad.message(), "\"yesterday\" is no system time");
    // Still one entry: neither refused call reached the setter.
    EXPECT_EQ(setter.set.size(), 1u);
}

TEST(ClockSettingTest, WithoutCapSysTimeTheClockStays)
{
    const auto capabilities = privileges::currentCapabilities();
    ASSERT_TRUE(capabilities);
    // Tests the permitted set, since a process can raise a permitted capability into its effective
    // set; with it, the call below could really move the clock.
    if ((capabilities->permitted & (std::uint64_t { 1 } << CAP_SYS_TIME)) != 0)
        GTEST_SKIP() << "this test process may set the clock; it is not tried";
    const SystemTime before = std::chrono::system_clock::now();
    SystemClockSetter setter;
    // A day back, so that a clock that was set after all would read earlier than before and fail
    // the last check.
    const Status set = setter.Set(before - 24h);
    EXPECT_FALSE(set);
    EXPECT_EQ(set.message(), "the agent may not set the clock (it lacks CAP_SYS_TIME)");
    EXPECT_GE(std::chrono::system_clock::now(), before);
}

} // namespace clock_setting_test
} // namespace tw::agent
