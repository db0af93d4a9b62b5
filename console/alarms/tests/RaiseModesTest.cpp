/*
 * Checks when an alarm is raised for an entry, an agent or a whole display, and with which entries
 * and test counters, for raise modes 0 to 16. RaiseModesTest fills a format by hand and calls the
 * evaluation functions directly. RaiseModesThroughRepliesTest sends reply lines through a format
 * with a filter and an alarm, so reading and hiding come first. Both pass in a RecordingProcessor
 * and compare what it noted. An alarm has to be bound to the display type and titles before its
 * criteria can match.
 */
#include "console/alarms/AlarmDefinition.h"

#include "console/alarms/FilterDefinition.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/display/CellPools.h"
#include "console/display/DisplayAlarmRules.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumnTable.h"
#include "console/display/DspGenericFormat.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace raise_modes_test {

using display::CDspBaseFormat;
using display::CDspEntry;
using display::DisplayAlarm;
using display::RaisedEntries;

// What the display asked the processor to raise.
class RecordingProcessor final : public display::DisplayAlarmRaiser {
public:
    // Holds texts and counters by value, so a record stays usable after the format and its entries
    // are gone.
    struct Raised {
        QString scope;
        std::vector<QString> entries;
        std::vector<std::uint32_t> counters;
    };

    void RaiseForEntry(DisplayAlarm&, const CDspBaseFormat&, const CDspEntry& entry) override
    {
        m_raised.push_back({ QStringLiteral("entry"), { entry.GetCellText(m_nameCell).toString() }, {} });
    }
    void RaiseForAgent(DisplayAlarm&, int, const QString&, std::uint32_t agent, const QString&, const CDspBaseFormat&,
        const RaisedEntries& entries, const std::vector<std::uint32_t>& counters) override
    {
        // The agent number becomes part of the scope, so a raise for the wrong agent fails the
        // comparison.
        record(QStringLiteral("agent %1").arg(agent), entries, counters);
    }
    void RaiseForDisplay(DisplayAlarm&, int, const QString&, const CDspBaseFormat&, const RaisedEntries& entries,
        const std::vector<std::uint32_t>& counters) override
    {
        record(QStringLiteral("display"), entries, counters);
    }

    std::vector<Raised> m_raised;
    int m_nameCell = 0; // the cell that names an entry

private:
    void record(const QString& scope, const RaisedEntries& entries, const std::vector<std::uint32_t>& counters)
    {
        // The entries arrive as pointers; their names are copied out here and no pointer is kept.
        Raised raised { scope, {}, counters };
        for (const CDspEntry* entry : entries)
            raised.entries.push_back(entry->GetCellText(m_nameCell).toString());
        m_raised.push_back(raised);
    }
};

// The rows stand in cell order, Name in cell 0 and Status in cell 1, as add() fills them and
// alarm() lists the titles.
constexpr display::DspColumnTableRow kRows[] = {
    { 1, 1, 1, 0, 0, 0, "NA", "Name", 0, 0, 0 },
    { 1, 1, 0, 1, 0, 0, "ST", "Status", 0, 0, 0 },
};

// Entries named by their first cell, with a Status cell; agent 0 holds a, b
// and the hidden h; agent 1 holds c.
class RaiseModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_format.SetFixedColumns({ kRows, 2 });
        add(0, "a", "ok", true);
        add(0, "b", "bad", true);
        add(0, "h", "bad", false);
        add(1, "c", "ok", true);
        // Runs after the last AddEntry, so that the index covers all four entries.
        m_format.RebuildIndex();
    }
    void add(std::uint32_t agent, const char* name, const char* status, bool shown)
    {
        CDspEntry* entry = m_format.NewEntry(agent);
        entry->SetCellText(0, QString::fromLatin1(name));
        entry->SetCellText(1, QString::fromLatin1(status));
        entry->SetHidden(!shown);
        m_format.AddEntry(entry);
    }
    // Test 1: Status is ok; test 2 (with raise modes of tests): Status is bad.
    CAlarmDefinition alarm(std::uint32_t mode, bool twoTests = false)
    {
        CAlarmDefinition alarm;
        alarm.SetRaiseMode(mode);
        alarm.SetTestFlags(0, 10);
        alarm.SetTestFlags(1, 10);
        CCriterion c;
        // Display type 2 has to equal the type given to BindColumns below; otherwise the alarm
        // stays unbound and matches nothing.
        c.SetEnabled(true).SetDisplayType(2).SetColumnTitle(QStringLiteral("Status")).SetValue(QStringLiteral("ok"));
        alarm.AddCriterion(0, c);
        // The same criterion is added again with another value. Test 1 keeps ok, as the counters 2
        // and 1 in the test mode checks show.
        if (twoTests)
            alarm.AddCriterion(1, c.SetValue(QStringLiteral("bad")));
        alarm.BindColumns(2, { QStringLiteral("Name"), QStringLiteral("Status") });
        return alarm;
    }
    // Takes the alarm by value and uses a new recorder, so one call cannot affect the next. The
    // recorder ignores the number and the title, so 7 and Title are arbitrary.
    std::vector<RecordingProcessor::Raised> display(CAlarmDefinition alarm)
    {
        RecordingProcessor processor;
        display::EvaluateDisplayAlarm(m_format, 7, QStringLiteral("Title"), alarm, processor);
        return processor.m_raised;
    }
    std::vector<RecordingProcessor::Raised> agent(CAlarmDefinition alarm, std::uint32_t number)
    {
        RecordingProcessor processor;
        display::EvaluateAgentAlarm(
            m_format, 7, QStringLiteral("Title"), number, QStringLiteral("srv"), alarm, processor);
        return processor.m_raised;
    }

    CDspBaseFormat m_format;
};

