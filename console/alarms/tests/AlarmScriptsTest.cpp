// The slow actions of a raised alarm: the client script's generated block
// and its run by real perl on the build's scripting module (markers, inert
// cell values, the masked password, the template's mail over STARTTLS), the
// agent script on the fake agent, the mail and the SMS, and the alarm item
// of the real alarms thread on its way back.

#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/alarms/AlarmThreadActions.h"
#include "console/alarms/SmsSender.h"
#include "console/alarms/tests/AlarmProcessorBed.h"
#include "console/alarms/tests/BackgroundTestBed.h"
#include "console/core/tests/LogCapture.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/SecretMask.h"
#include "console/settings/PrefsTable.h"

#include "agent/fake/FakeAgent.h"
#include "base/Sanitizers.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "platform/mail/tests/SmtpListener.h"
#include "testing/EnvironmentOverride.h"

#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

namespace tw::alarms {
namespace alarm_scripts_test {

using test::AlarmProcessorBed;
namespace opcode = net::agent::opcode;

// One flag for each weekday. Used with "0000" to "2359", it makes a mail rule match whatever the
// day and time of the test run.
constexpr std::array<bool, 7> kEveryDay { true, true, true, true, true, true, true };

// Keeps every text it is asked to send.
class RecordedSms final : public SmsSender {
public:
    // Keeps the three texts in the order recipients, message, port, so a test finds the message of
    // the second text at sent[1][1]. The flag pointer is ignored, and the result is true, so the
    // caller sees a text that was sent.
    bool Send(const QString& recipients, const QString& message, const QString& port,
        const std::atomic<bool>* = nullptr) override
    {
        const std::lock_guard lock(m_lock);
        sent.append(QStringList { recipients, message, port });
        return true;
    }
    // Returns a copy made under the lock, so the caller can walk through it without holding the
    // lock.
    QList<QStringList> Sent() const
    {
        const std::lock_guard lock(m_lock);
        return sent;
    }

private:
    // Mutable because Sent() is const and still has to lock it.
    mutable std::mutex m_lock;
    QList<QStringList> sent;
};

// Most of the work happens on the test's own thread: Raise puts an alarm through bed.queue and
// takes it out again, and the test hands it to actions itself. The last two tests replace
// bed.queue with a ThreadAlarmQueue on a real thread object. What the scripts print is read back
// from the captured log.
class AlarmScriptsTest : public ::testing::Test {
protected:
    void SetUp() override { links.SetConsoleKeys({ "fake agent key" }); }

