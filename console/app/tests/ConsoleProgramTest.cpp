// The console program as a separate process: its key and installation-key
// options, the single-instance question, the command line's way to the
// logon, restarts, and what the start-up reads after logon.

#include "console/app/tests/ConsoleProgramFixture.h"
#include "console/core/VersionInfo.h"

#include "testing/FipsOnlyDefaults.h"
#include "testing/StarterSignals.h"

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>

#include <fstream>

namespace tw {
namespace console_program_test {

using namespace std::chrono_literals;
using ConsoleProgramTest = ConsoleProgramFixture;

TEST_F(ConsoleProgramTest, AKeyOptionStoresItsKeyAndEndsWithoutAWindowAlsoBesideARunningConsole)
{
    // The option carries its slot in its name: "-k3=first key" puts "first key" into slot 3, with
    // the space kept.
    EXPECT_EQ(Run({ "-k3=first key" }), 0);
    EXPECT_EQ(Key(3), "first key");
    EXPECT_TRUE(Report().isEmpty());

    // With the script "wait" this console stays at its logon, so the next key run really has a
    // running console beside it.
    testsupport::ChildProcess running;
    ASSERT_TRUE(running.start(Spec({ "-asaddr=127.0.0.1", "-asport=1" }, "wait")));
    ASSERT_FALSE(WaitForReport(QStringLiteral("logon|")).isEmpty());
    EXPECT_EQ(Run({ "-k4=second" }), 0);
    EXPECT_EQ(Key(4), "second");
    // The one line is the running console's logon. A question about a second instance from the key
    // run would have made it two.
    EXPECT_EQ(Report().size(), 1);
}

// A starter that ignores SIGCHLD hands the ignored signal on to the console,
// under which the system would reap the programs the console waits for (an
// editor, a command, the desktop's query for an HTML handler) and each would
// be reported as crashed: the running console has SIGCHLD at its default.
TEST_F(ConsoleProgramTest, AConsoleStartedWithSigchldIgnoredTakesItAtItsDefault)
{
    testsupport::ChildSpec spec = Spec({ "-asaddr=127.0.0.1", "-asport=1" }, "wait");
    spec.ignoredSignals = { SIGCHLD };
    testsupport::ChildProcess running;
    ASSERT_TRUE(running.start(spec));
    // The logon line shows that the start-up is past, so the signal state read next is the one the
    // console runs with.
    ASSERT_FALSE(WaitForReport(QStringLiteral("logon|")).isEmpty());
    const std::string status = testsupport::ProcessStatus(running.pid());
    // The SigIgn mask holds signal n in bit n - 1. Where SIGCHLD is 17, that is bit 16, or
    // 0x10000, and it has to be clear.
    EXPECT_EQ(testsupport::StandardSignals(status, "SigIgn") & (1ULL << (SIGCHLD - 1)), 0u) << status;
}

TEST_F(ConsoleProgramTest, WithoutMd5AKeyOptionStoresNothingAndEndsFailedWithTheReasonUnlessQuiet)
{
    const std::string fipsOnly = testsupport::FipsOnlyEnvironment(m_folder);
    // The script's "ok" answers the message box, without which the run would not end by itself.
    EXPECT_EQ(Run({ "-k3=first key" }, "ok", { fipsOnly }), 1);
    EXPECT_EQ(Key(3), "");
    const QStringList report = Report();
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report[0].startsWith(
        QStringLiteral("box|Security Key Not Stored|Key 3 was not stored: MD5 is not available on this system")))
        << report[0].toStdString();
    // Runs append to the same report, so the old one has to go before an empty report can prove
    // that the quiet run showed nothing.
    std::filesystem::remove(ReportPath());
    EXPECT_EQ(Run({ "-q", "-k3=first key" }, {}, { fipsOnly }), 1);
    EXPECT_EQ(Key(3), "");
    EXPECT_TRUE(Report().isEmpty());
}

TEST_F(ConsoleProgramTest, AnInstallationKeyShowsItsOutcomeUnlessQuiet)
{
    const QString usage = QStringLiteral(
        "box|Unable to use Installation Key|You must specify an installation key as:~    auth-svr:key        or~    "
        "auth-svr:port:key");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        QStringList report;
    };
    const Case cases[] = {
        { { "-u=garbage" }, 1, { usage } },
        { { "-u=garbage", "-q" }, 1, {} },
        { { "-q", "-u=127.0.0.1:1:KEY" }, 1, {} },
    };
    for (const Case& c : cases) {
        std::filesystem::remove(ReportPath());
        EXPECT_EQ(Run(c.arguments, "ok"), c.exitCode) << c.arguments[0];
        EXPECT_EQ(Report(), c.report) << c.arguments[0];
    }
}

