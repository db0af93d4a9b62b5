/*
 * Checks the description that an alarm builds of itself as a list of lines, each led by a mark
 * such as "{H2}" for a heading, "{TX}" for text, "{CO}" for fixed layout or "{TB}" for a table
 * row. The tests fill in the fixture's alarm, call describe() and compare either single lines or a
 * block cut out by section(). A fixed clock keeps the report time in the second line constant.
 * Because blocks are compared whole, an added, missing or moved line fails the test as well.
 */
#include "console/alarms/AlarmDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::alarms {
namespace alarm_description_test {

using namespace Qt::StringLiterals;

// Gives the report the constant time "05-Mar-2024 14:03"; with the real clock the expected line
// would differ from run to run.
class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)); }
};

QStringList describe(const CAlarmDefinition& alarm)
{
    QStringList lines;
    const int count = alarm.BuildHtmlDescription(lines);
    // The returned number must equal the lines produced. This is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_EQ(count, lines.size());
    return lines;
}

// The lines from the one that equals `first` up to, not including, the next
// one starting with `end`.
QStringList section(const QStringList& lines, const QString& first, const QString& end)
{
    const qsizetype from = lines.indexOf(first);
    if (from < 0)
        return {};
    // The search for the end starts one line further on, because `first` may itself begin with
    // `end`: the E-Mail block starts with "{H2}" and also ends at the next "{H2}". If no end is
    // found, the block runs to the last line.
    qsizetype to = from + 1;
    while (to < lines.size() && !lines[to].startsWith(end))
        ++to;
    return lines.mid(from, to - from);
}

// Display type 2 is printed as "Custom", and a title is exact unless set otherwise, hence the
// "(Exact)" in the expected rows.
CCriterion criterion(const QString& title, const QString& value)
{
    CCriterion c;
    c.SetEnabled(true).SetDisplayType(2).SetColumnTitle(title).SetValue(value).SetMatch(kMatchContains);
    return c;
}

class AlarmDescriptionTest : public ::testing::Test {
protected:
    // The clock is declared before the alarm and so outlives it.
    AlarmDescriptionTest() { m_alarm.SetClock(m_clock); }

    FixedClock m_clock;
    CAlarmDefinition m_alarm;
};

TEST_F(AlarmDescriptionTest, ANewAlarmHasNoTestsAndItsTitleEscaped)
{
    m_alarm.InitNew(u"ops"_s, m_clock.now());
    const QStringList lines = describe(m_alarm);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], u"{H1}&lt;New Alarm&gt;"_s);
    EXPECT_EQ(lines[1],
        u"{TX}This is a description of the Tarnwell alarm &lt;New Alarm&gt;, report created 05-Mar-2024 14:03."_s);
    const qsizetype criteria = lines.indexOf(u"{H2}Criteria"_s);
    ASSERT_GE(criteria, 0);
    // Without criteria the heading is followed at once by the next one. value() gives an empty
    // string past the end, where an index would not be allowed.
    EXPECT_EQ(lines.value(criteria + 1), u"{H2}Actions"_s);
    // An empty folder still gets its line, whereas no ACL line appears while the ACL is empty.
    EXPECT_EQ(section(lines, u"{H2}General"_s, u"{H2}Criteria"_s),
        (QStringList { u"{H2}General"_s, u"{CO}Level ........: Error"_s, u"{CO}Auto-cancel ..: Yes"_s,
            u"{CO}Folder .......: "_s, u"{H3}Description"_s, u"{TX}Corrective action may be required.<br>"_s,
            u"{H3}Comment"_s, u"{TX}Created 2024-03-05 14:03:09 by ops<br>"_s }));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(u"Raise the alarm"_s));
}