    // "Disk" raised for the entry of server `server` and taken from the
    // queue, as the alarms thread would get it.
    std::unique_ptr<CRaisedAlarm> Raise(CAlarmDefinition& disk, const QString& server = QStringLiteral("srv1"),
        const QString& status = QStringLiteral("low"))
    {
        // The window has to be set before raising, because the raised alarm is counted in
        // m_window.pending from then on. This is also why the definition is taken by non-const
        // reference.
        disk.SetWindow(&m_window);
        bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(server, status));
        return bed.queue.Take();
    }
    // A client script of these lines.
    static CAlarmDefinition ClientScript(const QStringList& lines)
    {
        CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
        // The lines and the permission to run them are set separately; a definition needs both for
        // RunActions to run the client script.
        disk.SetRunClientScript(true);
        disk.SetClientScript(lines);
        return disk;
    }
    // Subject "Disk alarm", a line of mail text, the full mail to ops and
    // the summary to boss, all day every day.
    static void MailOpsAndBoss(CAlarmDefinition& disk)
    {
        disk.SetMailSubject(QStringLiteral("Disk alarm"));
        disk.SetMailText({ QStringLiteral("Check the disk.") });
        // Both rules below match at the same moment, and the tests expect both addresses to be
        // served.
        disk.SetMailAllMatching(true);
        disk.AddMailRule(true, kEveryDay, QStringLiteral("0000"), QStringLiteral("2359"), false, false,
            QStringLiteral("ops@example.test"));
        // The fifth argument, false for ops and true here, makes this the summary rule. In the
        // generated block it puts boss into $mail_summary_to, while ops goes into $mail_to.
        disk.AddMailRule(true, kEveryDay, QStringLiteral("0000"), QStringLiteral("2359"), true, false,
            QStringLiteral("boss@example.test"));
    }
    // The lines a script printed between "@{{on Output" and "@{{off".
    QStringList Printed()
    {
        // The last matching entry counts when scripts have run more than once. With no entry the
        // result is an empty list, so a comparison fails instead of reading past the end.
        const auto entries = log.WithTitle(QStringLiteral("Alarm: Disk (Management Console Script) Output"));
        return entries.empty() ? QStringList() : entries.back()->GetLines();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    tw::test::LogCapture log;
    test::PerlBed perl;
    connections::testing::LinkTestBed links;
    RecordedSms sms;
    AlarmProcessorBed bed;
    test::StubWindow m_window;
    // Built from perl, links and sms, so it must stay declared below them: members are built in
    // the order of declaration and destroyed in reverse.
    AlarmThreadActions actions { { perl.t.context, links.context, sms } };
};

// Builds the script without running perl and compares it from "# use strict;" to its last line. A
// line added, dropped or moved in the generated block therefore fails here.
TEST_F(AlarmScriptsTest, TheClientScriptBeginsWithTheAlarmsBlockLineByLine)
{
    bed.prefs.SetText(settings::kAlarmsSmtpAddress, QStringLiteral("mail.example.test"));
    bed.prefs.SetValue(settings::kAlarmsSmtpAuthenticate, 1);
    bed.prefs.SetText(settings::kAlarmsSmtpUsername, QStringLiteral("ops"));
    // The value is p"a\ss. A quote would end a Perl double-quoted string and a backslash would
    // change the next character, so both must come out escaped, as p\"a\\ss.
    bed.prefs.SetText(settings::kAlarmsSmtpPassword, QStringLiteral("p\"a\\ss"));
    bed.prefs.SetText(settings::kAlarmsSenderAddress, QStringLiteral("console@example.test"));
    CAlarmDefinition disk = ClientScript({ QStringLiteral("print \"mine\\n\";") });
    disk.SetSmtpMail(true);
    MailOpsAndBoss(disk);
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
    ASSERT_NE(raised, nullptr);

    // Filled by BuildAlarmScript while it writes the script; only after that call can Apply
    // recognise the password.
    scripts::SecretMask secrets;
    const QStringList script = actions.BuildAlarmScript(*raised, &raised->entries[0], secrets);
    // The block is searched for because the lines of the input fields come before it. indexOf
    // gives -1 when the line is missing, hence the check before start is used as an offset.
    const qsizetype start = script.indexOf(QStringLiteral("# use strict;"));
    ASSERT_GE(start, 0);
    const QStringList expected {
        QStringLiteral("# use strict;"),
        QString(),
        QStringLiteral("#"),
        QStringLiteral("#   Alarm definition."),
        QStringLiteral("#"),
        QStringLiteral("my @alarm_text = ();"),
        QStringLiteral("push(@alarm_text, \"Title .......: Disk\");"),
        QStringLiteral("push(@alarm_text, \"Type ........: Error\");"),
        QStringLiteral(
            "push(@alarm_text, \"Raise .......: For each entry that matches the criteria \\(the default\\).\");"),
        QStringLiteral("push(@alarm_text, \"Expiration ..: 60 minutes\");"),
        QStringLiteral("push(@alarm_text, \"Repeats .....: \\<none\\>\");"),
        QStringLiteral("push(@alarm_text, \"Corrective action may be required.\");"),
        QStringLiteral("push(@alarm_text, \"\\nAlarm Criteria\");"),
        QString(),
        QStringLiteral("#"),
        QStringLiteral("#   Entry(ies) which triggered the alarm."),
        QStringLiteral("#"),
        QStringLiteral("my @entry_text = ();"),
        QStringLiteral("push(@entry_text, \"Server ..: srv1\");"),
        QStringLiteral("push(@entry_text, \"Status ..: low\");"),
        QString(),
        QStringLiteral("#"),
        QStringLiteral("#   E-mail fields from Alarm definition and Alarm settings (F8)."),
        QStringLiteral("#"),
        QStringLiteral("my $alarm_title     = \"Disk\";"),
        QStringLiteral("my $mail_to         = \"ops\\@example.test\";"),
        QStringLiteral("my $mail_summary_to = \"boss\\@example.test\";"),
        QStringLiteral("my $mail_subject    = \"Disk alarm\";"),
        QStringLiteral("my $smtp_address    = \"mail.example.test :\\@: ops :\\@: p\\\"a\\\\ss\";"),
        QStringLiteral("my $sender_address  = \"console\\@example.test\";"),
        QStringLiteral("#"),
        QStringLiteral("my $send_snmp_mail  = 1;"),
        QStringLiteral("my $send_smtp_mail  = 1;"),
        QString(),
        QStringLiteral("my @mail_text       = ();"),
        QStringLiteral("push(@mail_text, \"Check the disk.\");"),
        QString(),
        QStringLiteral("print \"mine\\n\";"),
    };
    EXPECT_EQ(script.mid(start), expected) << script.mid(start).join(u'\n').toStdString();
    // The entry's columns are input fields above it.
    EXPECT_TRUE(script.mid(0, start).contains(QStringLiteral("my $INPUT_SV = \"srv1\";")));
    EXPECT_TRUE(script.mid(0, start).contains(QStringLiteral("my $INPUT_ST = \"low\";")));
    // What a trace shows of it has the password masked.
    const QString masked = secrets.Apply(script[start + 28]);
    EXPECT_EQ(masked, QStringLiteral("my $smtp_address    = \"mail.example.test :\\@: ops :\\@: ********\";"));
}

TEST_F(AlarmScriptsTest, HostileCellValuesPrintBackAsTextAndRunNothing)
{
    const QString planted = perl.Mark(QStringLiteral("planted"));
    // Pasted unescaped between double quotes, this value would close the string, run touch as a
    // statement and open a new string.
    const QString server = QStringLiteral("\"; system(\"touch %1\"); \"").arg(planted);
    // This one needs no quote: Perl evaluates @{[ ... ]} inside a double-quoted string, and the
    // backticks would run the command.
    const QString status = QStringLiteral("@{[ `touch %1` ]}").arg(planted);
    // The backslash before the @ is for Perl, which then prints the plain marker "@{{on Output".
    // The lines up to "@{{off" are what Printed() returns.
    CAlarmDefinition disk = ClientScript({ QStringLiteral("print \"\\@{{on Output\\n\";"),
        QStringLiteral("print \"$INPUT_SV\\n\"; print \"$INPUT_ST\\n\";"),
        QStringLiteral("print \"$entry_text[0]\\n\"; print \"$entry_text[1]\\n\";"),
        QStringLiteral("print \"\\@{{off\\n\";") });
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk, server, status);
    actions.RunActions(*raised);
    // Each value has to come back unchanged by both ways into the script, the $INPUT_ variables
    // and the @entry_text lines.
    EXPECT_EQ(Printed(),
        (QStringList {
            server, status, QStringLiteral("Server ..: ") + server, QStringLiteral("Status ..: ") + status }));
    // The file would exist if either touch command had run.
    EXPECT_FALSE(QFile::exists(planted));
}

TEST_F(AlarmScriptsTest, AnIgnoreMarkAnywhereInALineStopsTheLaterActionsInCapitalsOnly)
{
    struct Case {
        const char* line;
        bool ignored;
    };
    // The mark counts in the middle of a line, but not in small letters and not without its
    // closing braces. The ignored case must stay first, because sms keeps its texts from one case
    // to the next and has to be empty at that point.
    const Case cases[] = { { "print \"before {{IGNORE_ALARM}} after\\n\";", true },
        { "print \"{{ignore_alarm}}\\n\";", false }, { "print \"{{IGNORE_ALARM\\n\";", false } };
    for (const Case& test : cases) {
        CAlarmDefinition disk = ClientScript({ QString::fromLatin1(test.line) });
        disk.SetSms(true);
        disk.SetSmsAddress(QStringLiteral("ops"));
        std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
        // The client script runs before the text message is sent, so a mark in its output can
        // still hold the message back.
        actions.RunActions(*raised);
        EXPECT_EQ(raised->ignore, test.ignored) << test.line;
        EXPECT_EQ(sms.Sent().isEmpty(), test.ignored) << test.line;
        // Completed or not, the display window is let go.
        bed.processor.OnAlarmReturn(std::move(raised));
        // The window is shared by the cases, so the count must be back at 0 before the next alarm
        // is raised.
        EXPECT_EQ(m_window.pending.Count(), 0);
    }
}

TEST_F(AlarmScriptsTest, AnIgnoreForTheSecondOfThreeEntriesSkipsTheThird)
{
    const QString ran = perl.Mark(QStringLiteral("ran"));
    // The script runs once for each entry and opens the file for appending, so the file lists the
    // entries it ran for, in order.
    CAlarmDefinition disk
        = ClientScript({ QStringLiteral("open(my $f, '>>', '%1') or die; print $f \"$INPUT_SV\\n\";").arg(ran),
            QStringLiteral("print \"{{IGNORE_ALARM}}\\n\" if $INPUT_SV eq 'srv2';") });
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
    // A copy of the first entry with another first cell, the one that becomes $INPUT_SV.
    RaisedEntry second = raised->entries[0];
    second.cells[0] = QStringLiteral("srv2");
    RaisedEntry third = raised->entries[0];
    third.cells[0] = QStringLiteral("srv3");
    raised->entries.push_back(second);
    raised->entries.push_back(third);
    actions.RunActions(*raised);
    EXPECT_TRUE(raised->ignore);
    QFile file(ran);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The second run writes srv2 before it prints the mark, so its line is there. A run for the
    // third entry would have added srv3.
    EXPECT_EQ(file.readAll(), QByteArray("srv1\nsrv2\n"));
}

TEST_F(AlarmScriptsTest, TheTracedScriptShowsThePasswordMasked)
{
    // With this bit set the script itself is logged too, under the title ending in "PERL Script"
    // that is looked for below.
    bed.prefs.SetValue(settings::kLogfileShow, settings::CPrefs::kTraceScriptsBit);
    bed.prefs.SetText(settings::kAlarmsSmtpAddress, QStringLiteral("mail.example.test"));
    bed.prefs.SetValue(settings::kAlarmsSmtpAuthenticate, 1);
    bed.prefs.SetText(settings::kAlarmsSmtpUsername, QStringLiteral("ops"));
    bed.prefs.SetText(settings::kAlarmsSmtpPassword, QStringLiteral("p\"a\\ss"));
    // The script prints the address line itself, so the password reaches the log in two ways:
    // escaped in the trace, and as p"a\ss in the output after Perl has read the string.
    CAlarmDefinition disk = ClientScript({ QStringLiteral("print \"\\@{{on Output\\n$smtp_address\\n\\@{{off\\n\";") });
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
    actions.RunActions(*raised);
    int traces = 0;
    for (const auto& entry : log.Entries()) {
        const QStringList lines = entry->GetLines();
        // No entry, whatever its title, may hold the start of the password, either plain as p"a or
        // escaped as p\"a in the next check.
        EXPECT_TRUE(lines.filter(QStringLiteral("p\"a")).isEmpty()) << entry->GetTitle().toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("p\\\"a")).isEmpty()) << entry->GetTitle().toStdString();
        if (entry->GetTitle() == QStringLiteral("\"Alarm: Disk (Management Console Script)\" - PERL Script")) {
            ++traces;
            EXPECT_FALSE(lines.filter(QStringLiteral(":\\@: ops :\\@: ********")).isEmpty());
        }
    }
    // Without this count the loop would also pass if no script had been traced.
    EXPECT_EQ(traces, 1);
    EXPECT_EQ(Printed(), QStringList { QStringLiteral("mail.example.test :@: ops :@: ********") });
}