TEST_F(ConsoleProgramTest, TheKeyManagerOptionShowsTheSecurityKeysAndEnds)
{
    // Without a slot and a key, "-k" opens a dialog instead of storing something. Cancelling that
    // dialog still counts as success.
    EXPECT_EQ(Run({ "-k" }, "cancel"), 0);
    const QStringList report = Report();
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("dialog|"))) << report[0].toStdString();
}

TEST_F(ConsoleProgramTest, ASecondStartAsksUnlessMultipleConsolesAreAllowed)
{
    // This console stays open for the whole test. The report is never cleared here, so the
    // expected sizes below add up over all runs.
    testsupport::ChildProcess first;
    ASSERT_TRUE(first.start(Spec({ "-asaddr=127.0.0.1", "-asport=1" }, "wait")));
    // The second start must wait for this line: before it, the first console might not yet hold
    // the instance lock, and no question would come.
    ASSERT_FALSE(WaitForReport(QStringLiteral("logon|")).isEmpty());

    // No: the second console ends.
    EXPECT_EQ(Run({}, "no"), 0);
    QStringList report = Report();
    // One logon line from the first console and one question from the second. Answering "no" is a
    // normal end, with exit code 0.
    ASSERT_EQ(report.size(), 2);
    EXPECT_TRUE(report[1].endsWith(QStringLiteral("|This program is already running.~ ~Start another instance ?")))
        << report[1].toStdString();

    // Yes: it goes on to its logon.
    EXPECT_EQ(Run({}, "yes,cancel"), 0);
    report = Report();
    // The two lines from before, then the question and the logon of this run.
    ASSERT_EQ(report.size(), 4);
    EXPECT_TRUE(report[2].startsWith(QStringLiteral("box|")));
    EXPECT_TRUE(report[3].startsWith(QStringLiteral("logon|")));

    // "-m": no question.
    EXPECT_EQ(Run({ "-m" }, "cancel"), 0);
    report = Report();
    ASSERT_EQ(report.size(), 5);
    EXPECT_TRUE(report[4].startsWith(QStringLiteral("logon|")));
}

// With no runtime folder to be had (no XDG_RUNTIME_DIR, and a temporary
// folder in which Qt can make none), the instance lock lies nowhere: not in
// "/", which a path on the empty folder names. A lock that cannot be had
// counts as another console's, so the question comes first.
TEST_F(ConsoleProgramTest, WithoutARuntimeFolderTheInstanceLockIsNotMadeInTheRootFolder)
{
    const std::filesystem::path rootLock = "/" + std::string(CSingleInstanceApp::kInstanceName) + ".lock";
    // A lock that is there already would make the check below meaningless, and the clean-up at the
    // end would delete a file that this test did not make.
    if (std::filesystem::exists(rootLock))
        GTEST_SKIP() << rootLock << " is there already";
    // An ordinary file serves as the temporary folder: nothing can be created below it, whatever
    // rights the account has, root included.
    m_folder.write("not-a-folder", "");
    testsupport::ChildProcess console;
    ASSERT_TRUE(console.start(Spec({ "-asaddr=127.0.0.1", "-asport=1" }, "yes,wait",
        { "XDG_RUNTIME_DIR=", "TMPDIR=" + m_folder.file("not-a-folder") })));
    // Both results are taken first, then the console is stopped and the lock removed, and only
    // then are they checked. A failed check therefore leaves neither a console running nor a file
    // in the root folder.
    const bool atLogon = !WaitForReport(QStringLiteral("logon|")).isEmpty();
    const bool made = std::filesystem::exists(rootLock);
    console.stop();
    std::filesystem::remove(rootLock);
    ASSERT_TRUE(atLogon) << Report().join(u'\n').toStdString();
    EXPECT_FALSE(made);
    // The question has to come before the logon; the script's "yes" answers it and "wait" then
    // holds the console at the logon.
    const QStringList report = Report();
    ASSERT_EQ(report.size(), 2) << report.join(u'\n').toStdString();
    EXPECT_TRUE(report[0].endsWith(QStringLiteral("|This program is already running.~ ~Start another instance ?")))
        << report[0].toStdString();
}