TEST_F(AlarmDescriptionTest, EveryValueIsEscapedOnceAndOnlyTheOwnTagsAreMarkup)
{
    m_alarm.SetTitle(u"<b>x</b>"_s);
    m_alarm.SetFolder(u"A & B"_s);
    m_alarm.SetAcl({ u"U:<all>"_s });
    // Text that already looks escaped must be escaped again, so "&lt;" becomes "&amp;lt;" and the
    // reader sees exactly what was entered.
    m_alarm.SetDescription({ u"&lt;kept&gt;"_s });
    m_alarm.SetComment({ u"\"quoted\""_s });
    m_alarm.AddCriterion(0, criterion(u"<col>"_s, u"a&b"_s));
    m_alarm.SetSmsAddress(u"<555>"_s);
    m_alarm.SetSms(true);
    m_alarm.SetPlaySound(true);
    m_alarm.SetSoundFile(u"/s/<a>.wav"_s);
    m_alarm.SetMailSubject(u"<Disk>"_s);
    m_alarm.SetMailText({ u"a < b"_s });
    m_alarm.GetMailRules().append(u"1 1111111 0000 2359 00 <ops>"_s);
    m_alarm.SetDisplays({ u"<Disk> & <CPU>"_s });
    m_alarm.SetClientScript({ u"if ($a < $b) {"_s });
    m_alarm.SetAgentScript(kUNIX, { u"test \"$x\" > /dev/null"_s });
    const QStringList lines = describe(m_alarm);
    const auto has = [&lines](const QString& line) { return lines.contains(line); };
    EXPECT_EQ(lines[0], u"{H1}&lt;b&gt;x&lt;/b&gt;"_s);
    EXPECT_TRUE(lines[1].contains(u"alarm &lt;b&gt;x&lt;/b&gt;, report"_s)) << lines[1].toStdString();
    EXPECT_TRUE(has(u"{CO}Folder .......: A &amp; B"_s));
    EXPECT_TRUE(has(u"{CO}ACL ..........: U:&lt;all&gt;"_s));
    EXPECT_TRUE(has(u"{TX}&amp;lt;kept&amp;gt;<br>"_s));
    EXPECT_TRUE(has(u"{TX}&quot;quoted&quot;<br>"_s));
    EXPECT_TRUE(has(u"{TB}Yes\tCustom\t&lt;col&gt; (Exact)\tText\tContains\ta&amp;b"_s));
    EXPECT_TRUE(has(u"{HT}<li>Play sound file /s/&lt;a&gt;.wav</li>"_s));
    EXPECT_TRUE(has(u"{HT}<li>SMS via GSM phone to &lt;555&gt;</li>"_s));
    EXPECT_TRUE(has(u"{TX}Subject = &lt;Disk&gt;"_s));
    EXPECT_TRUE(has(u"{TX}a &lt; b"_s));
    // The rule "1 1111111 0000 2359 00 <ops>" gives eight crosses, one for enabled and seven for
    // the days, then the two times, two options that are off and the address.
    EXPECT_TRUE(has(u"{TB}[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t00:00\t23:59\t[_]\t[_]\t&lt;ops&gt;"_s));
    EXPECT_TRUE(has(u"{TX}<li>&lt;Disk&gt; &amp; &lt;CPU&gt;</li>"_s));
    EXPECT_TRUE(has(u"{CO}if ($a &lt; $b) {"_s));
    EXPECT_TRUE(has(u"{CO}test &quot;$x&quot; &gt; /dev/null"_s));
}

TEST_F(AlarmDescriptionTest, ATabInAValueStaysInsideItsTableCell)
{
    // Tabs separate the cells of a table row, so a raw tab inside a value would shift the columns
    // after it. It has to be written as "&#9;".
    m_alarm.AddCriterion(0, criterion(u"Disk\tName"_s, u"a\tb"_s));
    m_alarm.GetMailRules().append(u"1 1111111 0000 2359 00 ops\tteam"_s);
    const QStringList lines = describe(m_alarm);
    const auto row = std::find_if(
        lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u"{TB}Yes\tCustom"_s); });
    ASSERT_NE(row, lines.end());
    // mid(4) drops the four characters of "{TB}". Exactly six cells must remain after the split.
    EXPECT_EQ(row->mid(4).split(u'\t'),
        (QStringList { u"Yes"_s, u"Custom"_s, u"Disk&#9;Name (Exact)"_s, u"Text"_s, u"Contains"_s, u"a&#9;b"_s }));
    EXPECT_TRUE(lines.contains(u"{TB}[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t00:00\t23:59\t[_]\t[_]\tops&#9;team"_s));
}

