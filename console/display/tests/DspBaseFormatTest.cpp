// Entries, columns, rows and look-ups of the display formats' base.

#include "console/display/DspBaseFormat.h"

#include "console/display/CellPools.h"
#include "console/display/DspColumnTable.h"
#include "console/display/tests/DisplayTestData.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_base_format_test {

// Exercises how a display format takes, lists, finds and recycles its entries, and how it lays out
// its columns. An entry comes from NewEntry, is filled, joins the active list through AddEntry or
// AddEntryFirst, and goes to a free list when it is removed or released, from where NewEntry hands
// it out again. Look-ups by key rest on RebuildIndex and row calls on RebuildRows, so the tests
// run these after a change and before they read. Formats with a fixed column table use the small
// subclass here; those with definition columns use CDspGenericFormat.
class TableFormat final : public CDspBaseFormat {
public:
    // The columns are set on construction because NewEntry sizes an entry by them.
    explicit TableFormat(const DspColumnTable& table) { SetFixedColumns(table); }
};

QStringList S(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

class DspBaseFormatTest : public ::testing::Test {
protected:
    // Constructed before a test body runs and destroyed after it, so it outlasts the formats,
    // which are locals of the tests.
    CellPoolLock m_lock;
};

TEST_F(DspBaseFormatTest, FixedColumnsBeyondTheTableStayEmptyAndHidden)
{
    TableFormat format(MachinesColumnTable());
    ASSERT_EQ(format.GetColumnCount(), 16);
    EXPECT_EQ(format.GetFirstMappedCell(), 16);
    EXPECT_EQ(format.GetShownColumnCount(), 7);
    QStringList shown;
    format.GetShownColumnTitles(shown);
    EXPECT_EQ(shown,
        S({ "Agent", "Elapsed (ms)", "Elapsed History (ms)", "Version", "Local Time", "Operating System",
            "Processes" }));
    // Columns without a title still count among the 16 and keep their cells; they are just not
    // shown.
    for (const int column : { 14, 15 }) {
        EXPECT_TRUE(format.GetColumn(column).GetTitle().isEmpty());
        EXPECT_EQ(format.GetColumn(column).IsShown(), 0);
    }
    // One cell for each of the 16 columns and a last one for the agent number.
    EXPECT_EQ(format.NewEntry(0)->GetCellCount(), 17);
    EXPECT_EQ(format.FindSortColumn().title, QStringLiteral("Agent"));
}

TEST_F(DspBaseFormatTest, DefinitionColumnsTakeTheirStyleFromTheFieldType)
{
    CDspGenericFormat format;
    const auto definition = test::MakeDefinition({ { "TX", "Text", 0, 0 }, { "HB", "Bar", 2, 3 },
        { "LP", "Plot", 2, 12 }, { "FB", "Flat", 2, 14 }, { "OD", "Odd", 2, 40, 0 } });
    format.SetColumns(definition);
    // The format's own Agent column stands at 0 and the five fields follow at 1 to 5, which is why
    // only five columns count as mapped.
    ASSERT_EQ(format.GetColumnCount(), 6);
    EXPECT_EQ(format.GetMappedColumnCount(), 5);
    EXPECT_EQ(format.GetColumn(2).GetCellControl(), kCellControlBar);
    EXPECT_EQ(format.GetColumn(2).GetMaximum(), 1000);
    EXPECT_EQ(format.GetColumn(3).GetCellControl(), kCellControlLinePlotter);
    EXPECT_EQ(format.GetColumn(3).GetMaximum(), 1000000);
    // The top bit is set, so the value is negative as a signed int; the cast compares the bits as
    // unsigned.
    EXPECT_EQ(std::uint32_t(format.GetColumn(4).GetMaximum()), 0x80000064u);
    // A field type without a style of its own, here 40, falls back to plain text.
    EXPECT_EQ(format.GetColumn(5).GetCellControl(), kCellControlText);
    EXPECT_EQ(format.GetColumn(5).IsShown(), 0);
    // A hidden column keeps its cell, so cell indexes do not depend on what is shown.
    EXPECT_EQ(format.GetColumn(5).GetCellIndex(), 5);
    EXPECT_TRUE(format.HasHistory());
}

// A recycled entry must be widened to the present columns. Without that, an entry freed under a
// smaller table would lack the cells of the newer columns.
TEST_F(DspBaseFormatTest, AnEntryFreedBeforeTheTableGrewComesBackWithEveryColumn)
{
    CDspGenericFormat format;
    CDspEntry* early = format.NewEntry(3);
    // The Agent column and the agent number; no definition is set yet.
    ASSERT_EQ(early->GetCellCount(), 2);
    format.ReleaseEntry(early);

    format.SetColumns(test::MakeDefinition({ { "AA", "A" }, { "BB", "B" }, { "CC", "C" } }));
    CDspEntry* reused = format.NewEntry(5);
    // The same object must come back, or the test would only look at a freshly made entry.
    ASSERT_EQ(reused, early);
    // Agent, the three fields A, B and C, and the agent number, which moves from cell 1 to cell 4.
    // Cell 3 is thus the last one for text, and writing it must leave the number alone.
    EXPECT_EQ(reused->GetCellCount(), 5);
    EXPECT_EQ(reused->GetAgent(), 5u);
    EXPECT_TRUE(reused->GetCellText(3).isEmpty());
    reused->SetCellText(3, u"last column");
    EXPECT_EQ(reused->GetCellText(3), u"last column");
    EXPECT_EQ(reused->GetAgent(), 5u) << "the agent stays in the last cell";
}

TEST_F(DspBaseFormatTest, EntriesComeBackFromTheFreeListWithRisingNumbers)
{
    TableFormat format(GenericColumnTable());
    std::vector<CDspEntry*> entries;
    // The entries of agent 0 stand on both sides of agent 1's, so their removal has to pick them
    // out of the list and not cut off one end.
    for (std::uint32_t agent : { 0u, 1u, 0u }) {
        entries.push_back(format.NewEntry(agent));
        entries.back()->SetCellText(0, u"text");
        format.AddEntry(entries.back());
    }
    format.RemoveAgentEntries(0);
    EXPECT_EQ(format.GetEntryCount(), 1);
    EXPECT_EQ(format.GetFreeCount(), 2);

    CDspEntry* again = format.NewEntry(7);
    EXPECT_EQ(again, entries[0]) << "the agent's entries come back in their old order";
    // Numbers 1 to 3 went to the first three entries. A recycled entry takes the next number and
    // not its old one, so a number kept from before cannot find it.
    EXPECT_EQ(again->GetNumber(), 4u);
    EXPECT_TRUE(again->GetCellText(0).isEmpty()) << "cells are reset";
    CDspEntry* next = format.NewEntry(7);
    EXPECT_EQ(next, entries[2]);
    EXPECT_EQ(next->GetNumber(), 5u);
    format.ReleaseEntry(next);
    EXPECT_EQ(format.NewEntry(7), next) << "a released entry is taken first";
    // The number rises with each NewEntry, whether or not the object is new: 4 and 5 above, 6 for
    // the released entry, now 7.
    EXPECT_EQ(format.NewEntry(7)->GetNumber(), 7u);
}

TEST_F(DspBaseFormatTest, EntriesLeaveAndJoinTheActiveList)
{
    TableFormat format(GenericColumnTable());
    std::vector<CDspEntry*> entries;
    for (const char* text : { "a", "b", "c", "d" }) {
        entries.push_back(format.NewEntry(0));
        entries.back()->SetCellText(0, QString::fromLatin1(text));
        format.AddEntry(entries.back());
    }
    // Rebuilds the index and then the rows, since removals and additions change only the active
    // list, and returns the first column's texts in row order.
    auto texts = [&format] {
        format.RebuildIndex();
        format.RebuildRows();
        QStringList shown;
        for (int row = 0; row < format.GetRowCount(); ++row)
            shown.append(format.GetRowText(row).toString());
        return shown;
    };
    format.RemoveEntries({ entries[1], entries[3] });
    EXPECT_EQ(texts(), S({ "a", "c" }));
    format.RemoveEntryByNumber(entries[0]->GetNumber());
    // A number that no entry has changes nothing.
    format.RemoveEntryByNumber(999);
    EXPECT_EQ(texts(), S({ "c" }));
    CDspEntry* first = format.NewEntry(1);
    first->SetCellText(0, u"first");
    // Puts the entry before "c", where AddEntry would have put it behind.
    format.AddEntryFirst(first);
    EXPECT_EQ(texts(), S({ "first", "c" }));
    format.Clear();
    EXPECT_EQ(format.GetEntryCount(), 0);
    EXPECT_EQ(format.GetRowCount(), 0);
    // Four objects were ever made. Removing b, d and a freed three, "first" took one of them back,
    // and Clear freed "first" and "c": 3 - 1 + 2 = 4.
    EXPECT_EQ(format.GetFreeCount(), 4);
}

TEST_F(DspBaseFormatTest, TitlesByCell)
{
    TableFormat format(EventsColumnTable());
    QStringList titles;
    // The list is indexed by cell, so a cell without a title leaves an empty string in its place
    // and later titles are not shifted.
    EXPECT_EQ(format.GetTitlesByCell(titles), 17);
    EXPECT_EQ(titles[13], QStringLiteral("Age"));
    EXPECT_EQ(titles[16], QStringLiteral("Type (text)"));
    EXPECT_TRUE(titles[14].isEmpty());
}

TEST_F(DspBaseFormatTest, KeysRowsAndLookUps)
{
    TableFormat format(GenericColumnTable());
    for (const char* key : { "k", "other", "k" }) {
        CDspEntry* entry = format.NewEntry(0);
        entry->SetKey(QString::fromLatin1(key));
        entry->SetCellText(0, QString::fromLatin1(key));
        format.AddEntry(entry);
    }
    format.RebuildIndex();
    format.RebuildRows();
    // The key "k" occurs at 0 and 2, and the later entry wins. FindAgentEntry below goes the other
    // way and gives the agent's first entry.
    EXPECT_EQ(format.FindEntryByKey(QStringLiteral("k")), format.GetEntry(2));
    // Numbers start at 1 and list positions at 0, so number 2 is at position 1.
    EXPECT_EQ(format.FindEntryByNumber(2), format.GetEntry(1));
    EXPECT_EQ(format.FindAgentEntry(0), format.GetEntry(0));
    EXPECT_EQ(format.FindAgentEntry(1), nullptr);

    // Hiding takes entries out of the rows but not off the active list, so the entry count stays
    // at 3.
    for (int i = 0; i < format.GetEntryCount(); ++i)
        format.GetEntry(i)->SetHidden(true);
    format.RebuildRows();
    EXPECT_EQ(format.GetEntryCount(), 3);
    EXPECT_EQ(format.GetRowCount(), 0);
    EXPECT_EQ(format.GetRowEntry(0), nullptr);
}

// Entries put at the head after an index was built must not change which entry a shared key finds.
// Indexing them by simple overwriting would let the newer head entry take "k" from the one further
// down.
TEST_F(DspBaseFormatTest, EntriesAtTheHeadAreIndexedAsAFullRebuildWouldIndexThem)
{
    TableFormat format(GenericColumnTable());
    const auto first = [&format](const char* key) {
        CDspEntry* entry = format.NewEntry(0);
        entry->SetKey(QString::fromLatin1(key));
        format.AddEntryFirst(entry);
        return entry;
    };
    CDspEntry* later = first("k");
    format.RebuildIndex();
    first("x");
    CDspEntry* earlier = first("k");
    format.RebuildIndex();
    // The list now reads k (earlier), x, k (later), as each new entry went to the front.
    ASSERT_EQ(format.GetEntryCount(), 3);
    EXPECT_EQ(format.GetEntry(0), earlier);
    EXPECT_EQ(format.GetEntry(2), later);
    EXPECT_EQ(format.FindEntryByKey(QStringLiteral("k")), later) << "the later entry of a key wins";
    // With the winner gone the key must fall back to the remaining "k" and not be lost. The list
    // then reads y, k, x.
    format.RemoveEntries({ later });
    first("y");
    format.RebuildIndex();
    EXPECT_EQ(format.GetEntryCount(), 3);
    EXPECT_EQ(format.FindEntryByKey(QStringLiteral("k")), earlier) << "rebuilt whole after a removal";
    EXPECT_EQ(format.GetEntry(2)->GetKey(), QStringLiteral("x"));
}

TEST_F(DspBaseFormatTest, ATreeNodesKeysShowOnlyTheirEntries)
{
    TableFormat format(GenericColumnTable());
    for (const char* key : { "a", "b", "c" }) {
        CDspEntry* entry = format.NewEntry(0);
        entry->SetKey(QString::fromLatin1(key));
        format.AddEntry(entry);
    }
    format.RebuildIndex();
    // Keys that match nothing and an empty key list both give no rows, and a key named twice shows
    // its entry once.
    const struct {
        QStringList keys;
        int rows;
    } cases[] = { { S({ "c", "a" }), 2 }, { S({ "zz" }), 0 }, { {}, 0 }, { S({ "b", "b" }), 1 } };
    for (const auto& c : cases) {
        format.ApplyFilter(nullptr, &c.keys);
        format.RebuildRows();
        EXPECT_EQ(format.GetRowCount(), c.rows) << c.keys.join(u',').toStdString();
    }
    // No key list at all differs from an empty one: it lifts the restriction.
    format.ApplyFilter(nullptr);
    format.RebuildRows();
    EXPECT_EQ(format.GetRowCount(), 3) << "without keys every entry shows again";
}

TEST_F(DspBaseFormatTest, OutOfRangeReadsNothing)
{
    CDspGenericFormat format;
    format.SetColumns(test::MakeDefinition({ { "AA", "A" } }));
    CDspEntry* entry = format.NewEntry(0);
    entry->SetCellText(1, u"a");
    format.AddEntry(entry);
    format.RebuildIndex();
    format.RebuildRows();

    EXPECT_EQ(format.GetRowNumber(1), QString());
    // Row numbers are shown counting from 1, though rows are addressed from 0.
    EXPECT_EQ(format.GetRowNumber(0), QStringLiteral("1"));
    EXPECT_EQ(format.GetCellBackColour(1, 0), -1);
    EXPECT_EQ(format.GetCellBackColour(0, 9), -1);
    EXPECT_TRUE(format.GetCellText(0, 99).isEmpty());
    EXPECT_TRUE(format.GetCellText(-1, 0).isEmpty());
    EXPECT_EQ(format.GetRowCell(0, 5), nullptr);
    EXPECT_EQ(format.GetEntry(1), nullptr);
    EXPECT_EQ(format.GetEntry(-1), nullptr);
    // The entry has three cells, Agent, A and the agent number, so index 3 is the first one past
    // the end. Writing there, or to cell -1, is ignored.
    EXPECT_EQ(entry->GetCell(3), nullptr);
    entry->SetCellText(3, u"past the end");
    entry->SetCellBackColour(-1, 5);

    QList<std::uint32_t> numbers;
    // Positions here count definition columns only, without the format's own Agent column. The
    // text in cell 1 is therefore found at position 0.
    format.FindEntriesByCellText(1, u"a", numbers);
    EXPECT_TRUE(numbers.isEmpty()) << "position 1 is past the one definition column";
    format.FindEntriesByCellText(0, u"a", numbers);
    EXPECT_EQ(numbers, QList<std::uint32_t> { 1 });
}

TEST_F(DspBaseFormatTest, ColumnOrderByTitle)
{
    TableFormat format(PingColumnTable());
    QStringList before;
    format.GetShownColumnTitles(before);
    // When no title names a column the order is left alone; otherwise every column would end up
    // hidden.
    format.SetColumnOrderByTitle(S({ "Nothing", "Neither" }));
    QStringList after;
    format.GetShownColumnTitles(after);
    EXPECT_EQ(after, before);

    // Named columns move to the front and are the only ones shown. A title given twice counts
    // once, and the hidden rest follows in its former order.
    format.SetColumnOrderByTitle(S({ "Status", "Status" }));
    EXPECT_EQ(format.GetShownColumnCount(), 1);
    EXPECT_EQ(format.GetColumn(0).GetTitle(), QStringLiteral("Status"));
    EXPECT_EQ(format.GetColumn(1).GetTitle(), QStringLiteral("Agent"));
    EXPECT_EQ(format.GetColumn(2).GetTitle(), QStringLiteral("IP Address")) << "the others keep their order";

    // Works like the order by title but takes field codes; SV is the code of the Agent column.
    format.SetColumnOrderByCode(S({ "IP", "SV" }));
    format.GetShownColumnTitles(after);
    EXPECT_EQ(after, S({ "IP Address", "Agent" }));

    // The defaults come out whole and in table order, whatever order was set before.
    QStringList defaults;
    format.GetDefaultColumnTitles(defaults);
    EXPECT_EQ(defaults,
        S({ "Agent", "IP Address", "Last Reply (s)", "Minimum (ms)", "Maximum (ms)", "Average (ms)",
            "Average History (ms)", "Status" }));
}

// The order set first puts Agent behind B. A new definition must recognise the format's own column
// by more than its place at 0, or it would drop Agent and keep a column of the old definition.
TEST_F(DspBaseFormatTest, ANewDefinitionKeepsTheFormatsOwnColumnWhereverItStands)
{
    CDspGenericFormat format;
    format.SetColumns(test::MakeDefinition({ { "AA", "A" }, { "BB", "B" } }));
    format.SetColumnOrderByTitle(S({ "B", "Agent" }));
    format.SetColumns(test::MakeDefinition({ { "CC", "C" } }));
    QStringList titles;
    QStringList codes;
    format.GetColumnTitles(titles, codes);
    EXPECT_EQ(titles, S({ "Agent", "C" }));
    EXPECT_EQ(codes, S({ "SV", "CC" }));
}

} // namespace dsp_base_format_test
} // namespace tw::display
