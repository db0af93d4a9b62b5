/*
 * Pins down the text rules behind the report control without opening a widget: wildcard matching,
 * the string that records a column layout, and the item search. Each test runs a table of cases
 * and compares the results. The search test supplies its items through a callback that also
 * records which items were asked for, so the order of the visits is checked as well as the answer.
 */
#include "console/reports/reportctrl/ReportFind.h"
#include "console/reports/reportctrl/ReportLayoutString.h"
#include "console/reports/reportctrl/ReportWildcard.h"

#include <gtest/gtest.h>

namespace tw::reports {

TEST(ReportTextRulesTest, WildcardsMatchAsTheSelectionByTextNeeds)
{
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool match;
    };
    // The pattern has to cover the whole text, so "ab" fails on "abc", and case is ignored, so
    // "a?c" takes "ABC". In "a*c?e" against "abcde" the star takes "b" and the question mark "d".
    // A star may also stand for nothing, as with the empty text.
    const Case cases[] = {
        { u"xbcx", u"*bc", true },
        { u"ABC", u"a?c", true },
        { u"abc", u"ab", false },
        { u"abc", u"abc", true },
        { u"abc", u"*", true },
        { u"abc", u"a*", true },
        { u"abc", u"*d", false },
        { u"abcde", u"a*c?e", true },
        { u"abcde", u"a*c?f", false },
        { u"ab", u"abc", false },
        { u"", u"*", true },
        { u"", u"", true },
        { u"a", u"", false },
        // One character lowers to one: "İ" and "ß" stay one character.
        { u"\u0130stanbul", u"?stanbul", true },
        { u"\u0130", u"?", true },
        { u"\u0130", u"??", false },
        { u"STRASSE", u"stra\u00dfe", false },
    };
    for (const Case& one : cases)
        EXPECT_EQ(MatchReportWildcard(QString::fromUtf16(one.text), QString::fromUtf16(one.pattern)), one.match)
            << QString::fromUtf16(one.text).toStdString() << " ~ " << QString::fromUtf16(one.pattern).toStdString();
}

TEST(ReportTextRulesTest, LayoutStringsWriteAndReadBack)
{
    // The string holds the column count and the shown count, then the widths in column order, then
    // the shown columns in their display order: three widths and two shown columns, 2 before 0.
    const ReportLayout layout { { 100, 80, 250 }, { 2, 0 } };
    const QString text = FormatReportLayout(layout);
    EXPECT_EQ(text, QStringLiteral("(3,2) 100 80 250 2 0"));
    const auto read = ParseReportLayout(text, 3);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->widths, layout.widths);
    EXPECT_EQ(read->shown, layout.shown);
    EXPECT_EQ(FormatReportLayout({}), QStringLiteral("(0,0)"));

    struct Case {
        const char16_t* text;
        int columns;
        bool ok;
        QList<int> shown;
    };
    // The number after the text is the column count the caller expects, so a layout for 2 columns
    // is refused against 3. Too few numbers refuse the whole string, while a shown index outside
    // the columns, such as 7 or -1, is dropped and the rest stands.
    const Case cases[] = {
        { u"(0,0)", 0, false, {} },
        { u"", 3, false, {} },
        { u"(3,2) 100", 3, false, {} },
        { u"(3,2) 100 80 250 2", 3, false, {} },
        { u"(3,2) 100 80 250 2 7", 3, true, { 2 } },
        { u"(3,2) 100 80 250 -1 1", 3, true, { 1 } },
        { u"(2,1) 100 80 1", 3, false, {} },
        { u"(3,1) 100 80 250 1", 3, true, { 1 } },
    };
    for (const Case& one : cases) {
        const auto parsed = ParseReportLayout(QString::fromUtf16(one.text), one.columns);
        EXPECT_EQ(parsed.has_value(), one.ok) << QString::fromUtf16(one.text).toStdString();
        if (parsed.has_value()) {
            EXPECT_EQ(parsed->shown, one.shown) << QString::fromUtf16(one.text).toStdString();
        }
    }
}

TEST(ReportTextRulesTest, FindItemTestsEachItemOnceAndHonoursItsCriteria)
{
    const QStringList texts { u"alpha"_qs, u"beta"_qs, u"alps"_qs, u"gamma"_qs };
    QList<int> tested;
    // A negative item leaves the cell as it came and still reports success, so a search begun at
    // kNoItem goes on to the real items.
    const auto read = [&](int item, CReportItem& cell) {
        tested.append(item);
        if (item < 0)
            return true;
        cell.mask = RVIM_TEXT;
        cell.text = texts.at(item);
        cell.image = item;
        cell.data = item * 10;
        return true;
    };
    CReportFindInfo none { RVFI_TEXT | RVFI_WRAP, u"zeta"_qs };
    EXPECT_EQ(FindReportItem(none, kTemplateItem, 4, read), kNoItem);
    EXPECT_EQ(tested, (QList<int> { 0, 1, 2, 3 }));
    // A start outside the items still tests each item once and ends.
    tested.clear();
    EXPECT_EQ(FindReportItem(none, kNoItem, 4, read), kNoItem);
    EXPECT_EQ(tested, (QList<int> { -1, 0, 1, 2, 3 }));

    struct Case {
        CReportFindInfo find;
        int start;
        int found;
    };
    // Going down, the search begins after the start item: "al" from 0 passes over "alpha" and
    // finds "alps" at 2. From 2 it finds nothing unless RVFI_WRAP brings it round to 0. Data 10
    // belongs to item 1, so from 3 it too needs the wrap.
    const Case cases[] = {
        { { RVFI_TEXT, u"alps"_qs }, kTemplateItem, 2 },
        { { RVFI_TEXT | RVFI_PARTIAL, u"al"_qs }, 0, 2 },
        { { RVFI_TEXT | RVFI_PARTIAL, u"al"_qs }, 2, kNoItem },
        { { RVFI_TEXT | RVFI_PARTIAL | RVFI_WRAP, u"al"_qs }, 2, 0 },
        { { RVFI_TEXT | RVFI_PARTIAL | RVFI_UP, u"al"_qs }, 3, 2 },
        { { RVFI_TEXT, u"Alpha"_qs }, kTemplateItem, kNoItem },
        { { RVFI_IMAGE, {}, 3 }, kTemplateItem, 3 },
        { { RVFI_LPARAM, {}, -1, -1, 10 }, 3, kNoItem },
        { { RVFI_LPARAM | RVFI_WRAP, {}, -1, -1, 10 }, 3, 1 },
    };
    for (const Case& one : cases) {
        tested.clear();
        EXPECT_EQ(FindReportItem(one.find, one.start, 4, read), one.found) << one.find.text.toStdString();
    }
}

} // namespace tw::reports
