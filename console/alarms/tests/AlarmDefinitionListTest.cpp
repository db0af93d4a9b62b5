/*
 * Checks how a list of alarm definitions is turned into numbered text lines and read back, in
 * memory and through a definition server. The first fixture works on fixed services and feeds
 * lines straight to ParseLines, SerializeAll and WriteDefinitions; the second uses Save and Load
 * and looks at the stored file. In the text a number names the field, "@L@" and "@M@" end a
 * criterion, "@X@" ends a test and "@A@" ends an alarm. Several tests lean on the reader's state
 * between these marks, so the order of the lines matters as much as their content.
 */
#include "console/alarms/AlarmDefinitionList.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/scripts/IncludeResolver.h"
#include "console/scripts/ReferenceCollector.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_definition_list_test {

using definitions::kUserArea;
using definitions::test::DefinitionServerFixture;
using definitions::test::FixedServices;

// The file name under which the server test expects the saved list in the user area.
const QString kFile = QStringLiteral("Alarm Definitions.txt");

class AlarmDefinitionListTest : public ::testing::Test {
protected:
    // Each of these members is built from the ones above it, and C++ initialises members in the
    // order of declaration, so this order must stay.
    FixedServices m_fixed;
    definitions::CIncludeFiles m_includeFiles { m_fixed.Services() };
    scripts::CIncludeResolver m_resolver { m_includeFiles };
    CAlarmDefinitionList m_list { m_fixed.Services(), m_resolver };

    CAlarmDefinition newAlarm(const QString& title)
    {
        CAlarmDefinition alarm;
        // InitNew sets a title of its own, so the wanted title has to follow it. The fixed clock
        // gives every new alarm the creation time 2024-03-05 14:03:09, which the expected lines
        // contain.
        alarm.InitNew(QStringLiteral("ann"), m_fixed.Services().Now());
        alarm.SetTitle(title);
        return alarm;
    }
    QStringList entryLines(const CAlarmDefinition& alarm)
    {
        // Clearing the list first leaves this alarm as the only one, so the first "@A@" found is
        // its own.
        m_list.RemoveAll();
        m_list.Add(alarm);
        QStringList lines;
        m_list.SerializeAll(lines);
        const qsizetype first = lines.indexOf(QStringLiteral("100 ") + alarm.GetTitle());
        const qsizetype last = lines.indexOf(QStringLiteral("@A@"));
        return first < 0 || last < 0 ? QStringList() : lines.mid(first, last - first + 2);
    }
};

TEST_F(AlarmDefinitionListTest, ANewAlarmWritesEveryField)
{
    CAlarmDefinition alarm = newAlarm(QStringLiteral("Disk"));
    alarm.GetClientScript() = { QStringLiteral("print 1;") };
    // InitNew fills in template scripts; emptying them leaves one bare numbered line for each
    // platform.
    for (int platform = 0; platform < kPlatformCount; ++platform)
        alarm.SetAgentScript(AgentPlatform(platform), {});
    const QStringList lines = entryLines(alarm);
    // The comparison is by position, so the order of the fields is fixed too, and it is not
    // numeric: 103 comes before 102. The value 2147483708 at 180 and 183 is 0x8000003C, the
    // default of both expiration and repeats.
    const QStringList head = { QStringLiteral("100 Disk"), QStringLiteral("101 Created 2024-03-05 14:03:09 by ann"),
        QStringLiteral("103 Corrective action may be required."), QStringLiteral("102 "), QStringLiteral("185 1"),
        QStringLiteral("120 0"), QStringLiteral("121 0"), QStringLiteral("122 0"), QStringLiteral("127 0"),
        QStringLiteral("123 0"), QStringLiteral("124 0"), QStringLiteral("125 0"), QStringLiteral("126 0"),
        QStringLiteral("128 0"), QStringLiteral("129 0"), QStringLiteral("140 0"), QStringLiteral("180 2147483708"),
        QStringLiteral("181 2"), QStringLiteral("160 "), QStringLiteral("161 "), QStringLiteral("164 0"),
        QStringLiteral("165 0"), QStringLiteral("182 10"), QStringLiteral("184 0"), QStringLiteral("183 2147483708"),
        QStringLiteral("170 "), QStringLiteral("190 "), QStringLiteral("200 print 1;"), QStringLiteral("254 "),
        QStringLiteral("255 "), QStringLiteral("251 "), QStringLiteral("256 "), QStringLiteral("252 "),
        QStringLiteral("253 ") };
    EXPECT_EQ(lines.mid(0, head.size()), head);
    QStringList tail;
    // Tests 1 to 49 are written even without criteria: 49 groups of three lines, 147 in all, and
    // then the three closing lines. Test 0 has no such group, as its criteria use other numbers.
    for (int test = 1; test < 50; ++test)
        tail << QStringLiteral("247 10") << QStringLiteral("#") << QStringLiteral("@X@");
    tail << QStringLiteral("#") << QStringLiteral("@A@") << QStringLiteral("#");
    EXPECT_EQ(lines.mid(head.size()), tail);
}

