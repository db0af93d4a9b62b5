// The generic format reading replies, update lists, cached lines and recorded
// tables.

#include "console/display/DspGenericFormat.h"

#include "console/display/CellPools.h"
#include "console/display/tests/DisplayTestData.h"
#include "testing/TestLocales.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_generic_format_test {

using test::MakeDefinition;
using test::Reply;
using test::RowCells;

// Feeds text lines to the generic format and reads back the rows they make. In a reply, "CODE :
// value" fills a cell, "$$" sets the key, "&B" and "&T" set colours, and a line starting with "@"
// closes the record; a reply first drops its agent's earlier entries. Update lists, cached lines
// and recorded tables reach the same entries through methods of their own, and the tests call
// RebuildRows after those before they look at rows. With the fixture's definition cell 0 is the
// agent, 1 Name and 2 Size.
QStringList L(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list;
}

class DspGenericFormatTest : public ::testing::Test {
protected:
    void SetUp() override { test::SetUpGeneric(m_format, m_definition); }

    CellPoolLock m_lock;
    customdisplay::CCusDspDef m_definition = MakeDefinition({ { "NA", "Name" }, { "SZ", "Size" } });
    CDspGenericFormat m_format;
};

TEST_F(DspGenericFormatTest, OneRecordBecomesOneRowWithKeyAndRowColour)
{
    // The code may be in lower case and the blank after the colon may be missing, but not the one
    // before it. "NA: beta" therefore sets nothing, and the second "@" closes an empty record that
    // gives no row.
    Reply(m_format, 1, QStringLiteral("srv1"),
        L({ "NA : alpha", "sz :12", "$$ : k1", "&B : 300 0 0", "@", "NA: beta", "@" }));

    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(RowCells(m_format, 0), L({ "srv1", "alpha", "12" }));
    const CDspEntry* entry = m_format.GetRowEntry(0);
    EXPECT_EQ(entry->GetKey(), QStringLiteral("k1"));
    // Each colour part keeps its low byte: 300 - 256 = 44. Green and blue are 0, so the whole
    // colour is 44.
    EXPECT_EQ(entry->GetBackColour(), 44);
    EXPECT_EQ(entry->GetTextColour(), -1);
    EXPECT_EQ(entry->GetAgent(), 1u);
    EXPECT_EQ(m_format.FindEntryByKey(QStringLiteral("k1")), entry);
}

TEST_F(DspGenericFormatTest, EachReplyReplacesOnlyItsAgentsRows)
{
    Reply(m_format, 0, QStringLiteral("srv1"), L({ "NA : a1", "@", "NA : a2", "@" }));
    Reply(m_format, 1, QStringLiteral("srv2"), L({ "NA : b1", "@" }));
    ASSERT_EQ(m_format.GetRowCount(), 3);

    // The record is never closed with "@", so it adds no row, yet the reply still removes a1 and
    // a2. Only the row of agent 1 is left.
    Reply(m_format, 0, QStringLiteral("srv1"), L({ "NA : a3" }));

    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(RowCells(m_format, 0), L({ "srv2", "b1", "" }));
}

TEST_F(DspGenericFormatTest, ReplyOfAnAgentOutsideTheViewIsRefused)
{
    Reply(m_format, 1, QStringLiteral("srv2"), L({ "NA : kept", "@" }), 2);
    // With 2 agents in the view the valid numbers are 0 and 1, so 2 is the first one refused.
    // 0xFFFFFFFF would be -1 in a signed comparison and slip below the limit.
    Reply(m_format, 2, QStringLiteral("ghost"), L({ "NA : x", "@" }), 2);
    Reply(m_format, 0xFFFFFFFF, QStringLiteral("ghost"), L({ "NA : x", "@" }), 2);

    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(RowCells(m_format, 0), L({ "srv2", "kept", "" }));
}

// Copies of a case share the arrays behind its lists. These live as long as the static table
// below; a case built from a passing temporary would leave its copies pointing at nothing.
struct LineCase {
    const char* name;
    std::initializer_list<const char*> lines;
    std::initializer_list<const char*> cells; // of the one row, or none for no row
};