TEST_F(AlarmScriptsTest, TheTemplatesMailReachesTheListenerAuthenticatedAfterStartTls)
{
    testsupport::SmtpListener listener({ .startTls = true });
    testsupport::EnvironmentOverride environment;
    // OpenSSL takes its trusted certificates from the file named here. It must be set before
    // RunActions starts perl, which inherits the environment; otherwise the listener's own
    // certificate would not be accepted.
    environment.set("SSL_CERT_FILE", listener.certificateFile());
    bed.prefs.SetText(settings::kAlarmsSmtpAddress, QString::fromStdString(listener.host()));
    bed.prefs.SetValue(settings::kAlarmsSmtpAuthenticate, 1);
    bed.prefs.SetText(settings::kAlarmsSmtpUsername, QStringLiteral("ops"));
    bed.prefs.SetText(settings::kAlarmsSmtpPassword, QStringLiteral("se\"cr\\et"));
    bed.prefs.SetText(settings::kAlarmsSenderAddress, QStringLiteral("console@example.test"));
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0); // the template's client script
    disk.SetRunClientScript(true);
    disk.SetSmtpMail(true);
    disk.SetMailSubject(QStringLiteral("Disk alarm"));
    disk.AddMailRule(true, kEveryDay, QStringLiteral("0000"), QStringLiteral("2359"), false, false,
        QStringLiteral("ops@example.test"));
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
    actions.RunActions(*raised);
    // The mails are read only after Finish.
    listener.Finish();
    ASSERT_EQ(listener.mails.size(), 1u);
    const testsupport::SmtpListener::Mail& mail = listener.mails.front();
    EXPECT_TRUE(mail.privateChannel);
    EXPECT_FALSE(mail.authenticatedInClear);
    EXPECT_EQ(mail.user, "ops");
    // The password se"cr\et is written as se\"cr\\et in the script, and must arrive at the
    // listener as it was set.
    EXPECT_EQ(mail.password, "se\"cr\\et");
    EXPECT_EQ(mail.recipients, std::vector<std::string> { "<ops@example.test>" });
    // The subject is made of the alarm's title followed by the definition's mail subject in
    // brackets.
    EXPECT_NE(mail.data.find("Subject: Disk (Disk alarm)\n"), std::string::npos) << mail.data;
    EXPECT_NE(mail.data.find("\n  Server ..: srv1\n"), std::string::npos) << mail.data;
}

