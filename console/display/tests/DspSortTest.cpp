// Sorting a display by a column: the rules of each sort kind, the header
// click that toggles the direction, and dates read from cell texts. Run under
// the tests' C locale and once more under C.UTF-8 (DisplayTests.SortUnderCUtf8).

#include "console/display/DspBaseFormat.h"

#include "console/display/CellPools.h"
#include "console/display/DisplayDate.h"
#include "console/display/DspCellCompare.h"
#include "console/display/DspTimeTexts.h"

#include "testing/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tw::display {
namespace dsp_sort_test {

// Two shown columns: "Value" (cell 0, sort kind under test) and "Other" (cell 1, A-Z).
class TwoColumns final : public CDspBaseFormat {
public:
    // Cell 0 gets the sort kind under test and cell 1 stays fixed at kind 0, so a tie in "Value"
    // has a second column to break it. The rows are a member, so the table handed to
    // SetFixedColumns lasts as long as the object.
    explicit TwoColumns(int kind)
    {
        m_rows[0] = { 1, 1, 0, 0, 0, kind, "VA", "Value", 0, 0, 0 };
        m_rows[1] = { 1, 1, 0, 1, 0, 0, "OT", "Other", 0, 0, 0 };
        SetFixedColumns({ m_rows, 2 });
    }

    // Index and rows are rebuilt after each entry, so GetRowCount and the cell texts are up to
    // date as soon as Add returns. With the defaults all entries share the number 0 and an empty
    // "Other" text, so only "Value" can tell them apart.
    void Add(const QString& value, std::uint32_t number = 0, const QString& other = QString())
    {
        CDspEntry* entry = NewEntry(0);
        entry->SetCellNumberAndText(0, number, value);
        entry->SetCellText(1, other);
        AddEntry(entry);
        RebuildIndex();
        RebuildRows();
    }

