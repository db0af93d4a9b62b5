/*
 * Pins down the exact texts that the current-time functions build for the hour and minute, the
 * time, the date and both together. A clock with a set moment is passed in, so the expected
 * strings are constants; only the last test uses the system clock and checks the shape alone.
 * Further tests change the default locale and call from several threads at once.
 */
#include "console/ui/core/CurrentTimeTexts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace current_time_texts_test {

using namespace tw;
using namespace tw::ui;

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at)
        : m_at(std::move(at))
    {
    }
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

FixedClock at(int year, int month, int day, int hour, int minute, int second)
{
    return FixedClock(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

TEST(CurrentTimeTexts, ExactFormats)
{
    struct Case {
        FixedClock clock;
        const char* hourMinute;
        const char* time;
        const char* date;
        const char* dateTime;
    };
    // The day is padded with a blank to two places, while the year is written without padding:
    // year 987 gives " 1-May-987", one character shorter than a date of 2024.
    const Case cases[] = {
        { at(2024, 1, 5, 9, 5, 7), "09:05", "09:05:07", " 5-Jan-2024", " 5-Jan-2024 09:05:07" },
        { at(2024, 3, 12, 9, 5, 7), "09:05", "09:05:07", "12-Mar-2024", "12-Mar-2024 09:05:07" },
        { at(2023, 12, 31, 0, 0, 0), "00:00", "00:00:00", "31-Dec-2023", "31-Dec-2023 00:00:00" },
        { at(987, 5, 1, 23, 59, 59), "23:59", "23:59:59", " 1-May-987", " 1-May-987 23:59:59" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCurrentHourMinute(c.clock), QLatin1String(c.hourMinute));
        EXPECT_EQ(FormatCurrentTime(c.clock), QLatin1String(c.time));
        EXPECT_EQ(FormatCurrentDate(c.clock), QLatin1String(c.date));
        EXPECT_EQ(FormatCurrentDateTime(c.clock), QLatin1String(c.dateTime));
    }
    EXPECT_EQ(FormatCurrentDate(at(2024, 1, 5, 0, 0, 0)).size(), 11);
}

TEST(CurrentTimeTexts, MonthNamesIgnoreTheLocale)
{
    // The default locale is global to the process, so it has to be set back to C below or later
    // tests would run under German.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(FormatCurrentDate(at(2024, 10, 3, 0, 0, 0)), QStringLiteral(" 3-Oct-2024"));
    QLocale::setDefault(QLocale::c());
}

TEST(CurrentTimeTexts, ThreadsGetTheirOwnTexts)
{
    const FixedClock first = at(2024, 1, 5, 9, 5, 7);
    const FixedClock second = at(2025, 11, 20, 18, 30, 1);
    std::vector<std::thread> threads;
    std::atomic<int> wrong { 0 };
    // Even and odd threads expect different texts, so a buffer shared between threads would show
    // up as a mismatch.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const FixedClock& clock = t % 2 == 0 ? first : second;
            const QString expected
                = t % 2 == 0 ? QStringLiteral(" 5-Jan-2024 09:05:07") : QStringLiteral("20-Nov-2025 18:30:01");
            for (int i = 0; i < 2000; ++i) {
                if (FormatCurrentDateTime(clock) != expected)
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(CurrentTimeTexts, SystemClockGivesWellFormedTexts)
{
    const QString text = FormatCurrentDateTime();
    // Date 11, blank 1 and time 8 make 20, so the first dash is at 2 and the first colon at 12 + 2
    // = 14.
    EXPECT_EQ(text.size(), 20) << text.toStdString();
    EXPECT_EQ(text.at(2), QLatin1Char('-'));
    EXPECT_EQ(text.at(14), QLatin1Char(':'));
}

} // namespace current_time_texts_test