TEST_F(AlarmDescriptionTest, TestsWithTheirMatchOptionsAndRaiseMode)
{
    // Tests are numbered from 1 in the text, so index 2 becomes "Test 3" and index 4 "Test 5". The
    // ones between have no criteria and are left out.
    m_alarm.AddCriterion(2, criterion(u"Disk"_s, u"C:"_s));
    m_alarm.SetTestFlags(2, kTestDoNot | kTestAny);
    // A disabled criterion is still listed, with "No" in the first column.
    m_alarm.AddCriterion(4, criterion(u"Free"_s, u"10"_s).SetEnabled(false));
    m_alarm.SetTestFlags(4, kTestDo | kTestAll);
    m_alarm.SetRaiseMode(7);
    const QStringList lines = describe(m_alarm);
    const QString raise = u"{TX}Raise the alarm: <b>Once per agent - if ANY entries do NOT match</b>. An alarm is "
                          u"raised once per agent if one or more of the entries on the server do NOT match the "
                          u"criteria."_s;
    EXPECT_EQ(section(lines, u"{H2}Criteria"_s, u"{H2}Actions"_s),
        (QStringList { u"{H2}Criteria"_s, u"{H3}Test 3"_s,
            u"{TX}Match entries which <b>Do not</b> match <b>Any</b> of the criteria below."_s,
            u"{TB}Enable\tDisplay Type\tColumn Title\tType\tMatch\tValue"_s,
            u"{TB}Yes\tCustom\tDisk (Exact)\tText\tContains\tC:"_s, raise, u"{H3}Test 5"_s,
            u"{TX}Match entries which <b>Do</b> match <b>All</b> of the criteria below."_s,
            u"{TB}Enable\tDisplay Type\tColumn Title\tType\tMatch\tValue"_s,
            u"{TB}No\tCustom\tFree (Exact)\tText\tContains\t10"_s, raise }));
    // An unknown mode has no explanatory text, so the sentence stops after "raised " and its
    // trailing blank.
    m_alarm.SetRaiseMode(99);
    EXPECT_TRUE(describe(m_alarm).contains(u"{TX}Raise the alarm: <b>Unknown</b>. An alarm is raised "_s));
}

TEST_F(AlarmDescriptionTest, ActionsExpirationAndRepeats)
{
    struct Row {
        std::uint32_t expiration;
        std::uint32_t repeats;
        const char* expires;
        const char* repeat;
    };
    // The top bit of the expiration switches it on: 0x8000005A expires after 90 minutes, while
    // 0x3C without the bit never does, whatever its number. For repeats, 0x8000000A means at most
    // once in 10 minutes, a plain 0x0A repeats at each refresh, and with both top bits set the
    // alarm runs only once, so the 30 in 0xC000001E is not shown.
    const Row rows[] = {
        { 0x8000005A, 0xC000001E, "{TX}Error automatically expires after 90 minutes.",
            "{TX}Alarm never repeats, runs once only." },
        { 0x0000003C, 0x8000000A, "{TX}The error never expires.",
            "{TX}Alarm repeats not more than once every 10 minutes." },
        { 0x80000000, 0x0000000A, "{TX}Error automatically expires after 0 minutes.",
            "{TX}Alarm repeats every time the display is refreshed." },
    };
    for (const Row& row : rows) {
        m_alarm.SetExpiration(row.expiration);
        m_alarm.SetRepeats(row.repeats);
        const QStringList lines = describe(m_alarm);
        EXPECT_TRUE(lines.contains(QLatin1StringView(row.expires))) << row.expiration;
        EXPECT_TRUE(lines.contains(QLatin1StringView(row.repeat))) << row.repeats;
    }

    // SMTP mail on its own leaves both lists empty; its item is expected only further down, when
    // the other actions are on as well.
    m_alarm.SetSmtpMail(true);
    const QStringList none = describe(m_alarm);
    EXPECT_EQ(section(none, u"{H2}Actions"_s, u"{H3}"_s),
        (QStringList { u"{H2}Actions"_s, u"{TX}User Interface"_s, u"{HT}<ul>"_s, u"{HT}</ul>"_s, u"{TX}Agent"_s,
            u"{HT}<ul>"_s, u"{HT}</ul>"_s }));

    // These setters add to the SMTP setting made above. The items follow a fixed order rather than
    // the order of the calls, so SMTP, though set first, comes after the script.
    for (auto set : { &CAlarmDefinition::SetArchive, &CAlarmDefinition::SetEventLog, &CAlarmDefinition::SetLogfile,
             &CAlarmDefinition::SetRestoreUserInterface, &CAlarmDefinition::SetRunClientScript,
             &CAlarmDefinition::SetMapiMail, &CAlarmDefinition::SetRunAgentScript })
        (m_alarm.*set)(true);
    EXPECT_EQ(section(describe(m_alarm), u"{H2}Actions"_s, u"{H3}"_s),
        (QStringList { u"{H2}Actions"_s, u"{TX}User Interface"_s, u"{HT}<ul>"_s, u"{HT}<li>Add entry to archive</li>"_s,
            u"{HT}<li>Add entry to event log</li>"_s, u"{HT}<li>Add entry to logfile</li>"_s,
            u"{HT}<li>Restore user interface</li>"_s, u"{HT}<li>Run script</li>"_s, u"{HT}<li>E-mail (SMTP)</li>"_s,
            u"{HT}<li>E-mail (MAPI Client)</li>"_s, u"{HT}</ul>"_s, u"{TX}Agent"_s, u"{HT}<ul>"_s,
            u"{HT}<li>Run script</li>"_s, u"{HT}</ul>"_s }));
}