class LineRules : public DspGenericFormatTest, public ::testing::WithParamInterface<LineCase> { };

TEST_P(LineRules, GiveTheRow)
{
    const LineCase& c = GetParam();
    Reply(m_format, 0, QStringLiteral("a"), L(c.lines));
    QStringList expected = L(c.cells);
    // Without expected cells the case demands that no row is made at all.
    if (expected.isEmpty()) {
        EXPECT_EQ(m_format.GetRowCount(), 0);
        return;
    }
    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(RowCells(m_format, 0), expected);
}

// A code is two characters, one blank and a colon: in "NA  : v" a second blank stands where the
// colon belongs, so the line is ignored. A record without any value gives no row, as with the
// unknown code or a repeated "@". Where the tree data is never switched off, each later line, "@"
// included, belongs to it, so the value read before is never closed into a row. The icon keyword
// is known as "#icon" and "#ICON" but not as "#Icon".
const LineCase kLineCases[] = {
    { "BlankBothSides", { "NA : v", "@" }, { "a", "v", "" } },
    { "BlankBeforeColonOnly", { "NA :v", "@" }, { "a", "v", "" } },
    { "ColonRightAfterCode", { "NA: v", "SZ : s", "@" }, { "a", "", "s" } },
    { "TwoBlanksBeforeColon", { "NA  : v", "SZ : s", "@" }, { "a", "", "s" } },
    { "OneLetterCode", { "N : v", "SZ : s", "@" }, { "a", "", "s" } },
    { "EqualsSign", { "NA=v", "SZ : s", "@" }, { "a", "", "s" } },
    { "LowerCaseCode", { "na : v", "@" }, { "a", "v", "" } },
    { "LaterValueWins", { "NA : first", "NA : second", "@" }, { "a", "second", "" } },
    { "EmptyLinesIgnored", { "", "NA : v", "", "@" }, { "a", "v", "" } },
    { "UnknownCode", { "XX : v", "@" }, {} },
    { "AtWithoutValue", { "@", "@", "NA : v", "@", "@" }, { "a", "v", "" } },
    { "ControlKeywordClosesToo", { "NA : v", "@{{STATUS_BAR_TEXT x" }, { "a", "v", "" } },
    { "ValuesAfterLastAtDiscarded", { "NA : v", "@", "NA : w" }, { "a", "v", "" } },
    { "IconLedRed", { "NA : #icon Led_Red", "@" }, { "a", "#BMP(659)", "" } },
    { "IconUpperKeyword", { "NA : #ICON tick", "@" }, { "a", "#BMP(758)", "" } },
    { "IconMixedKeyword", { "NA : #Icon tick", "@" }, { "a", "#Icon tick", "" } },
    { "IconOfTheMenuTable", { "NA : #icon alarm", "@" }, { "a", "#icon alarm", "" } },
    { "TreeDataNeverReachesEntries", { "@{{TREE_DATA_ON", "NA : t", "@", "@{{TREE_DATA_OFF", "SZ : s", "@" },
        { "a", "", "s" } },
    { "MissingTreeOffKeepsTheRest", { "NA : v", "@{{TREE_DATA_ON", "@", "NA : w" }, {} },
    { "ColourLineForALaterColumnOnly", { "SZ : &B : 1 2 3", "NA : v", "@" }, { "a", "v", "" } },
};

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRules, ::testing::ValuesIn(kLineCases), [](const auto& info) { return std::string(info.param.name); });

