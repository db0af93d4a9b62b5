/*
 * Checks a single alarm definition: its defaults and texts, its copies, its window reference and,
 * above all, how its tests are evaluated against an entry. The evaluation tests set flags and
 * criteria, tie the criteria to columns with BindColumns and then pass rows of cells to Evaluate,
 * which returns whether a test is met and leaves a trace of the decision. EvaluateTests instead
 * adds to a counter for each test, and SelectMatchingTests turns such counters into text. Binding
 * comes before evaluation throughout, since a criterion names its column by title while an entry
 * only has cells.
 */
#include "console/alarms/AlarmDefinition.h"

#include "console/alarms/tests/EntryRows.h"
#include "console/core/tests/RecordedBoxes.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_definition_test {

using test::MakeEntry;

// "Old Status" contains "Status", so a criterion with an inexact title applies to two columns
// here.
const QStringList kColumns = { QStringLiteral("Server"), QStringLiteral("Status"), QStringLiteral("Old Status") };

// The default type 1 is the display type that the tests pass to BindColumns. A criterion of
// another type stays unbound and takes no part in the evaluation.
CCriterion criterion(const QString& title, const QString& value, std::uint32_t type = 1)
{
    CCriterion c;
    c.SetEnabled(true).SetDisplayType(type).SetColumnTitle(title).SetValue(value);
    return c;
}

