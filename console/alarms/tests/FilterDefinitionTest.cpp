/*
 * Checks how a display filter decides to hide an entry, and how a list of filters is read, written
 * and edited. The plain tests build a CFilterDefinition, bind it to a display type and the titles
 * in kColumns, and run it over entries made from cell texts. Binding comes before Apply because it
 * turns column titles into cell numbers. The list tests work on text lines in memory with
 * FixedServices, while the last test goes through a running server and its stored file.
 */
#include "console/alarms/FilterDefinitionList.h"

#include "console/alarms/tests/EntryRows.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/definitions/tests/RecordingEditor.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace filter_definition_test {

using definitions::kUserArea;
using definitions::test::DefinitionServerFixture;
using definitions::test::FixedServices;
using test::MakeEntry;

// A title's position is the cell it stands for: Server 0, Status 1, Old Status 2. Two titles hold
// the word Status, so one criterion with a loose title can bind to two cells.
const QStringList kColumns = { QStringLiteral("Server"), QStringLiteral("Status"), QStringLiteral("Old Status") };

CCriterion criterion(const QString& title, const QString& value, std::uint32_t match = kMatchEquals)
{
    // Display type 1 is the type the tests bind with; a criterion of type 0, as in the first test,
    // stays inactive. The title has to fit exactly, case aside, unless SetExactTitle(false) is
    // called.
    CCriterion c;
    c.SetEnabled(true).SetDisplayType(1).SetColumnTitle(title).SetValue(value).SetMatch(match);
    return c;
}

bool hides(const CFilterDefinition& filter, const test::CellTexts& cells, bool* matched = nullptr)
{
    // Starts as true, so a false result proves that Apply wrote it, even for a filter without an
    // active criterion.
    bool hidden = true;
    const bool result = filter.Apply(MakeEntry(cells), hidden);
    if (matched)
        *matched = result;
    return hidden;
}

TEST(FilterDefinitionTest, NoActiveCriterionIsNotApplicable)
{
    CFilterDefinition filter;
    EXPECT_EQ(filter.GetFlags(), 42u);
    filter.BindColumns(1, kColumns);
    EXPECT_FALSE(filter.IsApplicable());
    // This criterion fails on its display type, 0 against the bound 1, and the next on being
    // disabled. Binding is repeated below because the first one ran before either was added.
    filter.AddCriterion(criterion(QStringLiteral("Status"), QStringLiteral("ok")).SetDisplayType(0));
    CCriterion disabled = criterion(QStringLiteral("Status"), QStringLiteral("ok"));
    filter.AddCriterion(disabled.SetEnabled(false));
    filter.BindColumns(1, kColumns);
    EXPECT_FALSE(filter.IsApplicable());
    EXPECT_FALSE(filter.IsCriterionActive(0));
    EXPECT_FALSE(hides(filter, { "a", "b", "c" }));
}

TEST(FilterDefinitionTest, CombinationTable)
{
    struct Row {
        const char* name;
        std::uint32_t flags;
        const char* title;
        bool exact;
        test::CellTexts cells;
        bool matched;
        bool hidden;
    };
    // The flags are sums of bits, as the rows show: 32 all or 64 any, 8 do matches or 16 do not, 2
    // show or 4 hide. So 42 is 32 + 8 + 2, 44 swaps show for hide, 74 swaps all for any, and 48 is
    // 32 + 16 and hides nothing. The loose title binds to cells 1 and 2, and all or any also joins
    // those two cells. Missing binds to no cell, which counts as matched.
    const Row rows[] = {
        { "no column fits: all + do matches", 42, "Missing", true, { "x", "ok", "bad" }, true, false },
        { "no column fits: hide hides all", 44, "Missing", true, { "x", "ok", "bad" }, true, true },
        { "any: first column", 74, "status", false, { "x", "ok", "bad" }, true, false },
        { "any: second column", 74, "status", false, { "x", "bad", "ok" }, true, false },
        { "any: neither column", 74, "status", false, { "x", "bad", "bad" }, false, true },
        { "all: one of two fails", 42, "status", false, { "x", "ok", "bad" }, false, true },
        { "all, do not, no show or hide", 48, "status", false, { "x", "ok", "ok" }, false, false },
        { "all, do not, nothing matched", 48, "status", false, { "x", "no", "no" }, true, false },
        { "cells beyond the entry are skipped", 42, "status", false, {}, true, false },
    };
    for (const Row& row : rows) {
        CFilterDefinition filter;
        filter.SetFlags(row.flags);
        // The value is OK and the cells hold ok, so the comparison has to ignore case. The last
        // row's entry has just the agent's cell 0; cells 1 and 2 lie past its end and cannot fail
        // the match.
        filter.AddCriterion(criterion(QString::fromLatin1(row.title), QStringLiteral("OK")).SetExactTitle(row.exact));
        filter.BindColumns(1, kColumns);
        ASSERT_TRUE(filter.IsApplicable()) << row.name;
        bool matched = false;
        EXPECT_EQ(hides(filter, row.cells, &matched), row.hidden) << row.name;
        EXPECT_EQ(matched, row.matched) << row.name;
    }
}