TEST_F(ConsoleProgramTest, TheCommandLineReachesTheLogon)
{
    struct Case {
        std::vector<std::string> arguments;
        QString logon;
    };
    // The expected line gives user, server and port, then 1 if a password came along and 1 if a
    // restart ticket was accepted. The cases show that "@" in a user name becomes a space, that
    // option names ignore case, that the first of two ports wins (7301, not 9999), that stray
    // words are passed over and that quotes around a value are dropped.
    const Case cases[] = {
        { { "-usr=John@Smith", "-asaddr=host.example", "-asport=7300" },
            QStringLiteral("logon|John Smith|host.example|7300|0|0") },
        { { "-USR=Ann Lee", "-AsAddr=h2", "-asport=7301", "-asport=9999" },
            QStringLiteral("logon|Ann Lee|h2|7301|0|0") },
        { { "/x", "stray", "-usr=bob", "-asaddr=\"quoted\"", "-asport=1" }, QStringLiteral("logon|bob|quoted|1|0|0") },
        { { "-multi", "-usr=b@o@b", "-asaddr=h", "-asport=2" }, QStringLiteral("logon|b o b|h|2|0|0") },
    };
    for (const Case& c : cases) {
        // The comparison is with the whole report, so each case starts without the lines of the
        // one before.
        std::filesystem::remove(ReportPath());
        EXPECT_EQ(Run(c.arguments, "cancel"), 0) << c.arguments[0];
        EXPECT_EQ(Report(), QStringList { c.logon }) << c.arguments[0];
    }
}