TEST_F(AlarmScriptsTest, TheAgentScriptRunsOnTheEntrysAgentWithItsFieldsAndMayAskForARefresh)
{
    agent::fake::FakeAgentOptions options;
    options.typeWord = agent::fake::kWordWindowsNt;
    agent::fake::FakeAgent agent(options);
    // The reply to the script request carries just a status. The printed lines come with the reply
    // to the results request, so both replies are needed for the marker to arrive.
    agent.AddReply(opcode::kScript, [](net::CAgentMessage& reply) { reply.Put(net::agent::kStatus, 1u); });
    agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) {
        reply.Put(net::agent::kScriptOutput, std::vector<std::string> { "checked", "{{REFRESH_DISPLAY}}" });
    });
    ASSERT_TRUE(agent.Start());
    // The agent has the same name as the server cell of the entry raised below; the run goes to
    // the agent that the entry names.
    bed.agents.push_back(connections::testing::LinkTestBed::Agent(QStringLiteral("web1"), agent.Port()));
    bed.link = links.environment;
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetRunAgentScript(true);
    // Set for Windows, to match the type word the fake agent was given above.
    disk.SetAgentScript(kWindows, { QStringLiteral("print \"on the agent\\n\";") });
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk, QStringLiteral("web1"));
    actions.RunActions(*raised);
    // The marker in the agent's output sets refresh and leaves ignore alone.
    EXPECT_TRUE(raised->refresh);
    EXPECT_FALSE(raised->ignore);
    const auto scriptsSent = [&agent] {
        std::vector<agent::fake::ReceivedRequest> sent;
        for (const agent::fake::ReceivedRequest& request : agent.Received())
            if (request.opcode == opcode::kScript)
                sent.push_back(request);
        return sent;
    };
    const std::vector<agent::fake::ReceivedRequest> sent = scriptsSent();
    ASSERT_EQ(sent.size(), 1u);
    // A reference into sent, which is why the result of scriptsSent() is kept in a variable of its
    // own.
    const std::vector<std::string>& script = sent[0].stringArrays[net::agent::kScriptInput.index];
    EXPECT_NE(std::find(script.begin(), script.end(), "print \"on the agent\\n\";"), script.end());
    EXPECT_NE(std::find(script.begin(), script.end(), "my $INPUT_SV = \"web1\";"), script.end());

    // A display without an agent column has no agent to run it on. (The
    // first run's link may still be closing, so only scripts are counted.)
    bed.format.SetFixedColumns({ std::span(test::kDiskColumns).subspan(1), 1 });
    // The first column was dropped from the format just above, so the entry raised next has the
    // single cell "low". With no window set, this alarm is not counted in m_window.pending.
    disk.SetWindow(nullptr);
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("low")));
    std::unique_ptr<CRaisedAlarm> agentless = bed.queue.Take();
    ASSERT_NE(agentless, nullptr);
    actions.RunActions(*agentless);
    // Still the one script of the first run, so the second run sent none.
    EXPECT_EQ(scriptsSent().size(), 1u);
}