TEST(AlarmDefinitionTest, ConstructedAndNew)
{
    CAlarmDefinition alarm;
    // A constructed alarm has no flags and no scripts; InitNew below gives all tests the flags 10
    // and fills in the script templates.
    EXPECT_EQ(alarm.GetTestFlags(0), 0u);
    EXPECT_TRUE(alarm.GetClientScript().isEmpty());
    // The top bit is a switch and the rest is a number of minutes: 0x8000003C is 0x80000000 + 60.
    EXPECT_EQ(alarm.GetExpiration(), 0x8000003Cu);
    EXPECT_EQ(alarm.GetRepeats(), 0x8000003Cu);
    EXPECT_TRUE(alarm.GetAutoCancel());
    EXPECT_EQ(alarm.GetLevelName(), QStringLiteral("Error"));

    alarm.InitNew(QStringLiteral("ann"), QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)));
    EXPECT_EQ(alarm.GetTitle(), QStringLiteral("<New Alarm>"));
    EXPECT_EQ(alarm.GetComment(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
    EXPECT_EQ(alarm.GetDescription(), QStringList { QStringLiteral("Corrective action may be required.") });
    for (int test = 0; test < CAlarmDefinition::kTestCount; ++test)
        EXPECT_EQ(alarm.GetTestFlags(test), 10u);
    // These sizes are line counts of the built-in templates, so adding or removing a template line
    // means changing the number here too.
    EXPECT_EQ(alarm.GetClientScript().size(), 190);
    const qsizetype sizes[] = { 13, 13, 15, 15, 19, 17 };
    // Runs parallel to sizes: the entry at one index belongs to the size at the same index.
    const AgentPlatform platforms[] = { kAS400, kMVS, kWindows, kTandem, kUNIX, kVMS };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(alarm.GetAgentScript(platforms[i]).size(), sizes[i]) << i;
    EXPECT_EQ(alarm.GetAgentScript(kUNIX).mid(0, 2),
        (QStringList { QStringLiteral("#!/bin/ksh -ph"), QStringLiteral("#{{SHELL_LINUX #!/bin/sh") }));
    EXPECT_EQ(alarm.GetAgentScript(kVMS).first(), QStringLiteral("$ set noverify"));
    EXPECT_TRUE(alarm.GetAgentScript(kMVS)[1].contains(u"MVS program (CL)."));
    EXPECT_TRUE(alarm.GetAgentScript(kAS400)[1].contains(u"AS/400 program (CL)."));
    EXPECT_TRUE(alarm.GetClientScript().contains(QStringLiteral("    use Quenra;")));
}

TEST(AlarmDefinitionTest, TextsOfLevelsAndRaiseModes)
{
    CAlarmDefinition alarm;
    alarm.SetLevel(3);
    EXPECT_EQ(alarm.GetLevelName(), QStringLiteral("Unknown"));
    // Levels on either side of the known range give a name instead of failing.
    alarm.SetLevel(-1);
    EXPECT_EQ(alarm.GetLevelName(), QStringLiteral("Unknown"));
    EXPECT_TRUE(CAlarmDefinition::GetRaiseModeText(17).isEmpty());
    EXPECT_EQ(CAlarmDefinition::GetRaiseModeText(7),
        QStringLiteral("once per agent if one or more of the entries on the server do NOT match the criteria."));
    std::vector<std::uint32_t> modes;
    QStringList names;
    CAlarmDefinition::GetRaiseModeTexts(modes, names);
    ASSERT_EQ(modes.size(), 17u);
    // The position in the list is not the mode: index 4 holds mode 7. A caller has to translate
    // through modes.
    EXPECT_EQ(modes[4], 7u);
    EXPECT_EQ(names[4], QStringLiteral("Once per agent - if ANY entries do NOT match"));
}

TEST(AlarmDefinitionTest, CopiesAreIndependentAndTestsCount)
{
    CAlarmDefinition alarm;
    alarm.AddCriterion(3, criterion(QStringLiteral("A"), QStringLiteral("1")));
    alarm.AddCriterion(3, criterion(QStringLiteral("B"), QStringLiteral("2")));
    alarm.AddCriterion(7, criterion(QStringLiteral("C"), QStringLiteral("3")));
    // Only tests that have criteria are counted: 3 and 7, so two, although three criteria were
    // added.
    EXPECT_EQ(alarm.GetTestCount(), 2);
    CAlarmDefinition copy;
    copy.Copy(alarm);
    copy.RemoveCriterion(3, 0);
    EXPECT_EQ(alarm.GetCriteriaCount(3), 2);
    EXPECT_EQ(copy.GetCriteriaCount(3), 1);
    // Removing index 0 moves "B" down into its place, while the original alarm keeps both
    // criteria.
    EXPECT_EQ(copy.GetCriterion(3, 0).GetColumnTitle(), QStringLiteral("B"));
    copy.RemoveCriterion(7, 0);
    EXPECT_EQ(copy.GetTestCount(), 1);
}

TEST(AlarmDefinitionTest, TheWindowIsAGuardedReference)
{
    CAlarmDefinition alarm;
    auto frame = std::make_unique<QObject>();
    alarm.SetWindow(frame.get());
    CAlarmDefinition copy = alarm;
    EXPECT_EQ(copy.GetWindow(), frame.get());
    // The alarm does not own the window. Once the window is destroyed, the original and the copy
    // must both give null rather than a dangling pointer.
    frame.reset();
    EXPECT_EQ(alarm.GetWindow(), nullptr);
    EXPECT_EQ(copy.GetWindow(), nullptr);
}

TEST(AlarmDefinitionTest, CheckDisplay)
{
    CAlarmDefinition alarm;
    tw::test::RecordedBoxes boxes;
    // With no displays registered, any display is accepted. Once the list has an entry, the name
    // must match it exactly, so "services" does not pass for "Services".
    EXPECT_TRUE(alarm.CheckDisplay(&boxes, QStringLiteral("x")));
    alarm.GetDisplays().append(QStringLiteral("Services"));
    // Without a parent for the message the answer is the same, but no box is shown.
    EXPECT_FALSE(alarm.CheckDisplay(nullptr, QStringLiteral("services")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(alarm.CheckDisplay(&boxes, QStringLiteral("services")));
    EXPECT_EQ(boxes.boxes(),
        QStringList { QStringLiteral("error:Error|The selected alarm cannot be applied to this display -\n"
                                     "the display is not registered in the alarm definition.") });
}

// One test with the flags and criteria on Status and Old Status.
struct EvaluationRow {
    const char* name;
    std::uint32_t flags;
    std::vector<CCriterion> criteria;
    test::CellTexts cells;
    bool met;
    // A null pointer marks a test that reaches no decision; its trace must then start with
    // "Criteria unknown".
    const char* decision;
};

TEST(AlarmEvaluationTest, TestTable)
{
    const CCriterion ok = criterion(QStringLiteral("Status"), QStringLiteral("OK"));
    const CCriterion up = criterion(QStringLiteral("Server"), QStringLiteral("up"));
    const CCriterion missing = criterion(QStringLiteral("Missing"), QStringLiteral("x"));
    CCriterion contains = criterion(QStringLiteral("status"), QStringLiteral("ok"));
    contains.SetExactTitle(false);
    const CCriterion otherType = criterion(QStringLiteral("Status"), QStringLiteral("ok"), 0);
    // The flags combine 2 for do, 4 for do not, 8 for all and 16 for any, so 10 is do and all, 20
    // is do not and any. A missing column or cell counts as no match. With no bound criterion,
    // "all" holds and "any" does not. An inexact title must match in both status columns under
    // "all", which is why "ok" and "bad" stay undecided.
    const EvaluationRow rows[] = {
        { "all match", 10, { ok, up }, { "up", "ok", "" }, true, "All criteria match" },
        { "one of two: undecided", 10, { ok, up }, { "down", "ok", "" }, false, nullptr },
        { "any: first match decides", 18, { ok, up }, { "up", "ok", "" }, true, "Any criteria match" },
        { "do not, any: no column", 20, { missing }, { "up", "ok", "" }, true, "Any criteria fails" },
        { "do not, all: beyond the cells", 12, { ok }, { "up" }, true, "All criteria fail" },
        { "no bound criterion, 10", 10, { otherType }, { "up", "ok", "" }, true, "All criteria match" },
        { "no bound criterion, 12", 12, { otherType }, { "up", "ok", "" }, true, "All criteria fail" },
        { "no bound criterion, 18", 18, { otherType }, { "up", "ok", "" }, false, nullptr },
        { "no bound criterion, 20", 20, { otherType }, { "up", "ok", "" }, false, nullptr },
        { "any without do", 16, { ok }, { "up", "ok", "" }, false, nullptr },
        { "all with both", 14, { ok }, { "up", "ok", "" }, true, "All criteria match" },
        { "contains in two columns, all", 10, { contains }, { "x", "ok", "bad" }, false, nullptr },
        { "contains in two columns, both", 10, { contains }, { "x", "ok", "OK" }, true, "All criteria match" },
    };
    for (const EvaluationRow& row : rows) {
        CAlarmDefinition alarm;
        alarm.SetTestFlags(0, row.flags);
        for (const CCriterion& c : row.criteria)
            alarm.AddCriterion(0, c);
        alarm.BindColumns(1, kColumns);
        EXPECT_EQ(alarm.Evaluate(MakeEntry(row.cells)), row.met) << row.name;
        // first() may not be called on an empty list, so this check has to stop the test.
        ASSERT_FALSE(alarm.GetEvaluationTrace().isEmpty()) << row.name;
        if (row.decision)
            EXPECT_EQ(alarm.GetEvaluationTrace().first(), QLatin1StringView(row.decision)) << row.name;
        else
            EXPECT_TRUE(alarm.GetEvaluationTrace().first().startsWith(u"Criteria unknown")) << row.name;
    }
}

TEST(AlarmEvaluationTest, TraceOfAnUndecidedTest)
{
    CAlarmDefinition alarm;
    alarm.SetTestFlags(0, 10);
    alarm.AddCriterion(0, criterion(QStringLiteral("Status"), QStringLiteral("OK")));
    alarm.AddCriterion(0, criterion(QStringLiteral("Server"), QStringLiteral("up")));
    alarm.BindColumns(1, kColumns);
    EXPECT_FALSE(alarm.Evaluate(MakeEntry({ "down", "ok", "" })));
    // One criterion matches and one does not, so neither "all match" nor its opposite is reached.
    // The quoted value is the criterion's, in lower case, not the cell's: Server shows "up"
    // although the entry holds "down".
    const QStringList expected = { QStringLiteral("Criteria unknown (report to QUENRA)"),
        QStringLiteral("bCondition ....: 0"), QStringLiteral("bMatchDo ......: 1"),
        QStringLiteral("bMatchDoNot ...: 0"), QStringLiteral("bMatchAny .....: 0"),
        QStringLiteral("bMatchAll .....: 1"), QStringLiteral("nMatch ........: 1"),
        QStringLiteral("nNoMatch ......: 1"), QStringLiteral("2/2 Criteria Evaluated"), QString(),
        QStringLiteral("Match [1] Column title: \"Status\", value: \"ok\""),
        QStringLiteral("Match [0] Column title: \"Server\", value: \"up\"") };
    EXPECT_EQ(alarm.GetEvaluationTrace(), expected);
}

TEST(AlarmEvaluationTest, EvaluateStopsAtTheFirstMetTest)
{
    CAlarmDefinition alarm;
    alarm.SetTestFlags(0, 10);
    alarm.SetTestFlags(4, 10);
    alarm.AddCriterion(0, criterion(QStringLiteral("Status"), QStringLiteral("bad")));
    alarm.AddCriterion(4, criterion(QStringLiteral("Status"), QStringLiteral("ok")));
    alarm.BindColumns(1, kColumns);
    EXPECT_TRUE(alarm.Evaluate(MakeEntry({ "up", "ok", "" })));
    // The trace starts with the test that decided, not with test 0, which failed before it.
    EXPECT_EQ(alarm.GetEvaluationTrace().first(), QStringLiteral("All criteria match"));
    EXPECT_FALSE(alarm.Evaluate(MakeEntry({ "up", "unknown", "" })));
}

TEST(AlarmEvaluationTest, CountersAccumulateAndSelectTheDecidingTests)
{
    CAlarmDefinition alarm;
    alarm.SetTestFlags(0, 10);
    alarm.SetTestFlags(1, 10);
    alarm.AddCriterion(0, criterion(QStringLiteral("Status"), QStringLiteral("bad")));
    alarm.AddCriterion(1, criterion(QStringLiteral("Status"), QStringLiteral("ok")));
    alarm.BindColumns(1, kColumns);
    // The vector is deliberately shorter than the 50 tests. EvaluateTests must enlarge it and keep
    // what is there, so the 4 at index 9 is still expected afterwards.
    std::vector<std::uint32_t> counters(10, 0);
    counters[9] = 4;
    alarm.EvaluateTests(MakeEntry({ "up", "ok", "" }), counters);
    alarm.EvaluateTests(MakeEntry({ "up", "OK", "" }), counters);
    ASSERT_EQ(counters.size(), 50u);
    EXPECT_EQ(counters[0], 0u);
    // Both entries match test 1, as case does not matter, and the second call adds to the first: 1
    // + 1.
    EXPECT_EQ(counters[1], 2u);
    EXPECT_EQ(counters[9], 4u);
    EXPECT_TRUE(alarm.GetEvaluationTrace().isEmpty());

    QStringList text;
    QStringList tabs;
    alarm.SetRaiseMode(5);
    // The counters say that test 0 matched nothing and test 1 matched twice. Mode 5 lists no
    // tests, mode 11 those with a count and mode 9 those without. Test numbers are printed from 1,
    // so index 1 appears as 2.
    alarm.SelectMatchingTests({ 0, 2 }, text, tabs);
    EXPECT_TRUE(text.isEmpty());
    alarm.SetRaiseMode(11);
    alarm.SelectMatchingTests({ 0, 2 }, text, tabs);
    EXPECT_EQ(text,
        (QStringList { QStringLiteral("---"), QStringLiteral("Test # ....: 2"), QStringLiteral("  Status ..: ok") }));
    EXPECT_EQ(
        tabs, (QStringList { QStringLiteral("---"), QStringLiteral("Test #\t2"), QStringLiteral("  Status\tok") }));
    alarm.SetRaiseMode(9);
    alarm.SelectMatchingTests({ 0, 2 }, text, tabs);
    // The output is appended: three lines from mode 11 plus three from mode 9.
    EXPECT_EQ(text.size(), 6);
    EXPECT_EQ(text[4], QStringLiteral("Test # ....: 1"));
}

TEST(AlarmEvaluationTest, DateCriteriaUseTheBindingsClock)
{
    class Fixed final : public Clock {
    public:
        QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 0, 0)); }
    } clock;
    CAlarmDefinition alarm;
    alarm.SetTestFlags(0, 10);
    CCriterion old = criterion(QStringLiteral("Status"), QStringLiteral("3600"));
    // The value is in seconds. At 14:00:00 the entry of 11:59:59 is 7201 seconds old, more than
    // 3600, while that of 13:30:00 is only 1800 seconds old.
    alarm.AddCriterion(0, old.SetValueType(kValueDate).SetMatch(kMatchBeforeByMore));
    alarm.BindColumns(1, kColumns, clock);
    EXPECT_TRUE(alarm.Evaluate(MakeEntry({ "x", "2024-03-05 11:59:59", "" })));
    EXPECT_FALSE(alarm.Evaluate(MakeEntry({ "x", "2024-03-05 13:30:00", "" })));
}

} // namespace alarm_definition_test
} // namespace tw::alarms