using Names = std::vector<QString>;
using namespace Qt::StringLiterals;

TEST_F(RaiseModesTest, EntryModeRaisesShownMatchingEntriesOnly)
{
    CAlarmDefinition each = alarm(0);
    RecordingProcessor processor;
    // The loop offers all four entries; a and c are left, since b and h have the status bad.
    for (int i = 0; i < m_format.GetEntryCount(); ++i)
        display::CheckEntryAlarm(m_format, *m_format.GetEntry(i), each, processor);
    ASSERT_EQ(processor.m_raised.size(), 2u);
    EXPECT_EQ(processor.m_raised[0].entries, Names { u"a"_s });
    EXPECT_EQ(processor.m_raised[1].entries, Names { u"c"_s });
    // Mode 5 belongs to the whole display, so checking a single entry raises nothing although a
    // matches.
    CAlarmDefinition other = alarm(5);
    display::CheckEntryAlarm(m_format, *m_format.GetEntry(0), other, processor);
    EXPECT_EQ(processor.m_raised.size(), 2u);
}

TEST_F(RaiseModesTest, DisplayEntryModesCountOnlyShownEntries)
{
    struct Row {
        std::uint32_t mode;
        bool raised;
        Names entries;
    };
    // Shown are a and c with ok and b with bad. Mode 4 needs no match and mode 6 needs all to
    // match, so both stay silent. Mode 5 lists the matching entries and mode 8 the others; h is
    // bad as well but hidden, so mode 8 names b alone.
    const Row rows[] = {
        { 4, false, {} },
        { 5, true, { u"a"_s, u"c"_s } },
        { 6, false, {} },
        { 8, true, { u"b"_s } },
    };
    for (const Row& row : rows) {
        const auto raised = display(alarm(row.mode));
        ASSERT_EQ(raised.size(), row.raised ? 1u : 0u) << row.mode;
        if (row.raised) {
            EXPECT_EQ(raised[0].scope, QStringLiteral("display"));
            EXPECT_EQ(raised[0].entries, row.entries) << row.mode;
        }
    }
}

TEST_F(RaiseModesTest, AllShownEntriesMatchingRaisesDespiteAHiddenOne)
{
    // Entry 1 is b. With it hidden the shown entries are a and c, both ok, so mode 6 now raises
    // and mode 8 finds no entry that fails.
    m_format.GetEntry(1)->SetHidden(true);
    const auto raised = display(alarm(6));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].entries, (Names { u"a"_s, u"c"_s }));
    EXPECT_TRUE(display(alarm(8)).empty());
}

TEST_F(RaiseModesTest, AgentEntryModes)
{
    struct Row {
        std::uint32_t mode;
        std::uint32_t agent;
        bool raised;
        Names entries;
    };
    // Modes 1, 2, 3 and 7 ask the same of one agent's shown entries: none, any, all match, or any
    // does not. Agent 0 has a and b, so 2 names a and 7 names b; agent 1 has just c, so 3 raises
    // and 7 does not. The last row gives a display mode to the agent check, which ignores it.
    const Row rows[] = {
        { 1, 0, false, {} },
        { 2, 0, true, { u"a"_s } },
        { 3, 0, false, {} },
        { 3, 1, true, { u"c"_s } },
        { 7, 0, true, { u"b"_s } },
        { 7, 1, false, {} },
        { 4, 0, false, {} },
    };
    for (const Row& row : rows) {
        const auto raised = agent(alarm(row.mode), row.agent);
        ASSERT_EQ(raised.size(), row.raised ? 1u : 0u) << row.mode << " " << row.agent;
        if (row.raised) {
            EXPECT_EQ(raised[0].scope, QStringLiteral("agent %1").arg(row.agent));
            EXPECT_EQ(raised[0].entries, row.entries);
        }
    }
}