    // Reads the rows in display order, which is what a sort changes, not in the order of the Add
    // calls.
    QStringList Values() const
    {
        QStringList values;
        for (int row = 0; row < GetRowCount(); ++row)
            values.append(GetCellText(row, 0).toString());
        return values;
    }

private:
    DspColumnTableRow m_rows[2];
};

QStringList S(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// The two lists only refer to arrays that live as long as kKindCases. Copies made by the test
// framework stay valid for that reason; a case built from a local KindCase would leave them
// dangling.
struct KindCase {
    const char* name;
    int kind;
    std::initializer_list<const char*> texts;
    std::initializer_list<const char*> ascending;
};

class SortKinds : public ::testing::TestWithParam<KindCase> { };

// "Ascending" means the order a kind gives when no descending sort is asked for. For dates that is
// the latest first.
TEST_P(SortKinds, AscendingOrder)
{
    const CellPoolLock lock;
    TwoColumns format(GetParam().kind);
    for (const char* text : GetParam().texts)
        format.Add(QString::fromUtf8(text));
    format.SortByColumn(0, false, true);
    EXPECT_EQ(format.Values(), S(GetParam().ascending));
}

const KindCase kKindCases[] = {
    { "TextWithCase", kSortText, { "b", "B", "a" }, { "B", "a", "b" } },
    { "TextWithoutCase", kSortTextNoCase, { "b", "C", "a" }, { "a", "b", "C" } },
    { "NumbersUnsigned", kSortNumber, { "-1", "5", "12.5 MB", "1,234" }, { "5", "12.5 MB", "1,234", "-1" } },
    { "NumbersPastTwoGigabytes", kSortNumber, { "5368709120", "3221225472", "-1", "2147483648 bytes", "9" },
        { "9", "2147483648 bytes", "3221225472", "5368709120", "-1" } },
    { "NumbersBeforeTexts", kSortNumberThenText, { "10", "9", "abc", "" }, { "", "9", "10", "abc" } },
    { "DigitsPastTwoGigabytes", kSortNumberThenText, { "5368709120", "abc", "3221225472", "10" },
        { "10", "3221225472", "5368709120", "abc" } },
    { "DottedIntegers", kSortDottedIntegers, { "10.0.0.10", "1.2.0", "10.0.0.2", "1.2" },
        { "1.2", "1.2.0", "10.0.0.2", "10.0.0.10" } },
    { "DottedPiecesPastTwoGigabytes", kSortDottedIntegers, { "1.5368709120", "1.3221225472", "1.2147483648" },
        { "1.2147483648", "1.3221225472", "1.5368709120" } },
    { "DatesLatestFirst", kSortDate, { "2005-01-12 10:11:12", "no date", "12-JAN-2005 10:11:13.00" },
        { "12-JAN-2005 10:11:13.00", "2005-01-12 10:11:12", "no date" } },
    { "NoneKeepsTheOrder", kSortNone, { "b", "a", "c" }, { "b", "a", "c" } },
    { "UnknownKindKeepsTheOrder", 77, { "b", "a", "c" }, { "b", "a", "c" } },
};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortKinds, ::testing::ValuesIn(kKindCases), [](const auto& info) { return std::string(info.param.name); });

// 4000000000 does not fit a signed 32-bit number: read as one it would be -294967296 and "large"
// would come last. The cell's number decides here, not its text.
TEST(DspSortTest, CellNumbersLargestFirst)
{
    const CellPoolLock lock;
    TwoColumns format(kSortCellNumber);
    format.Add(QStringLiteral("small"), 3);
    format.Add(QStringLiteral("large"), 4000000000u);
    format.Add(QStringLiteral("middle"), 70);
    format.SortByColumn(0, false, true);
    EXPECT_EQ(format.Values(), S({ "large", "middle", "small" }));
}

// Rows 2 and 4 are equal in both columns, while rows 1 and 3 differ only in "Other". That lets the
// test tell a true reversal from a second sort with the comparison turned round.
TEST(DspSortTest, SecondHeaderClickReversesExactly)
{
    const CellPoolLock lock;
    TwoColumns format(kSortText);
    format.Add(QStringLiteral("b"), 0, QStringLiteral("0"));
    format.Add(QStringLiteral("a"), 0, QStringLiteral("1"));
    format.Add(QStringLiteral("b"), 0, QStringLiteral("1"));
    format.Add(QStringLiteral("a"), 0, QStringLiteral("1"));
    // Lists row numbers because the texts alone cannot show which of two equal rows comes first.
    auto order = [&format] {
        QStringList rows;
        for (int row = 0; row < format.GetRowCount(); ++row)
            rows.append(format.GetRowNumber(row));
        return rows;
    };

    format.SortByColumn(0, false, false);
    const QStringList ascending = order();
    EXPECT_EQ(ascending, S({ "2", "4", "1", "3" })) << "ties broken by the other column, then the old order";
    EXPECT_FALSE(format.FindSortColumn().descending);

    // The second click must give the mirror image 3, 1, 4, 2. A stable descending sort would leave
    // the equal rows as 2, 4 and give 3, 1, 2, 4.
    format.SortByColumn(0, false, false);
    QStringList reversed = ascending;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(order(), reversed);
    EXPECT_TRUE(format.FindSortColumn().descending);

    // The third click starts from 3, 1, 4, 2, so the equal rows now stand as 4, 2. Rows 1 and 3
    // are still ordered by "Other", 0 before 1.
    format.SortByColumn(0, false, false);
    EXPECT_EQ(format.Values(), S({ "a", "a", "b", "b" }));
    EXPECT_EQ(order(), S({ "4", "2", "1", "3" })) << "equal rows keep the order of the reversed display";
    EXPECT_FALSE(format.FindSortColumn().descending);

    format.SortByColumn(1, false, false);
    EXPECT_FALSE(format.FindSortColumn().descending) << "another column sorts ascending";
    EXPECT_EQ(format.FindSortColumn().title, QStringLiteral("Other"));
}

// With fewer than two rows even the first click ends descending, unlike the first click over four
// unsorted rows in SecondHeaderClickReversesExactly, which ends ascending.
TEST(DspSortTest, NoneOrOneEntryEndsDescending)
{
    const CellPoolLock lock;
    for (const int entries : { 0, 1 }) {
        TwoColumns format(kSortText);
        for (int i = 0; i < entries; ++i)
            format.Add(QStringLiteral("x"));
        format.SortByColumn(0, false, false);
        EXPECT_TRUE(format.FindSortColumn().descending) << entries;
    }
}

TEST(DspSortTest, ResortKeepsTheMarkedDirection)
{
    const CellPoolLock lock;
    TwoColumns format(kSortText);
    format.Add(QStringLiteral("a"));
    format.Add(QStringLiteral("c"));
    ASSERT_TRUE(format.SetSortColumnByTitle(QStringLiteral("Value"), true));
    // An unknown title is refused and must leave the earlier mark alone: the order c, b, a at the
    // end needs both the "Value" column and its descending direction.
    EXPECT_FALSE(format.SetSortColumnByTitle(QStringLiteral("Nothing"), false));
    format.Add(QStringLiteral("b"));
    format.Resort();
    EXPECT_EQ(format.Values(), S({ "c", "b", "a" }));
}

// Add sets only a number and a text, so the dates found in the cells afterwards come from the
// sort. A text that is no date leaves 0, which also puts its row last.
TEST(DspSortTest, DateParsedOnceAndKeptInTheCell)
{
    const CellPoolLock lock;
    TwoColumns format(kSortDate);
    format.Add(QStringLiteral("2005-01-12 10:11:12"));
    format.Add(QStringLiteral("garbage"));
    format.SortByColumn(0, false, true);
    const CDspCell* dated = format.GetRowCell(0, 0);
    ASSERT_NE(dated, nullptr);
    EXPECT_EQ(dated->GetDate(), FileTimeOf(2005, 1, 12, 10, 11, 12, 0));
    EXPECT_EQ(format.GetRowCell(1, 0)->GetDate(), 0u);
}

// A fileTime of 0 stands for a text that cannot be read as a date.
struct DateCase {
    const char* text;
    std::uint64_t fileTime;
};

// The texts the built-in displays write for a local date and time ("%x %X"
// of the locale) read back as that date and time and sort by it, newest
// first, where their characters would put them in another order.
TEST(DspSortTest, TheDisplaysOwnDateTimeTextsSortByDate)
{
    // In the C locale the text holds a two-digit year, so 26 has to be read as 2026 and 99 as
    // 1999.
    EXPECT_EQ(ParseDisplayDate(LocalDateTimeText(2026, 1, 2, 3, 4, 5)), FileTimeOf(2026, 1, 2, 3, 4, 5, 0));
    EXPECT_EQ(ParseDisplayDate(LocalDateTimeText(1999, 12, 31, 23, 59, 58)), FileTimeOf(1999, 12, 31, 23, 59, 58, 0));
    // In the C locale these begin 01/02/26, 12/31/25 and 02/01/25. Sorted by their characters, the
    // oldest would land between the other two.
    const QString newest = LocalDateTimeText(2026, 1, 2, 3, 4, 5);
    const QString middle = LocalDateTimeText(2025, 12, 31, 23, 0, 0);
    const QString oldest = LocalDateTimeText(2025, 2, 1, 0, 0, 0);
    const CellPoolLock lock;
    TwoColumns format(kSortDate);
    for (const QString& text : { middle, oldest, newest })
        format.Add(text);
    format.SortByColumn(0, false, true);
    EXPECT_EQ(format.Values(), (QStringList { newest, middle, oldest }));
}

// An agent's local time that the console's clock skipped (Berlin went from
// 02:00 to 03:00 on 29 March 2026) still reads as the date and time shown.
TEST(DspSortTest, ADateTimeTheLocalClockSkippedReadsAsShown)
{
    {
        // tzset makes the C library take up the changed TZ. The inner block ends the override's
        // life before the second tzset, so the later tests do not run in Berlin time.
        testsupport::EnvironmentOverride zone;
        zone.set("TZ", "Europe/Berlin");
        ::tzset();
        // 02:30 does not exist on that day, and a conversion through mktime would shift it to a
        // neighbouring hour. The expected value keeps the half past two that was shown.
        EXPECT_EQ(ParseDisplayDate(LocalDateTimeText(2026, 3, 29, 2, 30, 0)), FileTimeOf(2026, 3, 29, 2, 30, 0, 0));
    }
    ::tzset();
}

TEST(DspSortTest, DateTexts)
{
    // The fraction counts hundredths, so .34 is 340 ms, and three digits are refused. The two long
    // fractions guard the multiplication by ten: 429496730 would become 4294967300, which wraps in
    // 32 bits to a believable 4 ms, and 2147483647 would wrap to -10. Month names must be in
    // capitals, the day must exist in its month, and years before 1601 are out of range.
    const DateCase cases[] = {
        { "12-JAN-2005 10:11:12.34", FileTimeOf(2005, 1, 12, 10, 11, 12, 340) },
        { "3-DEC-1999 01:02:03", FileTimeOf(1999, 12, 3, 1, 2, 3, 0) },
        { "12-Jan-2005 10:11:12", 0 },
        { "12-JAN-2005 10:11:12.100", 0 },
        { "12-JAN-2005 10:11:12.429496730", 0 },
        { "12-JAN-2005 10:11:12.2147483647", 0 },
        { "1500-01-01 00:00:00", 0 },
        { "31-JAN-1600 10:00:00", 0 },
        { "31-FEB-2005 10:00:00", 0 },
        { "", 0 },
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(ParseDisplayDate(QString::fromUtf8(c.text)), c.fileTime) << c.text;
    EXPECT_EQ(FileTimeOf(1601, 1, 1, 0, 0, 0, 0), 0u) << "the start of the range is file time 0";
    // One day is 86,400 seconds of 10,000,000 ticks each, and the extra millisecond adds 10,000
    // ticks of 100 ns.
    EXPECT_EQ(FileTimeOf(1601, 1, 2, 0, 0, 0, 1), 864'000'000'000ull + 10'000);
    EXPECT_EQ(FileTimeOf(30828, 1, 1, 0, 0, 0, 0), 0u);
}

// Reading stops at the first character that does not belong to the number, while a comma between
// digits is skipped. Values beyond the signed 64-bit range are held at its ends and not wrapped;
// seen as unsigned, the negative end, 0x8000000000000000, is just one above the positive end.
TEST(DspSortTest, ReducedNumbers)
{
    EXPECT_EQ(ReduceToNumber(u"12.5 MB"), 12u);
    EXPECT_EQ(ReduceToNumber(u"1,234"), 1234u);
    EXPECT_EQ(ReduceToNumber(u"-1"), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(ReduceToNumber(u"--5"), 0u);
    EXPECT_EQ(ReduceToNumber(u"99999999999"), 99999999999u);
    EXPECT_EQ(ReduceToNumber(u"5368709120 bytes"), 5368709120u);
    EXPECT_EQ(ReduceToNumber(u"99999999999999999999"), 0x7FFFFFFFFFFFFFFFu);
    EXPECT_EQ(ReduceToNumber(u"-99999999999999999999"), 0x8000000000000000u);
    EXPECT_EQ(ReduceToNumber(u""), 0u);
}

} // namespace dsp_sort_test
} // namespace tw::display