TEST_F(AlarmScriptsTest, TheAgentScriptsQuoteTheEntrysCellsAsAgentReplies)
{
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetAgentScript(kAS400, { QStringLiteral("PGM"), QStringLiteral("ENDPGM") });
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk, QStringLiteral("srv1"), QStringLiteral("@{{NOSUB x'y"));
    // Called directly, so neither an agent nor the run flag is needed. The result holds one script
    // for each platform, picked by the CPrepareScriptFiles index.
    const AlarmThreadActions::AgentScripts scripts = actions.PrepareAlarmScript(*raised, &raised->entries[0], 0);
    const QStringList& as400 = scripts[scripts::CPrepareScriptFiles::As400];
    // An operator's "@{{NOSUB " would hand the rest over unchanged; a cell
    // from an agent keeps its quotes doubled.
    EXPECT_FALSE(as400.filter(QStringLiteral("'@{{NOSUB x''y'")).isEmpty()) << as400.join(u'\n').toStdString();
    // The Windows script is Perl, so the same cell is escaped with backslashes, before the @ and
    // the quote, where the AS/400 script doubles the quote to x''y.
    EXPECT_FALSE(scripts[scripts::CPrepareScriptFiles::Windows]
                     .filter(QStringLiteral("my $INPUT_ST = \"\\@{{NOSUB x\\'y\";"))
                     .isEmpty());
}

