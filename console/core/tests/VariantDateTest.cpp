#include "console/core/VariantDate.h"

#include <QLocale>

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

} // namespace variant_date_test