TEST_F(ConsoleProgramTest, APasswordOnTheCommandLineIsNotLeftInTheProcessList)
{
    testsupport::ChildProcess console;
    // Nothing listens on a free port, so the logon is bound to fail and leaves the console
    // standing at an error box, where its process entry can be read.
    const std::string port = std::to_string(testsupport::freeLoopbackPort());
    ASSERT_TRUE(
        console.start(Spec({ "-usr=bob", "-pwd=very secret", "-asaddr=127.0.0.1", "-asport=" + port }, "wait,ok")));
    ASSERT_EQ(WaitForReport(QStringLiteral("logon|")),
        QStringLiteral("logon|bob|127.0.0.1|%1|1|0").arg(QString::fromStdString(port)));
    // The box about connecting proves that the console has gone past reading its options and is
    // using them, so the command line is not looked at too early.
    ASSERT_FALSE(WaitForReport(QStringLiteral("box|Error|Connecting to ")).isEmpty());
    // The system shows the argument memory as it is now, with zero bytes between the words, hence
    // the binary read. Finding the user name as well proves that the entry was readable and that
    // the missing password is not just an empty result.
    std::ifstream commandLine("/proc/" + std::to_string(console.pid()) + "/cmdline", std::ios::binary);
    const std::string words((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
    EXPECT_NE(words.find("-usr=bob"), std::string::npos);
    EXPECT_EQ(words.find("secret"), std::string::npos);
}

TEST_F(ConsoleProgramTest, ASameUserRestartLogsOnWithoutAskingAndKeepsThePasswordOffItsCommandLine)
{
    // The logon turns 127.0.0.1 into this computer's name, which must lead
    // back to the server's loopback address.
    if (!NameReachesLoopback(connections::CAuthSvrClient::LocalComputerName()))
        GTEST_SKIP() << "this computer's name does not resolve to 127.0.0.1";
    // The quotation mark and the space would break the password apart if the restart handed it on
    // as plain command-line text.
    const QString password = QStringLiteral("pa\"ss word");
    StartServer(password);
    // The restart is started by this process and not through Spec, so the report path and script
    // have to stand in the test's own environment for the new console to inherit them.
    testsupport::EnvironmentOverride environment;
    environment.set("TW_CONSOLE_REPORT", ReportPath());
    environment.set("TW_CONSOLE_SCRIPT", "");
    // The data sources the restarted console defines stay in the test's folder.
    for (const auto& [name, value] : testsupport::PrivateOdbcVariables(m_folder.file("odbc")))
        environment.set(name, value);
    // StartServer has already run the console, and the check of the first report line further down
    // needs a report from the restart alone.
    std::filesystem::remove(ReportPath());

    // Declared before the restart is made, so that the new console is ended however the test is
    // left, also by a failed assertion.
    const SpawnedConsoles restarted { Program() };
    // Plays the part of the console that is closing: it is given the details of a finished logon
    // and asked to start its successor.
    CSingleInstanceApp old({}, QString::fromStdString(Program()));
    old.SetLogonDetails(QStringLiteral("127.0.0.1"), m_bed.Port(), QStringLiteral("ann"), password);
    old.SetRestartAsSameUser(true);
    ASSERT_TRUE(old.RestartIfRequested());

    const QString main = WaitForReport(QStringLiteral("main|"));
    ASSERT_FALSE(main.isEmpty()) << m_folder.read("report.txt");
    // The second field of the main window's line is the console's process number. Text that is no
    // number gives 0, which the next check catches.
    const pid_t pid = main.section(u'|', 1, 1).toInt();
    ASSERT_GT(pid, 0) << main.toStdString();
    // The 1 after the port says that the password did arrive, although it must not show on the
    // command line. The final 0 says that no ticket was involved.
    EXPECT_EQ(Report().first(), QStringLiteral("logon|ann|127.0.0.1|%1|1|0").arg(m_bed.Port()));
    std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string words((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
    EXPECT_NE(words.find("-asaddr=127.0.0.1"), std::string::npos);
    // The two halves of the password are looked for separately, so a copy split at the space would
    // be found as well.
    EXPECT_EQ(words.find("pa\"ss"), std::string::npos);
    EXPECT_EQ(words.find("word"), std::string::npos);
}

TEST_F(ConsoleProgramTest, AfterLogonTheUnattendedOperationCommandNeedsItsPrivilegeAndTheMarkerReducesTheInterface)
{
    if (!NameReachesLoopback(connections::CAuthSvrClient::LocalComputerName()))
        GTEST_SKIP() << "this computer's name does not resolve to 127.0.0.1";
    StartServer(QStringLiteral("pw"));
    const std::vector<std::string> logOn { "-usr=ann", "-pwd=pw", "-asaddr=127.0.0.1",
        "-asport=" + m_bed.Port().toStdString() };
    std::filesystem::remove(ReportPath());
    EXPECT_EQ(Run(logOn, "wait,trigger:&Unattended Operation,cancel"), 0) << m_folder.read("output.txt");
    QStringList report = Report();
    // The lines are the logon, the main window and the dialog. The main window's line ends with 0
    // for the full interface and 1 for the reduced one.
    ASSERT_EQ(report.size(), 3) << m_folder.read("report.txt");
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("main|")) && report[1].endsWith(QStringLiteral("|0")));
    EXPECT_EQ(report[2], QStringLiteral("dialog|Unattended Operation - Configuration"));

    // The monitor of unattended sessions opens from its command.
    std::filesystem::remove(ReportPath());
    EXPECT_EQ(Run(logOn, "wait,trigger:Monitor Unattended Sessions,cancel"), 0) << m_folder.read("output.txt");
    report = Report();
    ASSERT_EQ(report.size(), 3) << m_folder.read("report.txt");
    EXPECT_EQ(report[2], QStringLiteral("dialog|Monitor Unattended Sessions"));

    // Without privilege 72 the command is refused.
    SetUsersPrivilege(static_cast<int>(shell::Privilege::InstallUnattendedOperation), false);
    std::filesystem::remove(ReportPath());
    EXPECT_EQ(Run(logOn, "wait,trigger:&Unattended Operation,cancel"), 0);
    report = Report();
    ASSERT_EQ(report.size(), 2) << m_folder.read("report.txt");
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("main|")));

    // "-sui", or the server's marker, gives the runtime installation.
    auto admin = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*admin, QStringLiteral("admin")));
    // The option goes first and the marker second: the marker stays on the server once written,
    // and a later run with "-sui" would show the reduced interface in either case.
    for (const bool marker : { false, true }) {
        std::vector<std::string> arguments = logOn;
        if (marker) {
            QString error;
            ASSERT_TRUE(
                admin->WriteFile(true, QStringLiteral("Runtime Installation.txt"), { QStringLiteral("on") }, error));
        } else {
            arguments.push_back("-sui");
        }
        std::filesystem::remove(ReportPath());
        EXPECT_EQ(Run(arguments, "wait,quit"), 0);
        report = Report();
        ASSERT_EQ(report.size(), 2) << m_folder.read("report.txt");
        EXPECT_TRUE(report[1].endsWith(QStringLiteral("|1"))) << report[1].toStdString();
    }
}