TEST_F(RaiseModesTest, TestModesCountTheTestsMetByShownEntries)
{
    // Display: test 1 met by a and c, test 2 by b (h is hidden).
    // Agent 1: only test 1 met.
    struct Row {
        std::uint32_t mode;
        bool display;
        bool agent1;
    };
    // On the display both tests are met, so 11 and 12 raise while 9 and 10 do not. Agent 1 meets
    // one test of two: 13 raises because a test is unmet and 15 because one is met, while 14 wants
    // none met and 16 wants all. Modes of the other scope stay silent.
    const Row rows[] = {
        { 9, false, false },
        { 10, false, false },
        { 11, true, false },
        { 12, true, false },
        { 13, false, true },
        { 14, false, false },
        { 15, false, true },
        { 16, false, false },
    };
    for (const Row& row : rows) {
        const auto shown = display(alarm(row.mode, true));
        EXPECT_EQ(shown.size(), row.display ? 1u : 0u) << row.mode;
        if (row.display) {
            // At least two, because the counter list may be longer than the tests in use. Counter
            // 0 is 2 for a and c, counter 1 is 1 for b.
            ASSERT_GE(shown[0].counters.size(), 2u);
            EXPECT_EQ(shown[0].counters[0], 2u);
            EXPECT_EQ(shown[0].counters[1], 1u);
            EXPECT_TRUE(shown[0].entries.empty());
        }
        EXPECT_EQ(agent(alarm(row.mode, true), 1).size(), row.agent1 ? 1u : 0u) << row.mode;
    }
}

TEST_F(RaiseModesTest, AnUnboundAlarmMatchesNothing)
{
    CAlarmDefinition unbound = alarm(4);
    // Binding again with type 0 no longer fits the criterion's type 2. With nothing matching, mode
    // 4 (none match) and mode 8 (some do not) raise, and mode 5 (some match) does not.
    unbound.BindColumns(0, { QStringLiteral("Status") });
    EXPECT_FALSE(unbound.IsBound());
    EXPECT_EQ(display(unbound).size(), 1u);
    unbound.SetRaiseMode(8);
    EXPECT_EQ(display(unbound).size(), 1u);
    unbound.SetRaiseMode(5);
    EXPECT_TRUE(display(unbound).empty());
}

// Every raise mode through a display's replies as the view feeds them: the
// format raises modes 0 and the agent modes itself, the view the display
// modes at the end of a refresh.
class RaiseModesThroughRepliesTest : public ::testing::Test {
protected:
    // HiddenEntry is the full case, Unbound binds the alarm to a different display type, and
    // NoEntries sends a reply without lines.
    enum class Scene { HiddenEntry, Unbound, NoEntries };

    void SetUp() override
    {
        for (const auto& [code, title] : { std::pair { "NA", "Name" }, std::pair { "ST", "Status" } }) {
            customdisplay::CColumnDefn column;
            column.SetFieldCode(QString::fromLatin1(code));
            column.SetTitle(QString::fromLatin1(title));
            column.SetDefault(1);
            m_definition.AddColumn(column);
        }
    }

    // What the processor was asked, as "scope:entries" texts.
    std::vector<QString> Raise(std::uint32_t mode, Scene scene)
    {
        // Declared first, so it is released last, after the format and its entries are destroyed.
        const display::CellPoolLock lock;
        display::CDspGenericFormat format;
        format.SetDisplayType(2);
        format.SetColumns(m_definition);
        format.BuildFieldCodeMap(m_definition);
        QStringList titles;
        // The filter and the alarm are both bound with these titles, so their cell numbers fit
        // this format.
        format.GetTitlesByCell(titles);

        CFilterDefinition filter;
        // h has the status ok, so without this filter mode 5 would give display:a,h instead of
        // display:a. It has to be applied before NewData, which brings the entries in.
        filter.SetFlags(CFilterDefinition::kHideFlags);
        CCriterion hidden;
        hidden.SetEnabled(true).SetDisplayType(2).SetColumnTitle(QStringLiteral("Name")).SetValue(QStringLiteral("h"));
        filter.AddCriterion(hidden);
        filter.BindColumns(2, titles);
        format.ApplyFilter(&filter);

        CAlarmDefinition alarm;
        alarm.SetRaiseMode(mode);
        alarm.SetTestFlags(0, 10);
        alarm.SetTestFlags(1, 10);
        CCriterion test;
        test.SetEnabled(true).SetDisplayType(2).SetColumnTitle(QStringLiteral("Status")).SetValue(QStringLiteral("ok"));
        alarm.AddCriterion(0, test);
        // Modes 9 to 16 count tests instead of entries and need a second one to tell some from
        // all.
        if (mode >= 9)
            alarm.AddCriterion(1, test.SetValue(QStringLiteral("bad")));
        // The criteria have type 2, so binding with 1 leaves the alarm unbound while the filter
        // still works.
        alarm.BindColumns(scene == Scene::Unbound ? 1 : 2, titles);

        RecordingProcessor processor;
        // In this format the name stands in cell 1, not in cell 0 as in the format filled by hand.
        processor.m_nameCell = 1;
        display::DspReplyContext context;
        context.agentCount = 1;
        context.agentName = QStringLiteral("srv");
        context.alarm = &alarm;
        context.raiser = &processor;
        QStringList lines;
        // With no entries the reply is still delivered, just empty, so the agent modes are
        // evaluated for agent 0 all the same.
        if (scene != Scene::NoEntries)
            lines = { QStringLiteral("NA : a"), QStringLiteral("ST : ok"), QStringLiteral("@"),
                QStringLiteral("NA : b"), QStringLiteral("ST : bad"), QStringLiteral("@"), QStringLiteral("NA : h"),
                QStringLiteral("ST : ok"), QStringLiteral("@") };
        const display::DspReply reply { 0, lines };
        format.NewData(context, &reply);
        // Called for every mode, as only the display modes add something here. A mode raised by
        // both calls would give two texts and fail the comparison.
        display::EvaluateDisplayAlarm(format, 7, QStringLiteral("Title"), alarm, processor);

        std::vector<QString> raised;
        for (const RecordingProcessor::Raised& r : processor.m_raised) {
            QStringList names(r.entries.begin(), r.entries.end());
            // A raise without entries ends at the colon, as in agent 0: with nothing after it.
            raised.push_back(r.scope + u':' + names.join(u','));
        }
        return raised;
    }