// A Turkish locale upper-cases "i" to a dotted capital; field codes fold as
// in every other locale, so "id" still names the column "ID".
TEST(DspGenericFormatLocaleTest, CodesFoldAlikeInATurkishLocale)
{
    const testsupport::TestLocales locales({ "tr_TR.UTF-8" });
    // A machine that cannot provide the locale skips the test; any other error fails it on the
    // next check.
    if (locales.missing())
        GTEST_SKIP() << "No Turkish locale can be made: " << locales.error();
    ASSERT_EQ(locales.error(), "");
    // Declared after the locales it uses, so it is destroyed before them.
    const testsupport::ThreadLocale turkish(locales, "tr_TR.UTF-8");
    // If the locale were not in force the test would pass without proving anything.
    ASSERT_TRUE(turkish.active());
    CellPoolLock lock;
    // One code is upper case and one lower, and the reply writes each the other way round, so
    // folding is tried in both directions.
    const customdisplay::CCusDspDef definition = MakeDefinition({ { "ID", "Ident" }, { "it", "Item" } });
    CDspGenericFormat format;
    test::SetUpGeneric(format, definition);

    Reply(format, 0, QStringLiteral("a"), L({ "id : 7", "IT : pen", "@" }));

    ASSERT_EQ(format.GetRowCount(), 1);
    EXPECT_EQ(RowCells(format, 0), L({ "a", "7", "pen" }));
}

TEST_F(DspGenericFormatTest, TreeDataLinesAreKeptInOrder)
{
    Reply(m_format, 0, QStringLiteral("a"), L({ "@{{TREE_DATA_ON", "x", "@y", "", "@{{TREE_DATA_OFF", "z" }));
    // Between the two switches a line starting with "@" is plain data and closes no record. The
    // empty line is dropped, and "z" comes after the end.
    EXPECT_EQ(m_format.GetTreeData(), L({ "x", "@y" }));
    Reply(m_format, 0, QStringLiteral("a"), L({ "NA : v", "@" }));
    EXPECT_TRUE(m_format.GetTreeData().isEmpty()) << "every reply starts a new list";
}

TEST_F(DspGenericFormatTest, CellColoursNeedAValueAtOrAfterTheirColumn)
{
    // In the first record Name has colours but no text; the value of Size, a later column, is
    // enough to keep them. In the second the colour is on Size and the only value is in Name
    // before it, so the colour is lost.
    Reply(m_format, 0, QStringLiteral("a"),
        L({ "NA : &B : 1 2 3", "NA : &T :", "SZ : s", "@", "SZ : &B : 9 9 9", "NA : only", "@" }));
    ASSERT_EQ(m_format.GetRowCount(), 2);
    // Red is the low byte, then green and blue: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(m_format.GetCellBackColour(0, 1), 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(m_format.GetCellTextColour(0, 1), 0) << "a colour without numbers is black";
    EXPECT_EQ(RowCells(m_format, 0), L({ "a", "", "s" }));
    EXPECT_EQ(m_format.GetCellBackColour(1, 2), -1) << "no value reached the size column";
}

TEST_F(DspGenericFormatTest, KeyLines)
{
    Reply(m_format, 0, QStringLiteral("a"), L({ "$$ : ", "NA : v", "@", "$$ :", "$$ : k", "NA : w", "@" }));
    ASSERT_EQ(m_format.GetRowCount(), 2);
    // An empty key line is no obstacle to the row; its key just stays empty.
    EXPECT_EQ(m_format.GetRowEntry(0)->GetKey(), QString());
    // Within one record a later key line replaces an earlier empty one.
    EXPECT_EQ(m_format.GetRowEntry(1)->GetKey(), QStringLiteral("k"));
}

TEST_F(DspGenericFormatTest, ASharedCodeMapsToTheLaterColumn)
{
    const auto definition = MakeDefinition({ { "NA", "First" }, { "na", "Second" } });
    // Sets the fixture's format up a second time, replacing its definition. Both codes fold to the
    // same one, so Name's cell stays empty.
    test::SetUpGeneric(m_format, definition);
    Reply(m_format, 0, QStringLiteral("a"), L({ "NA : v", "@" }));
    EXPECT_EQ(RowCells(m_format, 0), L({ "a", "", "v" }));
}