TEST_F(AlarmScriptsTest, TheMailGoesToTheRulesRecipientsWithTheDescriptionTraceAndEntry)
{
    // Two conversations, because each of the two rules sends a mail of its own.
    testsupport::SmtpListener listener({ .conversations = 2 });
    bed.prefs.SetText(settings::kAlarmsSmtpAddress, QString::fromStdString(listener.host()));
    bed.prefs.SetText(settings::kAlarmsSenderAddress, QStringLiteral("console@example.test"));
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    // With this flag RunActions sends the mail itself; the run flag of the client script is not
    // set here.
    disk.SetMapiMail(true);
    MailOpsAndBoss(disk);
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
    actions.RunActions(*raised);
    listener.Finish();
    ASSERT_EQ(listener.mails.size(), 2u);
    EXPECT_EQ(listener.mails[0].recipients, std::vector<std::string> { "<ops@example.test>" });
    // Checks the order within the body: the alarm's description, then the mail text, then the
    // entry with one line for each column.
    EXPECT_NE(
        listener.mails[0].data.find("\n\nCorrective action may be required.\n\nCheck the disk.\n\n\nServer ..: srv1\n"
                                    "Status ..: low\n"),
        std::string::npos)
        << listener.mails[0].data;
    // The mails come in the order in which the rules were added, ops first. The summary's body has
    // the mail subject as a line of its own.
    EXPECT_EQ(listener.mails[1].recipients, std::vector<std::string> { "<boss@example.test>" });
    EXPECT_NE(listener.mails[1].data.find("\n\nDisk alarm\n"), std::string::npos) << listener.mails[1].data;
}

TEST_F(AlarmScriptsTest, TheTextMessageNamesTheAlarmTheDisplayAndTheEntry)
{
    bed.prefs.SetText(settings::kGsmPort, QStringLiteral("COM3:"));
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetSms(true);
    disk.SetSmsAddress(QStringLiteral("ops"));
    std::unique_ptr<CRaisedAlarm> raised = Raise(disk);
    actions.RunActions(*raised);
    disk.SetRaiseMode(5);
    // Raised for the display as a whole, with no entry, so the message must end right after ",
    // Entry: ". The definition still has the window that Raise gave it.
    bed.processor.RaiseForDisplay(disk, 5, QStringLiteral("Disks"), bed.format, {}, {});
    std::unique_ptr<CRaisedAlarm> display = bed.queue.Take();
    ASSERT_NE(display, nullptr);
    actions.RunActions(*display);
    const QList<QStringList> sent = sms.Sent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0],
        (QStringList { QStringLiteral("ops"), QStringLiteral("KOR: Disk, Display: Disks on srv1, Entry: srv1"),
            QStringLiteral("COM3:") }));
    EXPECT_TRUE(sent[1][1].endsWith(QStringLiteral(", Entry: "))) << sent[1][1].toStdString();
}