TEST(FilterDefinitionTest, BindingKeepsTheStoredFilterUnbound)
{
    CFilterDefinition stored;
    stored.AddCriterion(criterion(QStringLiteral("STATUS"), QStringLiteral("Err"), kMatchContains));
    CFilterDefinition bound = stored;
    // Binding changes the filter it is called on: it puts the value in lower case and notes the
    // cell numbers. The copy must share neither with its source, which keeps Err and no columns.
    bound.BindColumns(1, kColumns);
    EXPECT_EQ(bound.GetCriterion(0).GetValue(), QStringLiteral("err"));
    EXPECT_EQ(bound.GetCriterion(0).GetColumns(), (std::vector<std::uint32_t> { 1 }));
    EXPECT_EQ(bound.GetColumnUsed(), (std::vector<std::uint32_t> { 0, 1 }));
    EXPECT_EQ(stored.GetCriterion(0).GetValue(), QStringLiteral("Err"));
    EXPECT_TRUE(stored.GetCriterion(0).GetColumns().empty());
}

TEST(FilterDefinitionTest, CheckDisplayComparesTitlesWithCase)
{
    CFilterDefinition filter;
    tw::test::RecordedBoxes boxes;
    // No display is registered yet, and an empty list accepts any title.
    EXPECT_TRUE(filter.CheckDisplay(&boxes, QStringLiteral("anything")));
    filter.AddDisplay(QStringLiteral("Processes"));
    EXPECT_TRUE(filter.CheckDisplay(&boxes, QStringLiteral("Processes")));
    // Without a box receiver the refusal is silent; the same call with one shows a single error
    // box.
    EXPECT_FALSE(filter.CheckDisplay(nullptr, QStringLiteral("processes")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(filter.CheckDisplay(&boxes, QStringLiteral("processes")));
    EXPECT_EQ(boxes.boxes(),
        QStringList { QStringLiteral("error:Error|The selected filter cannot be applied to this display -\n"
                                     "the display is not registered in the filter definition.") });
}

TEST(FilterDefinitionTest, GeneratedFilters)
{
    // The fixed time makes the created line predictable, and its single digits show the padding: 3
    // and 9 become 03 and 09.
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 3, 9));
    CFilterDefinition filter;
    // Titles and values pair up by position, so criterion 1 gets Status with ok.
    filter.CreateHideFilter(QStringLiteral("Hide"), 1, { QStringLiteral("Server"), QStringLiteral("Status") },
        { QStringLiteral("srv1"), QStringLiteral("ok") }, QStringLiteral("Machines"), QStringLiteral("ann"), now);
    EXPECT_EQ(filter.GetFlags(), 44u);
    EXPECT_EQ(filter.GetDisplays(), QStringList { QStringLiteral("Machines") });
    EXPECT_EQ(filter.GetCommentLines(),
        (QStringList { QStringLiteral("<Enter help text here.>"), QString(),
            QStringLiteral("This filter created 2024-03-05 14:03:09 by ann") }));
    ASSERT_EQ(filter.GetCriteriaCount(), 2);
    const CCriterion& second = filter.GetCriterion(1);
    EXPECT_TRUE(second.IsEnabled() && second.IsValueList() && second.IsExactTitle());
    EXPECT_EQ(second.GetMatch(), std::uint32_t(kMatchContains));
    EXPECT_EQ(second.GetValue(), QStringLiteral("ok"));

    CFilterDefinition fresh;
    fresh.InitNew(QStringLiteral("ann"), now);
    EXPECT_EQ(fresh.GetTitle(), QStringLiteral("<New Filter>"));
    EXPECT_EQ(fresh.GetCommentLines(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
}

class FilterDefinitionListTest : public ::testing::Test {
protected:
    // Declared before m_list, whose initializer already calls Services() on it.
    FixedServices m_fixed;
    CFilterDefinitionList m_list { m_fixed.Services() };
};

TEST_F(FilterDefinitionListTest, WritesTheFilterLines)
{
    CFilterDefinition filter;
    filter.SetTitle(QStringLiteral("Errors"));
    filter.AddCriterion(criterion(QStringLiteral("Status"), QStringLiteral("err;warn")).SetValueList(true));
    m_list.Add(filter);
    QStringList lines;
    m_list.SerializeAll(lines);
    // Other lines come before the filter, so its block is looked up by the title line and compared
    // from there.
    const qsizetype first = lines.indexOf(QStringLiteral("101 Errors"));
    ASSERT_GT(first, 0);
    // Each field line is a number and a value: 103 holds the flags 42 as eight hex digits,
    // 0000002A. The first # opens the criteria, & closes one and @ closes the filter.
    const QStringList expected = { QStringLiteral("101 Errors"), QStringLiteral("104 "), QStringLiteral("103 0000002A"),
        QStringLiteral("#"), QStringLiteral("202 0"), QStringLiteral("203 1"), QStringLiteral("204 1"),
        QStringLiteral("205 1"), QStringLiteral("209 1"), QStringLiteral("206 err;warn"), QStringLiteral("208 1"),
        QStringLiteral("207 Status"), QStringLiteral("&"), QStringLiteral("@"), QStringLiteral("#"),
        QStringLiteral("#") };
    EXPECT_EQ(lines.mid(first, expected.size()), expected);
}

TEST_F(FilterDefinitionListTest, ReadsFlagsCriteriaAndDropsWhatItCannotUse)
{
    // Lower-case hex flags are read, 999 is skipped, and 204 with 7 still reads as enabled. The
    // block without a 101 title is dropped at its @, and the last one because no @ closes it. That
    // leaves A and a, the second with the default flags 42.
    m_list.ParseLines(nullptr,
        { QStringLiteral("101 A"), QStringLiteral("103 2a"), QStringLiteral("999 unknown"), QStringLiteral("#"),
            QStringLiteral("204 7"), QStringLiteral("207 Status"), QStringLiteral("&"), QStringLiteral("@"),
            QStringLiteral("102 untitled"), QStringLiteral("@"), QStringLiteral("101 a"), QStringLiteral("@"),
            QStringLiteral("101 unclosed") });
    ASSERT_EQ(m_list.GetCount(), 2);
    const CFilterDefinition& a = m_list.GetAt(0);
    EXPECT_EQ(a.GetFlags(), 42u);
    ASSERT_EQ(a.GetCriteriaCount(), 1);
    EXPECT_TRUE(a.GetCriterion(0).IsEnabled());
    EXPECT_EQ(a.GetCriterion(0).GetColumnTitle(), QStringLiteral("Status"));
    EXPECT_EQ(m_list.GetAt(1).GetTitle(), QStringLiteral("a"));
    EXPECT_EQ(m_list.GetAt(1).GetFlags(), 42u);
    EXPECT_TRUE(m_list.Exists(QStringLiteral("A")));
    EXPECT_FALSE(m_list.Exists(QStringLiteral("UNCLOSED")));
    // Titles that differ in case stay two filters, so this must find the second and not A at index
    // 0.
    EXPECT_EQ(m_list.Find(QStringLiteral("a")), &m_list.GetAt(1));
}

TEST_F(FilterDefinitionListTest, NewStartsFromInitNewAndNeedsAnEditor)
{
    EXPECT_FALSE(m_list.New());
    definitions::test::RecordingEditor<CFilterDefinition> editor(false);
    m_fixed.Editors().add(definitions::kFilterDefinitions, editor);
    // The call fails again, but now the editor has been given the prepared filter; the list must
    // stay empty.
    EXPECT_FALSE(m_list.New());
    EXPECT_EQ(editor.m_seen.GetTitle(), QStringLiteral("<New Filter>"));
    EXPECT_EQ(m_list.GetCount(), 0);
    // The editor is a local and m_fixed outlives it, so it is taken out before the scope ends.
    m_fixed.Editors().remove(definitions::kFilterDefinitions);
}

class FilterDefinitionServerTest : public DefinitionServerFixture { };

TEST_F(FilterDefinitionServerTest, RoundTripsThroughTheServerAndAFailedReadChangesNothing)
{
    CFilterDefinitionList list(m_services);
    CFilterDefinition filter;
    filter.SetTitle(QString::fromUtf8("Fehler – Übersicht"));
    filter.AddCriterion(criterion(QString::fromUtf8("Größe"), QStringLiteral("1")).SetValueType(kValueNumber));
    filter.AddDisplay(QString::fromUtf8("Prozesse ✓"));
    list.Add(filter);
    QString error;
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray saved = ReadAreaFile(kUserArea, QStringLiteral("Filter Definitions.txt"));
    ASSERT_FALSE(saved.isEmpty());

    CFilterDefinitionList read(m_services);
    ASSERT_TRUE(read.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0).GetTitle(), filter.GetTitle());
    EXPECT_EQ(read.GetAt(0).GetDisplays(), filter.GetDisplays());
    EXPECT_EQ(read.GetAt(0).GetCriterion(0).GetColumnTitle(), QString::fromUtf8("Größe"));
    // Saving what was read has to give the same bytes, so a field lost in reading would show here.
    ASSERT_TRUE(read.Save(error));
    EXPECT_EQ(ReadAreaFile(kUserArea, QStringLiteral("Filter Definitions.txt")), saved);

    // With the server stopped Load fails, and it must keep the filter already held instead of
    // clearing the list first.
    m_bed.Server().Stop();
    EXPECT_FALSE(read.Load(nullptr, error));
    EXPECT_EQ(read.GetCount(), 1);
}

} // namespace filter_definition_test
} // namespace tw::alarms
