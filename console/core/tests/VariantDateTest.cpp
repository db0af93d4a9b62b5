#include "console/core/VariantDate.h"

#include "testing/EnvironmentOverride.h"

#include <QLocale>
#include <QTimeZone>

#include <ctime>

#include <gtest/gtest.h>

namespace variant_date_test {

using namespace Qt::StringLiterals;

TEST(VariantDateTest, ReadsTheFormsUsersTypeAndRefusesOtherTexts)
{
    const std::pair<QString, QDateTime> cases[] = {
        { u"2024-03-05T14:03:09"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) },
        { u" 2024-03-05 14:03:09 "_s, QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) },
        { u"Tue Mar 5 14:03:09 2024"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) },
        { u"2024-03-05"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0)) },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(tw::ParseVariantDate(text), expected) << text.toStdString();
    for (const QString& text : { u""_s, u"10"_s, u"alpha"_s, u"2024-13-40"_s })
        EXPECT_FALSE(tw::ParseVariantDate(text).has_value()) << text.toStdString();
}

// The C library's date and time texts of the process's locale, as the
// built-in displays write them, read back as the moment they were made of.
TEST(VariantDateTest, ReadsTheLocalesDateAndTimeTexts)
{
    const std::pair<QDateTime, const char*> cases[] = {
        { QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "%x %X" },
        { QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)), "%x %X" },
        { QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "%x" },
    };
    for (const auto& [moment, pattern] : cases) {
        std::tm parts {};
        parts.tm_year = moment.date().year() - 1900;
        parts.tm_mon = moment.date().month() - 1;
        parts.tm_mday = moment.date().day();
        parts.tm_hour = moment.time().hour();
        parts.tm_min = moment.time().minute();
        parts.tm_sec = moment.time().second();
        parts.tm_isdst = -1;
        ::mktime(&parts);
        char text[128] = {};
        const std::size_t length = std::strftime(text, sizeof text, pattern, &parts);
        const QString written = QString::fromLocal8Bit(text, qsizetype(length));
        EXPECT_EQ(tw::ParseVariantDate(written), moment) << written.toStdString();
    }
}

// The system locale's short form, as the console's lists show dates, read
// back as the moment it was made of, also where the form gives the year in
// two digits: 69 to 99 in the 1900s, 00 to 68 in the 2000s, and 29 February
// of 2000, a leap year where 1900 is none.
TEST(VariantDateTest, ReadsTheSystemLocalesShortFormBack)
{
    const QDateTime moments[] = { QDateTime(QDate(2026, 12, 20), QTime(7, 6)),
        QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2068, 12, 31), QTime(23, 59)),
        QDateTime(QDate(1969, 1, 1), QTime(0, 0)), QDateTime(QDate(1999, 12, 31), QTime(23, 59)),
        QDateTime(QDate(2024, 2, 29), QTime(12, 0)), QDateTime(QDate(2000, 2, 29), QTime(12, 0)) };
    for (const QDateTime& moment : moments) {
        const QString written = QLocale::system().toString(moment, QLocale::ShortFormat);
        EXPECT_EQ(tw::ParseVariantDate(written), moment) << written.toStdString();
    }
}

// Berlin's clocks went from 02:00 to 03:00 on 29 March 2026, so that no
// local time there read 02:30 that day. A text of such a time is read all
// the same: as the clock time it writes where the date and time are data,
// and as the moment the C library makes of it (02:30 at the offset before
// the change, 01:30 UTC) where it is compared with other moments.
TEST(VariantDateTest, ReadsATimeTheClockSkipped)
{
    {
        tw::testsupport::EnvironmentOverride zone;
        zone.set("TZ", "Europe/Berlin");
        ::tzset();
        const QDateTime skipped(QDate(2026, 3, 29), QTime(1, 30), QTimeZone::utc());
        const QString written = QLocale::system().toString(skipped, QLocale::ShortFormat).replace(u"1:30"_s, u"2:30"_s);
        for (const QString& text :
            { u"2026-03-29 02:30:00"_s, u"2026-03-29T02:30:00"_s, u"Sun Mar 29 02:30:00 2026"_s, written }) {
            SCOPED_TRACE(text.toStdString());
            const std::optional<QDateTime> moment = tw::ParseVariantDate(text);
            ASSERT_TRUE(moment.has_value());
            EXPECT_EQ(moment->toSecsSinceEpoch(), skipped.toSecsSinceEpoch());
            const std::optional<tw::WrittenDateTime> fields = tw::ParseWrittenDate(text);
            ASSERT_TRUE(fields.has_value());
            EXPECT_EQ(fields->date, QDate(2026, 3, 29));
            EXPECT_EQ(fields->time.hour(), 2);
            EXPECT_EQ(fields->time.minute(), 30);
        }
        // A time that exists is read as before: the first 02:30 of the
        // autumn day, and the day before the change.
        EXPECT_EQ(tw::ParseVariantDate(u"2026-10-25 02:30:00"_s), QDateTime(QDate(2026, 10, 25), QTime(2, 30)));
        EXPECT_EQ(tw::ParseWrittenDate(u"2026-03-28 02:30:00"_s)->time, QTime(2, 30));
        EXPECT_FALSE(tw::ParseWrittenDate(u"2026-03-29 24:30:00"_s).has_value());
    }
    ::tzset();
}

} // namespace variant_date_test
