/*
 * Checks how a criterion compares the text of a cell with its value as text, number or date, and
 * how it describes itself in words. Compare takes the current time as an argument, so the date
 * cases do not depend on the clock. The setters return the criterion and can be chained;
 * MakeValueLower is called after the value is set. A table covers the match modes, and separate
 * tests cover local date texts, a skipped hour, copying and a value changed after binding.
 */
#include "console/alarms/Criterion.h"

#include "console/display/DspTimeTexts.h"

#include "testing/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <ctime>

namespace tw::alarms {
namespace criterion_test {

using namespace Qt::StringLiterals;

// A local time without a zone of its own, as the date texts in the cells are.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0, 0));

// A negative number gives a time in the future: -120 is 16:00 on the same day.
QString minutesAgo(int minutes)
{
    return kNow.addSecs(-60 * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One comparison: the criterion's settings, the cell text and the expected answer.
struct Row {
    const char* name;
    std::uint32_t valueType;
    std::uint32_t match;
    bool list;
    const char* value;
    // Whether the value is lowered by MakeValueLower before the comparison.
    bool bound;
    QString cell;
    bool expected;
};

TEST(CriterionTest, CompareTable)
{
    // The cell is lowered but an unbound value is not, so "Err" fails on "Error 5". One fitting
    // item of a list is enough: "xa" passes "does not contain a;b" because b is missing. An empty
    // middle item is contained in any text, while a list with an empty value has no items and
    // matches nothing. "1,234 KB" reads as 1234. Date values are seconds: 120 minutes ago is 7200,
    // more than 3600.
    const Row rows[] = {
        { "text equals ignoring case", kValueText, 0, false, "ok", false, u"OK"_s, true },
        { "bound contains", kValueText, 1, false, "err", true, u"Error 5"_s, true },
        { "unbound keeps the value's case", kValueText, 1, false, "Err", false, u"Error 5"_s, false },
        { "bound lowers per code point", kValueText, 1, false, "ÉTÉ", true, u"l'été"_s, true },
        { "does not contain: second item", kValueText, 2, true, "a;b", false, u"xa"_s, true },
        { "does not contain: every item", kValueText, 2, true, "a;b", false, u"ab"_s, false },
        { "empty middle item", kValueText, 1, true, "a;;b", false, u"zzz"_s, true },
        { "trailing separator adds no item", kValueText, 0, true, "a;", false, u""_s, false },
        { "list flag, empty value", kValueText, 0, true, "", false, u""_s, false },
        { "no list, empty value, empty cell", kValueText, 0, false, "", false, u""_s, true },
        { "no list, empty value, a cell", kValueText, 0, false, "", false, u"x"_s, false },
        { "text with a number mode", kValueText, 5, false, "1", false, u"2"_s, false },
        { "number greater", kValueNumber, 5, false, "100", false, u"1,234 KB"_s, true },
        { "number n/a is 0", kValueNumber, 5, false, "100", false, u"n/a"_s, false },
        { "signed: -5 below 10", kValueNumber, 3, false, "10", false, u"-5"_s, true },
        { "64 bits", kValueNumber, 5, false, "2147483647", false, u"3,000,000,000"_s, true },
        { "item reads its leading decimal", kValueNumber, 0, false, " -7 KB", false, u"-7"_s, true },
        { "number contains never", kValueNumber, 1, false, "1", false, u"1"_s, false },
        { "not equal", kValueNumber, 7, false, "1", false, u"12.7"_s, true },
        { "two hours past, more than an hour", kValueDate, 8, false, "3600", false, minutesAgo(120), true },
        { "thirty minutes past", kValueDate, 8, false, "3600", false, minutesAgo(30), false },
        { "future is not past", kValueDate, 8, false, "3600", false, minutesAgo(-120), false },
        { "past by less", kValueDate, 9, false, "3600", false, minutesAgo(30), true },
        { "future by more", kValueDate, 10, false, "3600", false, minutesAgo(-120), true },
        { "future by less", kValueDate, 11, false, "3600", false, minutesAgo(-30), true },
        { "fraction after a dot", kValueDate, 8, false, "3600", false, minutesAgo(120) + u".25"_s, true },
        { "never is no date", kValueDate, 8, true, "3600;0", false, u"never"_s, false },
        { "value type 0 matches all", 0, 5, false, "x", false, u"anything"_s, true },
    };
    for (const Row& row : rows) {
        // Each row gets a new criterion, so a lowered value cannot carry over to the next.
        CCriterion criterion;
        criterion.SetValueType(row.valueType)
            .SetMatch(row.match)
            .SetValueList(row.list)
            .SetValue(QString::fromUtf8(row.value));
        if (row.bound)
            criterion.MakeValueLower();
        EXPECT_EQ(criterion.Compare(row.cell, kNow), row.expected) << row.name;
    }
}

// A built-in display's local date and time column ("%x %X" of the locale)
// compared with "now", as an alarm or filter criterion on it does.
TEST(CriterionTest, ADisplaysLocalDateTimeTextsCompareAsDates)
{
    const auto displayText = [](int minutes) {
        const QDateTime at = kNow.addSecs(-60 * minutes);
        // The text follows the current locale, so this checks that Compare can read back what the
        // display writes.
        return display::LocalDateTimeText(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
            at.time().minute(), at.time().second());
    };
    CCriterion pastByMore;
    pastByMore.SetValueType(kValueDate).SetMatch(8).SetValue(QStringLiteral("3600"));
    // 120 minutes are 7200 seconds, past the limit of 3600; 30 minutes are 1800 and stay below it.
    EXPECT_TRUE(pastByMore.Compare(displayText(120), kNow)) << displayText(120).toStdString();
    EXPECT_FALSE(pastByMore.Compare(displayText(30), kNow)) << displayText(30).toStdString();
}

// An agent's local time that the console's clock skipped (Berlin went from
// 02:00 to 03:00 on 29 March 2026) is a date all the same: 02:30 lies an
// hour after 01:30, half an hour before 04:00.
TEST(CriterionTest, ALocalTimeTheClockSkippedComparesAsADate)
{
    {
        // The inner block ends the override before the closing tzset call, which makes the C
        // library read TZ again for the tests that follow.
        testsupport::EnvironmentOverride zone;
        zone.set("TZ", "Europe/Berlin");
        ::tzset();
        // 02:00 UTC is 04:00 in Berlin, already on summer time.
        const QDateTime now = QDateTime(QDate(2026, 3, 29), QTime(2, 0), QTimeZone::utc()).toLocalTime();
        const QString cell = display::LocalDateTimeText(2026, 3, 29, 2, 30, 0);
        CCriterion pastByLess;
        pastByLess.SetValueType(kValueDate).SetMatch(9).SetValue(QStringLiteral("3600"));
        EXPECT_TRUE(pastByLess.Compare(cell, now)) << cell.toStdString();
        CCriterion pastByMore;
        // The cell counts as 03:30, exactly 1800 seconds before now. "More than" is strict, so the
        // answer is no; with the check above, this pins the distance from both sides.
        pastByMore.SetValueType(kValueDate).SetMatch(8).SetValue(QStringLiteral("1800"));
        EXPECT_FALSE(pastByMore.Compare(cell, now)) << cell.toStdString();
    }
    ::tzset();
}

TEST(CriterionTest, DefaultsAndCopies)
{
    CCriterion criterion;
    EXPECT_FALSE(criterion.IsEnabled());
    EXPECT_FALSE(criterion.IsValueList());
    EXPECT_TRUE(criterion.IsExactTitle());
    EXPECT_EQ(criterion.GetValueType(), kValueText);
    criterion.SetColumns({ 3, 4 }).SetValue(QStringLiteral("V")).SetEnabled(true);
    CCriterion copy;
    copy.Copy(criterion);
    EXPECT_EQ(copy.GetColumns(), (std::vector<std::uint32_t> { 3, 4 }));
    // The copy holds its own value: resetting the source does not empty it.
    criterion.Reset();
    EXPECT_TRUE(criterion.GetValue().isEmpty());
    EXPECT_EQ(copy.GetValue(), QStringLiteral("V"));
}

TEST(CriterionTest, ChangingTheValueAfterBindingComparesTheNewValue)
{
    CCriterion criterion;
    criterion.SetMatch(kMatchEquals).SetValue(QStringLiteral("a"));
    criterion.MakeValueLower();
    // The lowered form of "a" must not survive the new value. "B" still matches "b" because the
    // cell is lowered for the comparison.
    criterion.SetValue(QStringLiteral("b"));
    EXPECT_TRUE(criterion.Compare(u"B", kNow));
    EXPECT_FALSE(criterion.Compare(u"a", kNow));
}

TEST(CriterionTest, Texts)
{
    CCriterion criterion;
    criterion.SetMatch(11).SetDisplayType(5).SetValueType(kValueDate).SetColumnTitle(QStringLiteral("Time"));
    criterion.SetValue(QStringLiteral("60"));
    QString type;
    QString column;
    QString valueType;
    QString match;
    QString value;
    criterion.GetTexts(type, column, valueType, match, value);
    EXPECT_EQ(type, QStringLiteral("Ping"));
    EXPECT_EQ(column, QStringLiteral("Time (Exact)"));
    EXPECT_EQ(valueType, QStringLiteral("Date/time"));
    EXPECT_EQ(match, QStringLiteral("After by less than+"));
    EXPECT_EQ(value, QStringLiteral("60"));

    // Numbers outside the known ranges give "Unknown" for the display type and the match, but an
    // unknown value type reads as "Text".
    criterion.SetMatch(12).SetDisplayType(9).SetValueType(7).SetExactTitle(false);
    criterion.GetTexts(type, column, valueType, match, value);
    EXPECT_EQ(type, QStringLiteral("Unknown"));
    EXPECT_EQ(column, QStringLiteral("Time (Contains)"));
    EXPECT_EQ(valueType, QStringLiteral("Text"));
    EXPECT_EQ(match, QStringLiteral("Unknown"));
}

} // namespace criterion_test
} // namespace tw::alarms