TEST_F(DspGenericFormatTest, CellTextByCodeUsesTheCodeAsWritten)
{
    Reply(m_format, 0, QStringLiteral("a"), L({ "NA : v", "@" }));
    QString text = QStringLiteral("unchanged");
    EXPECT_TRUE(m_format.GetCellTextByCode(0, u"NA", text));
    EXPECT_EQ(text, QStringLiteral("v"));
    text = QStringLiteral("unchanged");
    // Unlike reply lines, this look-up does not fold case, and a longer text that begins with a
    // code does not match. On failure the caller's text is left as it was.
    EXPECT_FALSE(m_format.GetCellTextByCode(0, u"na", text));
    EXPECT_FALSE(m_format.GetCellTextByCode(0, u"NAX", text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    // True means that the code names a column, not that the row exists; the text is emptied all
    // the same.
    EXPECT_TRUE(m_format.GetCellTextByCode(5, u"SZ", text));
    EXPECT_EQ(text, QString()) << "a row that does not exist reads empty";
}

// Starts from four rows whose sizes 1 to 4 tell them apart. The name "abc" occurs under both
// agents, and "ABC" differs from it only in case.
class UpdateListsTest : public DspGenericFormatTest {
protected:
    void SetUp() override
    {
        // Has to run first, because replies can fill cells only once the columns are defined.
        DspGenericFormatTest::SetUp();
        Reply(m_format, 0, QStringLiteral("srv1"), L({ "NA : abc", "SZ : 1", "@", "NA : def", "SZ : 2", "@" }));
        Reply(m_format, 1, QStringLiteral("srv2"), L({ "NA : abc", "SZ : 3", "@", "NA : ABC", "SZ : 4", "@" }));
    }

    // Hands the lists over to the format and rebuilds the rows. An agent's place in the list of
    // names is its number: srv1 is 0 and srv2 is 1.
    void Apply(QStringList deletes, QStringList byNumber, QStringList newEntries, QStringList byMatch)
    {
        auto lists = std::make_unique<CDspUpdateLists>();
        lists->deletes = deletes;
        lists->changesByNumber = byNumber;
        lists->newEntries = newEntries;
        lists->changesByMatch = byMatch;
        m_format.UpdateEntries(std::move(lists), { QStringLiteral("srv1"), QStringLiteral("srv2") });
        m_format.RebuildRows();
    }

    QStringList Sizes() const
    {
        QStringList sizes;
        for (int row = 0; row < m_format.GetRowCount(); ++row)
            sizes.append(m_format.GetCellText(row, 2).toString());
        return sizes;
    }
};

TEST_F(UpdateListsTest, DeleteByMatchAndByNumber)
{
    // Read before the first deletion. The number belongs to the entry and still names it when its
    // row has moved.
    const std::uint32_t second = m_format.GetRowEntry(1)->GetNumber();
    // A match deletes in every agent's rows, here sizes 1 and 3.
    Apply(L({ "NA=abc" }), {}, {}, {});
    EXPECT_EQ(Sizes(), L({ "2", "4" }));
    // Blanks before the number are skipped, and a line that is neither a number nor a match is
    // ignored.
    Apply({ QStringLiteral("  %1").arg(second), QStringLiteral("na=ABC"), QStringLiteral("junk") }, {}, {}, {});
    EXPECT_EQ(Sizes(), L({ "4" })) << "lower-case codes in update lists name no column";
}

TEST_F(UpdateListsTest, ChangeByNumberTakesTheLastNumber)
{
    // Both numbers precede the changes, and the second one decides. 12345 belongs to no entry, so
    // nothing would change if the first one held.
    const std::uint32_t first = m_format.GetRowEntry(0)->GetNumber();
    Apply({},
        { QStringLiteral("99 12345"), QStringLiteral("99 %1").arg(first), QStringLiteral("SZ x"),
            QStringLiteral("NA #icon ok"), QStringLiteral("sz y"), QStringLiteral("S") },
        {}, {});
    // Only the "SZ x" line counts for Size: "sz" names no column here and "S" is too short for a
    // code.
    EXPECT_EQ(Sizes(), L({ "x", "2", "3", "4" }));
    EXPECT_EQ(m_format.GetCellText(0, 1).toString(), QStringLiteral("#BMP(758)"));
}

TEST_F(UpdateListsTest, ChangeByMatchIsCaseSensitive)
{
    // The match line may follow the change it applies to. Both "abc" rows change and "ABC" does
    // not.
    Apply({}, {}, {}, L({ "SZ changed", "NA=abc" }));
    EXPECT_EQ(Sizes(), L({ "changed", "2", "changed", "4" }));
    Apply({}, {}, {}, L({ "SZ ignored" }));
    EXPECT_EQ(Sizes(), L({ "changed", "2", "changed", "4" })) << "no match line, no change";
}

TEST_F(UpdateListsTest, NewEntriesNeedAKnownAgent)
{
    // SV names the agent of the new entry. The record of "nobody" is dropped, and the last one is
    // never closed with "@", so just one row joins the four.
    Apply({}, {}, L({ "SV srv2", "NA new", "SZ 9", "@", "SV nobody", "NA lost", "@", "NA after" }), {});
    ASSERT_EQ(m_format.GetRowCount(), 5);
    EXPECT_EQ(RowCells(m_format, 4), L({ "srv2", "new", "9" }));
    EXPECT_EQ(m_format.GetRowEntry(4)->GetAgent(), 1u);
    EXPECT_TRUE(m_format.GetRowEntry(4)->GetKey().isEmpty());
}

TEST_F(DspGenericFormatTest, CachedLinesAddEntriesOfTheAgent)
{
    Reply(m_format, 1, QStringLiteral("srv2"), L({ "NA : old", "@" }));
    // True first removes what the agent had, so "old" goes. These lines have no colon, and the
    // lower-case "sz" is not taken as a code; the open record at the end is dropped.
    m_format.LoadCachedLines(L({ "SV srv2", "NA one", "sz lower", "@", "SV srv2", "SZ 2", "@", "NA open" }), 1, true);
    m_format.RebuildRows();
    ASSERT_EQ(m_format.GetRowCount(), 2);
    EXPECT_EQ(RowCells(m_format, 0), L({ "srv2", "one", "" }));
    EXPECT_EQ(RowCells(m_format, 1), L({ "srv2", "", "2" }));

    // With false the lines add to the agent's entries: 2 + 1 = 3 rows.
    m_format.LoadCachedLines(L({ "NA three", "@" }), 1, false);
    m_format.RebuildRows();
    EXPECT_EQ(m_format.GetRowCount(), 3);
}

TEST_F(DspGenericFormatTest, RecordedTableFillsAgentZero)
{
    // The first line is the column count, followed by that many codes and then the cells row by
    // row. Five cells at two a row make two rows and one cell over.
    m_format.LoadRecordedTable(L({ "2", "SV", "SZ", "srv1", "10", "srv1", "20", "srv1" }));
    m_format.RebuildRows();
    ASSERT_EQ(m_format.GetRowCount(), 2) << "the incomplete last row is dropped";
    EXPECT_EQ(RowCells(m_format, 1), L({ "srv1", "", "20" }));

    // Each load replaces the previous table, so the two rows above are gone as well.
    m_format.LoadRecordedTable(L({ "0", "x", "y" }));
    m_format.RebuildRows();
    EXPECT_EQ(m_format.GetRowCount(), 0) << "a count of 0 holds no rows";

    // Five columns are announced but only one code follows, so there is nothing to build rows
    // from.
    m_format.LoadRecordedTable(L({ "5", "SV" }));
    m_format.RebuildRows();
    EXPECT_EQ(m_format.GetRowCount(), 0);
}

TEST_F(DspGenericFormatTest, NoReplyOnlyRebuildsTheIndex)
{
    Reply(m_format, 0, QStringLiteral("a"), L({ "NA : v", "@" }));
    DspReplyContext context;
    context.agentCount = 1;
    // A null reply is not an empty one: the agent's entries stay, where a real reply would have
    // replaced them.
    m_format.NewData(context, nullptr);
    m_format.RebuildRows();
    EXPECT_EQ(m_format.GetRowCount(), 1);
}

} // namespace dsp_generic_format_test
} // namespace tw::display