TEST_F(ConsoleProgramTest, AfterLogonTheStartUpReadsTheUsersAgentDefinitions)
{
    if (!NameReachesLoopback(connections::CAuthSvrClient::LocalComputerName()))
        GTEST_SKIP() << "this computer's name does not resolve to 127.0.0.1";
    StartServer(QStringLiteral("pw"));
    // A file without its checksum is read and logged as an error, before
    // the main window exists: into the start-up log.
    auto ann = m_bed.MakeClient();
    // The file is written in a session of the same user that the console logs on as, since it is
    // her definitions the start-up reads.
    ASSERT_TRUE(m_bed.LogOn(*ann, QStringLiteral("ann")));
    QString error;
    ASSERT_TRUE(ann->WriteFile(false, QStringLiteral("Server Definitions.txt"),
        { QStringLiteral("101 : web1"), QStringLiteral("@S"), QStringLiteral("#") }, error))
        << error.toStdString();
    const std::filesystem::path home = qEnvironmentVariable("HOME").toStdString();
    // Searches the whole home by file name, so the test does not depend on the folder the console
    // picks for its log. It is used twice, to clear old logs and to collect the new ones.
    const auto startupLogs = [&home] {
        std::vector<std::filesystem::path> logs;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
            if (entry.path().filename() == "StartupLogfile.txt")
                logs.push_back(entry.path());
        }
        return logs;
    };
    // Logs from earlier runs must go first, or an old error line could satisfy the check at the
    // end.
    for (const std::filesystem::path& log : startupLogs())
        std::filesystem::remove(log);

    EXPECT_EQ(
        Run({ "-usr=ann", "-pwd=pw", "-asaddr=127.0.0.1", "-asport=" + m_bed.Port().toStdString() }, "wait,quit"), 0)
        << m_folder.read("output.txt");
    QString logged;
    for (const std::filesystem::path& log : startupLogs()) {
        QFile file(QString::fromStdString(log.string()));
        if (file.open(QIODevice::ReadOnly))
            logged += QString::fromUtf8(file.readAll());
    }
    // The message can only appear if the start-up got as far as reading the definitions, so the
    // expected error stands for the read itself.
    EXPECT_TRUE(logged.contains(QStringLiteral("Error loading Agents..."))) << logged.toStdString();
}