TEST_F(AlarmDefinitionListTest, EveryFieldRoundTrips)
{
    CAlarmDefinition alarm = newAlarm(QStringLiteral("All"));
    alarm.SetFolder(QStringLiteral("Disks"));
    alarm.GetAcl() = { QStringLiteral("+U ann") };
    alarm.GetDisplays() = { QStringLiteral("Machines") };
    alarm.SetReservedA(true);
    alarm.SetReservedB(true);
    alarm.SetSms(true);
    alarm.SetMailAllMatching(true);
    // The largest 32-bit value would be lost if the number were read as signed.
    alarm.SetExpiration(0xFFFFFFFF);
    alarm.SetRepeats(0x4000000A);
    alarm.SetLevel(1);
    alarm.SetRaiseMode(16);
    alarm.SetMailSubject(QStringLiteral("subject"));
    alarm.AddLegacyMailRule(QStringLiteral("ops"));
    // The leading blanks must survive, so a reader may not trim the text after the field number.
    alarm.GetMailText() = { QStringLiteral("  indented") };
    alarm.SetSmsAddress(QStringLiteral("+44"));
    alarm.SetSoundFile(QStringLiteral("ding.wav"));
    alarm.SetScriptSeal(kTandem, QStringLiteral("seal"));
    CCriterion c;
    c.SetEnabled(true).SetValueList(true).SetMatch(7).SetDisplayType(4).SetValueType(2);
    c.SetColumnTitle(QStringLiteral("Count")).SetValue(QStringLiteral("1;2"));
    alarm.AddCriterion(0, c);
    // SetExactTitle changes c itself, so the criterion added to test 49 below has an inexact title
    // as well.
    alarm.AddCriterion(0, c.SetExactTitle(false));
    alarm.AddCriterion(49, c.SetValue(QStringLiteral("last")));
    alarm.SetTestFlags(49, 20);
    QStringList lines;
    m_list.Add(alarm);
    m_list.SerializeAll(lines);
    CAlarmDefinitionList read(m_fixed.Services(), m_resolver);
    read.ParseLines(nullptr, lines);
    ASSERT_EQ(read.GetCount(), 1);
    QStringList again;
    read.SerializeAll(again);
    // Equal lines cover the written fields at once, but a field missing from the writer would go
    // unnoticed here. The getters below check chosen values for that reason.
    EXPECT_EQ(again, lines);
    const CAlarmDefinition& back = read.GetAt(0);
    EXPECT_EQ(back.GetExpiration(), 0xFFFFFFFFu);
    EXPECT_EQ(back.GetRepeats(), 0x4000000Au);
    EXPECT_TRUE(back.GetReservedA() && back.GetReservedB());
    EXPECT_EQ(back.GetCriteriaCount(0), 2);
    EXPECT_FALSE(back.GetCriterion(0, 1).IsExactTitle());
    EXPECT_EQ(back.GetCriterion(49, 0).GetValue(), QStringLiteral("last"));
    EXPECT_EQ(back.GetTestFlags(49), 20u);
    EXPECT_EQ(back.GetMailText(), QStringList { QStringLiteral("  indented") });
    EXPECT_EQ(back.GetAgentScript(kUNIX), alarm.GetAgentScript(kUNIX));
}

TEST_F(AlarmDefinitionListTest, ReadingDropsWhatItCannotUse)
{
    // "@A@" stores an alarm only if it has a title, so the empty title and the lone comment are
    // dropped, and the last alarm never reaches its "@A@". That leaves A, B and C.
    m_list.ParseLines(nullptr,
        { QStringLiteral("100 A"), QStringLiteral("180 4294967295"), QStringLiteral("160 someone"),
            QStringLiteral("160 "), QStringLiteral("nonsense"), QStringLiteral("#"), QStringLiteral("225 T1"),
            QStringLiteral("@L@"), QStringLiteral("225 T2"), QStringLiteral("@L@"), QStringLiteral("245 M"),
            QStringLiteral("@M@"), QStringLiteral("@X@"), QStringLiteral("@A@"), QStringLiteral("100 "),
            QStringLiteral("@A@"), QStringLiteral("101 no title"), QStringLiteral("@A@"), QStringLiteral("100 B"),
            QStringLiteral("225 carried"), QStringLiteral("@A@"), QStringLiteral("100 C"), QStringLiteral("@L@"),
            QStringLiteral("@A@"), QStringLiteral("100 unterminated") });
    ASSERT_EQ(m_list.GetCount(), 3);
    const CAlarmDefinition& a = m_list.GetAt(0);
    EXPECT_EQ(a.GetExpiration(), 0xFFFFFFFFu);
    // A bare recipient becomes a full rule: enabled, all seven days, 0000 to 2359, both options
    // off. The empty recipient adds none.
    EXPECT_EQ(a.GetMailRules(), QStringList { QStringLiteral("1 1111111 0000 2359 00 someone") });
    EXPECT_EQ(a.GetCriteriaCount(0), 2);
    EXPECT_EQ(a.GetCriteriaCount(1), 1);
    EXPECT_EQ(a.GetCriterion(1, 0).GetColumnTitle(), QStringLiteral("M"));
    // The test-1 criterion is not reset at "@A@": its title carries on.
    EXPECT_EQ(m_list.GetAt(2).GetTitle(), QStringLiteral("C"));
    EXPECT_EQ(m_list.GetAt(2).GetCriteriaCount(0), 1);
    EXPECT_EQ(m_list.GetAt(2).GetCriterion(0, 0).GetColumnTitle(), QStringLiteral("carried"));
    EXPECT_FALSE(m_list.Exists(QStringLiteral("unterminated")));
    // Titles are compared with regard to case, so "a" does not find "A".
    EXPECT_FALSE(m_list.Exists(QStringLiteral("a")));
}