// The main frame's part: a returned alarm is completed.
class ReturnWindow final : public QObject {
public:
    explicit ReturnWindow(CAlarmProcessor& processor)
        : m_processor(processor)
    {
    }
    // Handles just the Return message and leaves other events to QObject. A record that is not a
    // raised alarm is destroyed with its pointer, and the event still counts as handled.
    bool event(QEvent* event) override
    {
        // The alarm comes from the alarms thread, as MessageMap::Dispatch
        // knows.
        HappensAfter(event);
        if (event->type() != shell::MessageRegistry::type(shell::RegisteredMessage::Return))
            return QObject::event(event);
        // The event gives up ownership of the record here. The cast is valid because the event
        // type was checked above.
        std::unique_ptr<shell::MessageRecord> record = static_cast<shell::RegisteredMessageEvent*>(event)->takeRecord();
        if (auto* raised = dynamic_cast<CRaisedAlarm*>(record.get())) {
            // Released before the new pointer is made, so the alarm never has two owners. The cast
            // result points to the same object.
            record.release();
            m_processor.OnAlarmReturn(std::unique_ptr<CRaisedAlarm>(raised));
            // Counted after OnAlarmReturn, so once a test sees the count the alarm has been
            // completed.
            ++returned;
        }
        return true;
    }
    int returned = 0;

private:
    CAlarmProcessor& m_processor;
};

TEST_F(AlarmScriptsTest, TheAlarmsThreadRunsTheActionsAndHandsTheAlarmBack)
{
    CBackgroundProcessingThread thread({ bed.receivers, perl.t.context });
    // Set before StartThread, so the runner is in place when the first alarm is taken from the
    // queue.
    thread.SetAlarmRunner(&actions);
    ThreadAlarmQueue queue(thread);
    bed.processor.SetQueue(&queue);
    ASSERT_TRUE(thread.StartThread());
    auto window = std::make_unique<ReturnWindow>(bed.processor);
    // The thread reaches the window by this id and not by pointer, so a reply to a window that has
    // since been destroyed finds no receiver.
    const quint32 id = bed.receivers.add(window.get());
    CAlarmDefinition disk = ClientScript({ QStringLiteral("print \"{{REFRESH_DISPLAY}}\\n\";") });
    disk.SetWindow(&m_window);
    // The test's window is the main window.
    bed.windows.replyWindow = id;
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv1")));
    // Reliably 1 even if the thread has already finished the script: the alarm is completed on
    // this thread, and no events have been processed yet.
    EXPECT_EQ(m_window.pending.Count(), 1);
    QDeadlineTimer deadline(test::kPatience);
    // The window belongs to this thread, so the alarm comes back only while events are processed
    // here. The deadline keeps a lost reply from hanging the test.
    while (window->returned == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(window->returned, 1);
    EXPECT_EQ(bed.windows.refreshed, QStringList { QStringLiteral("Disk") });
    // A completed alarm stays outstanding, although it no longer holds its display window.
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 1);
    EXPECT_EQ(m_window.pending.Count(), 0);

    // A main window that has gone gets nothing; the alarm still lets its
    // display window go.
    window.reset();
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv2")));
    QDeadlineTimer second(test::kPatience);
    // No window is left to count returns, so the loop waits for the pending count itself.
    while (m_window.pending.Count() != 0 && !second.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_window.pending.Count(), 0);
    // Still the srv1 alarm alone: the srv2 alarm never reached OnAlarmReturn, so it was not added.
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 1);
    thread.QueueExit();
    EXPECT_TRUE(thread.WaitForEnd(test::kPatience));
    // The queue is a local of the test while bed lives until the fixture goes, so the processor
    // must not keep a pointer to it.
    bed.processor.SetQueue(nullptr);
}

TEST_F(AlarmScriptsTest, AnExitItemThatDiscardsTheWaitingAlarmsLetsTheirWindowsGo)
{
    CBackgroundProcessingThread thread({ bed.receivers, perl.t.context });
    thread.SetAlarmRunner(&actions);
    ThreadAlarmQueue queue(thread);
    bed.processor.SetQueue(&queue);
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetWindow(&m_window);
    // Not started: the alarms wait in the queue.
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv1")));
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv2")));
    EXPECT_EQ(thread.GetQueueCount(), 2);
    EXPECT_EQ(m_window.pending.Count(), 2);
    // The thread was never started, so the waiting alarms are discarded within this call. The
    // count is 0 straight afterwards, with no events processed.
    thread.QueueExit();
    EXPECT_EQ(m_window.pending.Count(), 0);
    bed.processor.SetQueue(nullptr);
}

} // namespace alarm_scripts_test
} // namespace tw::alarms