TEST_F(ConsoleProgramTest, EveryStartBeginsWithTheLoggingFlagsOffWhateverWasStored)
{
    if (!NameReachesLoopback(connections::CAuthSvrClient::LocalComputerName()))
        GTEST_SKIP() << "this computer's name does not resolve to 127.0.0.1";
    StartServer(QStringLiteral("pw"));
    auto ann = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*ann, QStringLiteral("ann")));
    // All four flags are stored as 1 for the user who logs on next. Without this, zeros in the
    // report could just mean that nothing had been set.
    for (const char* name : { "Preferences Comms Rx Msgs To Logfile", "Preferences Comms Tx Msgs To Logfile",
             "Preferences File Load Status To Logfile", "Preferences File Save Status To Logfile" })
        ASSERT_TRUE(ann->RegSetInt(QString::fromLatin1(name), 1));

    std::filesystem::remove(ReportPath());
    EXPECT_EQ(
        Run({ "-usr=ann", "-pwd=pw", "-asaddr=127.0.0.1", "-asport=" + m_bed.Port().toStdString() }, "wait,logging"), 0)
        << m_folder.read("output.txt");
    const QStringList report = Report();
    ASSERT_FALSE(report.isEmpty()) << m_folder.read("report.txt");
    EXPECT_EQ(report.back(), QStringLiteral("logging|0|0|0|0"));
}