TEST_F(AlarmDefinitionListTest, CriteriaPastTestFiftyAreDropped)
{
    QStringList lines { QStringLiteral("100 A") };
    // Reading starts its "@X@" groups at test 1, so 49 marks move it on to index 50, one past the
    // last test. The flags and the criterion that follow belong nowhere and must not land in test
    // 49.
    for (int test = 1; test < 50; ++test)
        lines << QStringLiteral("@X@");
    lines << QStringLiteral("247 4") << QStringLiteral("245 late") << QStringLiteral("@M@") << QStringLiteral("@A@");
    m_list.ParseLines(nullptr, lines);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0).GetTestCount(), 0);
    EXPECT_EQ(m_list.GetAt(0).GetTestFlags(49), 0u);
}

TEST_F(AlarmDefinitionListTest, WritingNoTitleGivesHeaderAndTrailerOnly)
{
    m_list.Add(newAlarm(QStringLiteral("A")));
    QStringList lines;
    // No alarm in the list is called "none", so no entry is written, yet the lines around the
    // entries still are.
    m_list.WriteDefinitions({ QStringLiteral("none") }, lines, QString());
    EXPECT_EQ(lines.indexOf(QStringLiteral("@A@")), -1);
    EXPECT_FALSE(lines.isEmpty());
}

TEST_F(AlarmDefinitionListTest, IncludesAndReferences)
{
    CAlarmDefinition alarm = newAlarm(QStringLiteral("A"));
    alarm.GetClientScript() = { QStringLiteral("#include Missing") };
    alarm.SetAgentScript(kVMS, { QStringLiteral("#include Other") });
    scripts::CReferenceCollector collector;
    alarm.CollectReferences(collector);
    // The client script is searched before the agent scripts, which gives this order.
    EXPECT_EQ(collector.GetIncludes(), (QStringList { QStringLiteral("Missing"), QStringLiteral("Other") }));
    m_list.Add(alarm);
    EXPECT_FALSE(m_list.CheckAll(scripts::CIncludeResolver::kOwnFiles));
    // One unresolved include is enough to fail the check, so both scripts are emptied before it
    // can pass.
    m_list.GetAt(0).GetClientScript().clear();
    m_list.GetAt(0).SetAgentScript(kVMS, {});
    EXPECT_TRUE(m_list.CheckAll(scripts::CIncludeResolver::kOwnFiles));
}

class AlarmDefinitionServerTest : public DefinitionServerFixture {
protected:
    // m_services comes from the base fixture, which is constructed before these members.
    definitions::CIncludeFiles m_includeFiles { m_services };
    scripts::CIncludeResolver m_resolver { m_includeFiles };
};

TEST_F(AlarmDefinitionServerTest, RoundTripsThroughTheServerAndAFailedReadChangesNothing)
{
    CAlarmDefinitionList list(m_services, m_resolver);
    CAlarmDefinition alarm;
    alarm.InitNew(QStringLiteral("ann"), m_services.Now());
    // The umlauts, the dash and the check mark would show any loss of encoding on the way to the
    // server and back.
    alarm.SetTitle(QString::fromUtf8("Plattenplatz – Ärger ✓"));
    CCriterion c;
    c.SetEnabled(true).SetColumnTitle(QString::fromUtf8("Größe")).SetValue(QString::fromUtf8("voll"));
    alarm.AddCriterion(2, c);
    list.Add(alarm);
    QString error;
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray saved = ReadAreaFile(kUserArea, kFile);
    ASSERT_FALSE(saved.isEmpty());

    CAlarmDefinitionList read(m_services, m_resolver);
    ASSERT_TRUE(read.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0).GetTitle(), alarm.GetTitle());
    EXPECT_EQ(read.GetAt(0).GetCriterion(2, 0).GetColumnTitle(), QString::fromUtf8("Größe"));
    EXPECT_EQ(read.GetAt(0).GetClientScript(), alarm.GetClientScript());
    ASSERT_TRUE(read.Save(error));
    // Saving what was just loaded must give the same bytes, so a load and save cycle leaves the
    // file unchanged.
    EXPECT_EQ(ReadAreaFile(kUserArea, kFile), saved);

    // With the server stopped, Load fails and the alarm read earlier must still be there. Load may
    // therefore not empty the list before it has the new content.
    m_bed.Server().Stop();
    EXPECT_FALSE(read.Load(nullptr, error));
    EXPECT_EQ(read.GetCount(), 1);
}

} // namespace alarm_definition_list_test
} // namespace tw::alarms