TEST_F(AlarmDescriptionTest, RecipientRulesInBothForms)
{
    // The days start with Sunday, so 0111110 is Monday to Friday, and the option digits 10 mean
    // summary on, once off. The second rule has no option digits: both count as off and the
    // address follows the times directly. The third breaks off after two days, which leaves the
    // remaining day cells and the address empty and only the colon of each time.
    m_alarm.GetMailRules() << u"1 0111110 0800 1800 10 ops"_s << u"0 1111111 0000 2359 duty;night"_s << u"1 10"_s;
    m_alarm.SetMailAllMatching(true);
    m_alarm.SetMailSubject(u"Disk"_s);
    m_alarm.SetMailText({ u"one"_s, u"two"_s });
    EXPECT_EQ(section(describe(m_alarm), u"{H2}E-Mail"_s, u"{H2}"_s),
        (QStringList { u"{H2}E-Mail"_s, u"{TX}Recipients, entry selection = <b>All matching</b>."_s,
            u"{TB}Enable\tSun\tMon\tTue\tWed\tThu\tFri\tSat\tFrom\tTo\tSummary\tOnce\tAddress"_s,
            u"{TB}[X]\t[_]\t[X]\t[X]\t[X]\t[X]\t[X]\t[_]\t08:00\t18:00\t[X]\t[_]\tops"_s,
            u"{TB}[_]\t[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t[X]\t00:00\t23:59\t[_]\t[_]\tduty;night"_s,
            u"{TB}[X]\t[X]\t[_]\t\t\t\t\t\t:\t:\t[_]\t[_]\t"_s, QString(), u"{TX}Subject = Disk"_s, QString(),
            u"{TX}one"_s, u"{TX}two"_s }));

    // With no rules a single sentence takes the place of the selection line and the table.
    m_alarm.GetMailRules().clear();
    m_alarm.SetMailAllMatching(false);
    const QStringList lines = describe(m_alarm);
    EXPECT_EQ(section(lines, u"{H2}E-Mail"_s, u"{H2}"_s).mid(0, 2),
        (QStringList { u"{H2}E-Mail"_s, u"{TX}There are no recipient definitions."_s }));
}

TEST_F(AlarmDescriptionTest, DisplaysAndScripts)
{
    // An empty display list means no restriction, so it gets a sentence of its own instead of an
    // empty list.
    EXPECT_TRUE(describe(m_alarm).contains(u"{TX}The alarm can be applied to <i>any</i> Tarnwell display."_s));
    m_alarm.SetDisplays({ u"Disk"_s, u"CPU"_s });
    m_alarm.SetClientScript({ u"print 1;"_s });
    m_alarm.SetAgentScript(kAS400, { u"PGM"_s });
    // The scripts set for kMVS and kTandem do not turn up in the expected lines, although they are
    // not empty.
    m_alarm.SetAgentScript(kMVS, { u"//MVS JOB"_s });
    m_alarm.SetAgentScript(kTandem, { u"TANDEM"_s });
    m_alarm.SetAgentScript(kWindows, { u"print 2;"_s, u"exit;"_s });
    m_alarm.SetAgentScript(kVMS, { u"$ exit"_s });
    const QStringList lines = describe(m_alarm);
    EXPECT_EQ(section(lines, u"{H2}Displays"_s, u"{H2}Client"_s),
        (QStringList { u"{H2}Displays"_s, u"{TX}The alarm can only be applied to these Tarnwell displays:"_s,
            u"{TX}<ul>"_s, u"{TX}<li>Disk</li>"_s, u"{TX}<li>CPU</li>"_s, u"{TX}</ul>"_s }));
    const qsizetype client = lines.indexOf(u"{H2}Client Script"_s);
    ASSERT_GE(client, 0);
    // The comparison runs to the last line, so nothing may follow the agent scripts. UNIX has no
    // script here and still gets its heading.
    EXPECT_EQ(lines.mid(client),
        (QStringList { u"{H2}Client Script"_s, u"{TX}This script runs on the Tarnwell Management Console"_s,
            u"{CO}print 1;"_s, u"{H2}Agent Scripts"_s, u"{H3}AS/400"_s, u"{CO}PGM"_s, u"{H3}Windows"_s,
            u"{CO}print 2;"_s, u"{CO}exit;"_s, u"{H3}UNIX"_s, u"{H3}OpenVMS"_s, u"{CO}$ exit"_s }));
}

} // namespace alarm_description_test
} // namespace tw::alarms