TEST_F(ConsoleProgramTest, BecomeUserRunsTheNormalLogonWithoutAValidTicket)
{
    const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    const std::string id(16, 'a');
    // The name carries the same id that the second case below puts into the environment, so the
    // console finds this file and has to compare the contents.
    const std::string forgedFile = runtime + "/UKOUKR@PHOEFR@5278.ticket-" + id;
    std::ofstream(forgedFile) << std::string(64, '1') << "\nann\n";
    std::filesystem::permissions(forgedFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::vector<std::string> become { "-usr=bob", "-b", "-asaddr=127.0.0.1", "-asport=1" };
    struct Case {
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
    };
    // No ticket at all, then a ticket with the right id but a secret of 2s where the file holds
    // 1s, and last the option "-sb" without a ticket. Each has to end at the normal logon for bob,
    // with 0 in the last field.
    const Case cases[] = {
        { {}, become },
        { { std::string(RestartTicket::kVariable) + "=" + id + "." + std::string(64, '2') }, become },
        { {}, { "-usr=bob", "-sb", "-asaddr=127.0.0.1", "-asport=1" } },
    };
    for (const Case& c : cases) {
        std::filesystem::remove(ReportPath());
        EXPECT_EQ(Run(c.arguments, "cancel", c.environment), 0);
        EXPECT_EQ(Report(), QStringList { QStringLiteral("logon|bob|127.0.0.1|1|0|0") });
    }
    // The forged ticket was used up.
    EXPECT_FALSE(std::filesystem::exists(forgedFile));

    // A ticket the running console issued makes the start trusted.
    const std::optional<QString> ticket = RestartTicket::Issue(QStringLiteral("ann"));
    ASSERT_TRUE(ticket.has_value());
    std::filesystem::remove(ReportPath());
    testsupport::ChildProcess trusted;
    ASSERT_TRUE(trusted.start(Spec(become, "wait", { ticket->toStdString() })));
    // The last field is now 1. The user is still bob from the command line, although the ticket
    // was issued for ann.
    EXPECT_EQ(WaitForReport(QStringLiteral("logon|")), QStringLiteral("logon|bob|127.0.0.1|1|0|1"));
}

// Started without HOME, as a service manager, cron or `env -i` start it: the
// console's files lie in the home the account database names, and an account
// with no home at all makes it refuse to start; nothing is ever made below
// "/". Each run is a child whose mount namespace puts the test's folder at
// the account's home, and for the second case a password database whose
// entry for the account names no home over /etc/passwd.
TEST_F(ConsoleProgramTest, WithoutHomeTheConsoleKeepsItsFilesInTheAccountsHomeOrRefusesToStart)
{
    const passwd* account = ::getpwuid(::getuid());
    if (account == nullptr || account->pw_dir == nullptr || !std::filesystem::is_directory(account->pw_dir)
        || std::filesystem::path(account->pw_dir) == "/")
        GTEST_SKIP() << "this account has no home folder of its own";
    // Copied at once, because getpwuid returns static storage that a later call may overwrite.
    const std::string home = account->pw_dir;
    // The colon ends the name, so an account "ann" does not also match the line of "anna".
    const std::string accountLine = std::string(account->pw_name) + ":";
    const CVersionInfo version;
    const std::filesystem::path dataLevels = std::filesystem::path(".local/share")
        / version.GetCompanyName().toStdString() / version.QueryValue(QStringLiteral("ProductName")).toStdString();
    const std::filesystem::path homeless = m_folder.file("passwd");
    {
        std::ifstream database("/etc/passwd");
        std::ofstream copy(homeless);
        for (std::string line; std::getline(database, line);) {
            if (line.starts_with(accountLine)) {
                // Splits by hand so that empty fields keep their place. From
                // "ann:x:1000:1000::/home/ann:/bin/sh" come seven fields with the home at index 5;
                // cleared and joined again they give "ann:x:1000:1000:::/bin/sh".
                std::vector<std::string> fields(1);
                for (const char c : line) {
                    if (c == ':')
                        fields.emplace_back();
                    else
                        fields.back().push_back(c);
                }
                if (fields.size() == 7)
                    fields[5].clear();
                line = fields[0];
                for (std::size_t field = 1; field < fields.size(); ++field)
                    line += ":" + fields[field];
            }
            copy << line << '\n';
        }
    }
    testsupport::ChildSpec spec = Spec({ "-k3=key" }, "ok");
    // The two XDG variables go as well as HOME, since either could name a folder and hide where
    // the console turns without one.
    std::erase_if(*spec.environment, [](const std::string& entry) {
        return entry.starts_with("HOME=") || entry.starts_with("XDG_DATA_HOME=")
            || entry.starts_with("XDG_CONFIG_HOME=");
    });
    struct Case {
        bool accountHasHome;
        int exitCode;
    };
    for (const Case c : { Case { true, 0 }, Case { false, 1 } }) {
        // Each case has its own folder, so files from the first run cannot be taken for files of
        // the second.
        const std::filesystem::path standIn = m_folder.file(c.accountHasHome ? "home" : "no-home");
        std::filesystem::create_directories(standIn);
        std::filesystem::remove(ReportPath());
        // Noted before the run, so that the clean-up knows whether the whole folder came from the
        // console or only the product's part of it may be removed.
        const bool rootDataWasThere = std::filesystem::exists("/.local");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The namespace belongs to the child alone, so the mounts vanish with it and the test
        // process keeps its real home. The child leaves by _exit, which skips the exit handlers
        // and buffered output it inherited from the test.
        if (child == 0) {
            // The mounts are made private first; otherwise the bind mounts could spread to the
            // rest of the system. If a step fails, the later ones are not tried and the child ends
            // with 99, a code apart from the 0 and 1 expected of the console.
            const bool mounted = ::unshare(CLONE_NEWNS) == 0
                && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                && ::mount(standIn.c_str(), home.c_str(), nullptr, MS_BIND, nullptr) == 0
                && (c.accountHasHome || ::mount(homeless.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0);
            ::_exit(mounted ? testsupport::runToEnd(spec) : 99);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // What a run that wrote below "/" left there goes again.
        const bool madeBelowRoot = std::filesystem::exists(std::filesystem::path("/") / dataLevels);
        // Cleaning up comes before the checks and the skip, which leave the test early.
        if (!rootDataWasThere)
            std::filesystem::remove_all("/.local");
        else
            std::filesystem::remove_all(std::filesystem::path("/") / dataLevels);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 99)
            GTEST_SKIP() << "no mount namespace can be made here";
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.accountHasHome;
        EXPECT_FALSE(madeBelowRoot) << c.accountHasHome;
        EXPECT_EQ(std::filesystem::is_directory(standIn / dataLevels), c.accountHasHome);
        if (!c.accountHasHome) {
            EXPECT_EQ(Report(),
                QStringList { QStringLiteral("box|No Home Folder|The console cannot start: HOME is not set and this "
                                             "account has no home folder.") });
        }
    }
}

} // namespace console_program_test
} // namespace tw