    customdisplay::CCusDspDef m_definition;
};

TEST_F(RaiseModesThroughRepliesTest, EveryModeAsOneTable)
{
    // Shown entries: a (ok), b (bad); h (ok) is hidden by the filter. The
    // entry modes test "ok"; the test modes have a second test, "bad", so a
    // meets test 1 and b test 2. An unbound alarm matches nothing.
    using S = Scene;
    struct Row {
        std::uint32_t mode;
        Scene scene;
        std::vector<QString> raised;
    };
    // With no entries, "all match" holds (3 and 6 raise) and "some do not" fails (7 and 8 are
    // silent). Unbound, mode 7 raises but names no entry, unlike the bound case, which names b.
    const Row rows[] = {
        { 0, S::HiddenEntry, { u"entry:a"_s } },
        { 0, S::Unbound, {} },
        { 0, S::NoEntries, {} },
        { 1, S::HiddenEntry, {} },
        { 1, S::Unbound, { u"agent 0:"_s } },
        { 1, S::NoEntries, { u"agent 0:"_s } },
        { 2, S::HiddenEntry, { u"agent 0:a"_s } },
        { 2, S::Unbound, {} },
        { 3, S::HiddenEntry, {} },
        { 3, S::Unbound, {} },
        { 3, S::NoEntries, { u"agent 0:"_s } },
        { 7, S::HiddenEntry, { u"agent 0:b"_s } },
        { 7, S::Unbound, { u"agent 0:"_s } },
        { 7, S::NoEntries, {} },
        { 13, S::HiddenEntry, {} },
        { 13, S::Unbound, { u"agent 0:"_s } },
        { 14, S::HiddenEntry, {} },
        { 14, S::NoEntries, { u"agent 0:"_s } },
        { 15, S::HiddenEntry, { u"agent 0:"_s } },
        { 15, S::Unbound, {} },
        { 16, S::HiddenEntry, { u"agent 0:"_s } },
        { 16, S::NoEntries, {} },
        { 4, S::HiddenEntry, {} },
        { 4, S::Unbound, { u"display:"_s } },
        { 4, S::NoEntries, { u"display:"_s } },
        { 5, S::HiddenEntry, { u"display:a"_s } },
        { 5, S::NoEntries, {} },
        { 6, S::HiddenEntry, {} },
        { 6, S::NoEntries, { u"display:"_s } },
        { 8, S::HiddenEntry, { u"display:b"_s } },
        { 8, S::NoEntries, {} },
        { 9, S::HiddenEntry, {} },
        { 9, S::NoEntries, { u"display:"_s } },
        { 10, S::HiddenEntry, {} },
        { 10, S::Unbound, { u"display:"_s } },
        { 11, S::HiddenEntry, { u"display:"_s } },
        { 11, S::Unbound, {} },
        { 12, S::HiddenEntry, { u"display:"_s } },
        { 12, S::NoEntries, {} },
    };
    for (const Row& row : rows)
        EXPECT_EQ(Raise(row.mode, row.scene), row.raised) << "mode " << row.mode << " scene " << int(row.scene);
}

} // namespace raise_modes_test
} // namespace tw::alarms
