/*
 * Runs CPerlRun against a launcher script that each test writes for itself, most often one that
 * hands over to the system's perl. The fixture puts the launcher's folder on PATH and gives the
 * runs a private folder, which has to be empty again after a run; that check recurs in many tests.
 * The tests cover what a script sees of its environment, how its output is decoded, masked and
 * traced, retries, stopping, and the cleaning up after a killed console. Three tests start this
 * same test program again as a child or serve as that child.
 */
#include "console/scripts/PerlRun.h"
#include "console/core/tests/LogCapture.h"
#include "console/scripts/PerlRunStop.h"
#include "console/scripts/tests/ProcessProbe.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tw::scripts {
namespace {

using test::ScriptTestContext;

// The test context reads its temporary folder, Perl flags and user name from t.inputs, so a test
// sets them there before it makes the run. Each test gets new folders, so counters and files never
// carry over.
class PerlRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(bin.isValid());
        QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        t.inputs.tempFolder = temp.path();
        // The relative entry comes first on purpose: the search for the launcher has to pass over
        // it and go on to the absolute folders.
        environment.set(
            "PATH", (QStringLiteral("relative/bin:") + bin.path() + QStringLiteral(":/usr/bin:/bin")).toStdString());
        // Both variables name a folder that does not exist; the first test checks that the script
        // no longer sees either of them.
        environment.set("PERL5LIB", "/planted/lib");
        environment.set("PERLLIB", "/planted/lib");
    }

    // The body follows the "#!/bin/sh" line. Bodies that start perl use exec, so perl takes over
    // the launcher's process and keeps its process ID, which the stop test relies on.
    void installLauncher(const QByteArray& body)
    {
        QFile launcher(bin.filePath(QStringLiteral("QuenraPerl")));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        launcher.write("#!/bin/sh\n" + body);
        launcher.close();
        launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A launcher that reports the script as locked for the first `locked` runs.
    void installLockedLauncher(int locked)
    {
        // Each attempt is a new process, so the limit and the number of runs so far are kept in
        // files beside the launcher. With a limit of 2, runs 1 and 2 write the error and exit with
        // 2, and run 3 prints "done". The empty for loop leaves the last argument, the script's
        // path, in $last.
        QFile limit(bin.filePath(QStringLiteral("limit")));
        ASSERT_TRUE(limit.open(QIODevice::WriteOnly));
        limit.write(QByteArray::number(locked));
        limit.close();
        installLauncher("dir=$(dirname \"$0\")\n"
                        "n=$(cat \"$dir/count\" 2>/dev/null || echo 0)\n"
                        "n=$((n+1))\n"
                        "echo $n > \"$dir/count\"\n"
                        "for last; do :; done\n"
                        "if [ $n -le $(cat \"$dir/limit\") ]; then\n"
                        "  echo \"Can't open perl script \\\"$last\\\": Permission denied\" >&2\n"
                        "  exit 2\n"
                        "fi\n"
                        "echo done\n");
    }

    // Gives 0 when the launcher has not run yet and so has written no count.
    int runs() const
    {
        QFile count(bin.filePath(QStringLiteral("count")));
        return count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toInt() : 0;
    }

    QStringList leftovers() const
    {
        // The System filter also lists links whose target is gone, which would otherwise go
        // unnoticed as leftovers.
        return QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    }

    QTemporaryDir temp;
    QTemporaryDir bin;
    testsupport::EnvironmentOverride environment;
    ScriptTestContext t;
};

TEST_F(PerlRunTest, RealPerlGivesOutputAndErrorsAndLeavesNoFile)
{
    installLauncher("exec perl \"$@\"\n");
    // The extra blanks must not turn into empty arguments. The -l flag ends each print with a line
    // break, which is why the prints of the script come back as separate lines.
    t.inputs.perlFlags = QStringLiteral("  -w   -l ");
    const QStringList script { QStringLiteral("print 'out ' . (-t STDIN ? 'terminal' : 'no terminal');"),
        QStringLiteral("print exists $ENV{PERL5LIB} || exists $ENV{PERLLIB} ? 'perl lib' : 'no perl lib';"),
        QStringLiteral("open(my $data, '<', $ARGV[0]) if @ARGV;"), QStringLiteral("print STDERR 'trouble';"),
        QStringLiteral("print 'Zürich';") };
    CPerlRun run(t.context, QStringLiteral("Test"), QStringLiteral("x"), script, true, true);
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(),
        (QStringList { QStringLiteral("out no terminal"), QStringLiteral("no perl lib"), QStringLiteral("Zürich") }));
    EXPECT_EQ(run.GetErrors(), QStringList { QStringLiteral("trouble") });
    EXPECT_EQ(run.GetTitle(), QStringLiteral("Test (x)"));
    // The process ID goes into the name as eight upper-case hexadecimal digits: 4660 would read
    // 00001234. The leading 0 after KOR is the number given to Run.
    EXPECT_TRUE(run.GetScriptFile().endsWith(
        QStringLiteral("KOR-0-1-%1-J.-Smith-Adm-PERL-Script.pl")
            .arg(QString::number(::getpid(), 16).toUpper().rightJustified(8, QLatin1Char('0')))));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

TEST_F(PerlRunTest, HostPerlOptionsPutNoFolderBeforeTheLaunchersOwn)
{
    // The launcher's -I folder must come first on @INC; PERL5OPT's -I would
    // go before it and -M would load a module before the script runs.
    installLauncher("exec perl -I/launcher/lib \"$@\"\n");
    environment.set("PERL5OPT", "-I/planted/opt -Mstrict");
    t.inputs.perlFlags = QStringLiteral("-l");
    // Each line answers one question: which folder is first on @INC, whether the variable got
    // through, and whether strict is on. Under strict the undeclared variable would stop the
    // script before it printed anything.
    const QStringList script { QStringLiteral("print $INC[0];"),
        QStringLiteral("print exists $ENV{PERL5OPT} ? 'perl options' : 'no perl options';"),
        QStringLiteral("$undeclared = 1; print 'no strict';") };
    CPerlRun run(t.context, QStringLiteral("Options"), QString(), script, false, false);
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(),
        (QStringList {
            QStringLiteral("/launcher/lib"), QStringLiteral("no perl options"), QStringLiteral("no strict") }));
    EXPECT_TRUE(run.GetErrors().isEmpty()) << run.GetErrors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PerlRunTest, ALocaleTheSystemLacksAddsNoWarningToTheErrors)
{
    // A session from another computer may name a locale this one has not
    // installed; perl would warn about it on every run.
    installLauncher("exec perl \"$@\"\n");
    t.inputs.perlFlags = QStringLiteral("-l");
    environment.set("LC_ALL", "xx_YY.UTF-8");
    environment.set("LC_CTYPE", "UTF-8");
    environment.set("LANG", "C");
    // Only the variables that name a lacking locale are taken away; LANG names "C", which exists
    // on each system, and reaches the script unchanged.
    const QStringList script { QStringLiteral(
                                   "print exists $ENV{LC_ALL} || exists $ENV{LC_CTYPE} ? 'lacking' : 'none';"),
        QStringLiteral("print $ENV{LANG};") };
    CPerlRun run(t.context, QStringLiteral("Locale"), QString(), script, false, false);
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(), (QStringList { QStringLiteral("none"), QStringLiteral("C") }));
    EXPECT_TRUE(run.GetErrors().isEmpty()) << run.GetErrors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PerlRunTest, ErrorLinesReadTheScriptsTextsAsTheOutputDoes)
{
    // The script file is UTF-8, so a die with a literal "ü" writes its UTF-8
    // bytes, as do the module's texts (an emoji file name); a lone Latin-1
    // byte still reads as its Windows-1252 character.
    installLauncher("exec perl \"$@\"\n");
    // The doubled backslashes leave the escapes to Perl: \xE9 becomes a single byte that is not
    // valid UTF-8, and the next line writes the four UTF-8 bytes of U+1F600.
    const QStringList script { QStringLiteral("print STDERR \"caf\\xE9\\n\";"),
        QStringLiteral("print STDERR \"smile \\xF0\\x9F\\x98\\x80\\n\";"), QStringLiteral("print 'Zürich';"),
        QStringLiteral("die \"Zürich missing\\n\";") };
    CPerlRun run(t.context, QStringLiteral("Test"), QStringLiteral("x"), script, false, false);
    // The script ends with die and so with a failure status, yet Run returns true: the result says
    // that the interpreter ran, not that the script succeeded.
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(), QStringList { QStringLiteral("Zürich") });
    EXPECT_EQ(run.GetErrors(),
        (QStringList { QStringLiteral("café"), QStringLiteral("smile \U0001F600"), QStringLiteral("Zürich missing") }));
}

TEST_F(PerlRunTest, DataLinesReachTheScriptBesideIt)
{
    installLauncher("exec perl \"$@\"\n");
    // The data file has the script's name with Data.txt in place of Script.pl, and $0 holds the
    // script's path, so a script can find its data without being given a name.
    const QStringList script { QStringLiteral("my $name = $0; $name =~ s/Script\\.pl$/Data.txt/;"),
        QStringLiteral("open(my $in, '<', $name) or die; print while <$in>;") };
    CPerlRun run(t.context, QStringLiteral("Data"), QString(), script,
        QStringList { QStringLiteral("one"), QStringLiteral("two") }, false, false);
    ASSERT_TRUE(run.Run(1));
    EXPECT_EQ(run.GetOutput(), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    // The number given to Run comes first in the file name, so this run has 1 where the earlier
    // ones have 0.
    EXPECT_TRUE(run.GetScriptFile().contains(QStringLiteral("/KOR-1-1-")));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PerlRunTest, TheFileNamesKeepTheUsersLettersBeyondTheBasicPlane)
{
    // U+20000 is a letter, U+1F600 none; each is a surrogate pair, whose
    // halves are neither alone.
    installLauncher("exec perl \"$@\"\n");
    const QString letter = QString::fromUcs4(U"\U00020000");
    t.inputs.userName = letter + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" Li");
    CPerlRun run(t.context, QStringLiteral("Names"), QString(), { QStringLiteral("print 'ran';") }, false, false);
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(), QStringList { QStringLiteral("ran") });
    // The letter stays whole, the emoji is dropped and the blank becomes a hyphen. A test of
    // single UTF-16 units would have lost the letter as well.
    EXPECT_TRUE(run.GetScriptFile().endsWith(QStringLiteral("-%1-Li-PERL-Script.pl").arg(letter)))
        << run.GetScriptFile().toStdString();
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PerlRunTest, TracesShowPasswordsMasked)
{
    installLauncher("exec perl \"$@\"\n");
    tw::test::LogCapture log;
    SecretMask secrets;
    // The quote and the dollar sign make the written forms differ: the script holds the password
    // escaped for Perl, while its output and errors hold it as typed. Both forms must be masked in
    // the traces.
    secrets.Add(QStringLiteral("s3cr\"t$"));
    const QStringList script { QStringLiteral("my $password = \"s3cr\\\"t\\$\";"),
        QStringLiteral("print \"$password\\n\"; print STDERR \"bad $password\\n\";") };
    CPerlRun run(t.context, QStringLiteral("Secret"), QString(), script, true, true);
    // The mask has to be set before Run, because the traces are written while it runs.
    run.SetSecretMask(secrets);
    ASSERT_TRUE(run.Run(0));
    // Masking applies to the traces only; the caller gets the output with the password in it.
    EXPECT_EQ(run.GetOutput(), QStringList { QStringLiteral("s3cr\"t$") });
    int traces = 0;
    for (const auto& entry : log.Entries()) {
        if (!entry->GetTitle().startsWith(QStringLiteral("\"Secret\" - PERL")))
            continue;
        ++traces;
        EXPECT_TRUE(entry->GetLines().filter(QStringLiteral("s3cr")).isEmpty()) << entry->GetTitle().toStdString();
        EXPECT_FALSE(entry->GetLines().filter(QStringLiteral("********")).isEmpty()) << entry->GetTitle().toStdString();
    }
    // The count matters as much as the checks in the loop, which would pass without testing
    // anything if no title matched.
    EXPECT_EQ(traces, 3);
}

// Records the "RegisteredMessage::Script" values it receives.
class ScriptPane final : public QObject {
public:
    // Takes only the script message and leaves every other event to QObject. The cast to
    // RegisteredMessageEvent depends on the type having been compared first.
    bool event(QEvent* event) override
    {
        if (event->type() != shell::MessageRegistry::type(shell::RegisteredMessage::Script))
            return QObject::event(event);
        states.append(static_cast<shell::RegisteredMessageEvent*>(event)->lParam());
        return true;
    }
    QList<qint64> states;
};

TEST_F(PerlRunTest, MainWindowHearsWhenAScriptRuns)
{
    installLauncher("exec perl \"$@\"\n");
    shell::ReceiverRegistry receivers;
    ScriptPane pane;
    t.context.SetMainWindow(&receivers, receivers.add(&pane));
    CPerlRun sent(t.context, QStringLiteral("Sent"), QString(), { QStringLiteral("1;") }, false, false);
    ASSERT_TRUE(sent.Run(0));
    // Run(0) delivers both states before it returns, 1 at the start and 0 at the end, so they are
    // here without any event processing.
    EXPECT_EQ(pane.states, (QList<qint64> { 1, 0 }));
    CPerlRun posted(t.context, QStringLiteral("Posted"), QString(), { QStringLiteral("1;") }, false, false);
    ASSERT_TRUE(posted.Run(1));
    // Run(1) only queues its messages for the pane; they arrive when the posted events are sent.
    QCoreApplication::sendPostedEvents(&pane);
    EXPECT_EQ(pane.states, (QList<qint64> { 1, 0, 1, 0 }));
    // Without a main window the run still works and tells nobody, so the number of states stays at
    // four.
    t.context.SetMainWindow(nullptr, 0);
    CPerlRun unheard(t.context, QStringLiteral("None"), QString(), { QStringLiteral("1;") }, false, false);
    EXPECT_TRUE(unheard.Run(0));
    EXPECT_EQ(pane.states.size(), 4);
}

TEST_F(PerlRunTest, LockedScriptIsTriedAgainUpToAHundredTimes)
{
    tw::test::LogCapture log;
    installLockedLauncher(2);
    CPerlRun twice(t.context, QStringLiteral("Locked"), QString(), { QStringLiteral("1;") }, false, false);
    EXPECT_TRUE(twice.Run(0));
    EXPECT_EQ(twice.GetOutput(), QStringList { QStringLiteral("done") });
    // Two locked attempts and the one that worked make three. The logged time counts the locked
    // ones only, at 100 ms each: 200 ms.
    EXPECT_EQ(runs(), 3);
    const auto ran = log.WithTitle(QStringLiteral("Ran PERL script %1 -").arg(twice.GetScriptFile()));
    ASSERT_EQ(ran.size(), 1U);
    EXPECT_EQ(ran[0]->GetLines(), QStringList { QStringLiteral("File locked for at least 200 ms") });

    // The count file outlives the first run; left in place, its 3 would be added to the attempts
    // counted below.
    QFile::remove(bin.filePath(QStringLiteral("count")));
    // A limit far above kAttempts keeps the script locked for good, so the run gives up by its own
    // count: 100 attempts at 100 ms make the 10000 ms in the log.
    installLockedLauncher(1000);
    CPerlRun never(t.context, QStringLiteral("Locked"), QString(), { QStringLiteral("1;") }, false, false);
    EXPECT_FALSE(never.Run(1));
    EXPECT_EQ(runs(), CPerlRun::kAttempts);
    // The launcher writes its error on each attempt, but only one line is kept, so the errors of
    // earlier attempts do not pile up.
    EXPECT_EQ(never.GetErrors().size(), 1);
    const auto failed = log.WithTitle(QStringLiteral("Failed to run PERL script %1 -").arg(never.GetScriptFile()));
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(failed[0]->GetLines(), QStringList { QStringLiteral("File locked for at least 10000 ms") });
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PerlRunTest, NoInterpreterInAnAbsolutePathEntryMeansNoRun)
{
    // No launcher has been installed yet: the relative entry does not count, and the absolute
    // folder has no interpreter in it.
    EXPECT_TRUE(CPerlRun::FindInterpreter(QStringLiteral("relative/bin:") + temp.path()).isEmpty());
    CPerlRun run(t.context, QStringLiteral("None"), QString(), { QStringLiteral("1;") }, false, false);
    EXPECT_FALSE(run.Run(0));
    EXPECT_TRUE(run.GetOutput().isEmpty());
    EXPECT_TRUE(leftovers().isEmpty());

    // Without the private folder nothing is written anywhere.
    installLauncher("exec perl \"$@\"\n");
    // The launcher is there now, so the empty folder name is the only reason left for the run to
    // fail.
    t.inputs.tempFolder.clear();
    CPerlRun homeless(t.context, QStringLiteral("None"), QString(), { QStringLiteral("print 1;") }, false, false);
    EXPECT_FALSE(homeless.Run(0));
    EXPECT_FALSE(QFileInfo::exists(homeless.GetScriptFile()));
}

TEST_F(PerlRunTest, PlantedLinkIsNeverFollowed)
{
    installLauncher("exec perl \"$@\"\n");
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    const QString prefix = QStringLiteral("KOR-0-1-%1-J.-Smith-Adm-")
                               .arg(QString::number(::getpid(), 16).toUpper().rightJustified(8, QLatin1Char('0')));
    // The links carry the very names the run is about to use for its script, output and errors,
    // and all lead to the victim. A run that opened an existing name for writing would overwrite
    // "keep".
    for (const char* name : { "PERL-Script.pl", "PERL-Output.txt", "PERL-Errors.txt" })
        ASSERT_TRUE(QFile::link(victim, QDir(temp.path()).filePath(prefix + QLatin1String(name))));
    CPerlRun run(t.context, QStringLiteral("Link"), QString(), { QStringLiteral("print 'fine';") }, false, false);
    EXPECT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(), QStringList { QStringLiteral("fine") });
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    // The links are gone as well, so the run took their names for its own files and then removed
    // those.
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PerlRunTest, AStoppedRunEndsWithWhatItsScriptStarted)
{
    installLauncher("exec perl \"$@\"\n");
    QTemporaryDir marks;
    const QString child = QDir(marks.path()).filePath(QStringLiteral("child"));
    const QString started = QDir(marks.path()).filePath(QStringLiteral("started"));
    // The forked child becomes a sleep of its own, which would outlive the interpreter if only
    // that were ended. Its process ID and the script's are written to the mark files for the test
    // to follow.
    const QStringList script { QStringLiteral("my $child = fork(); exec('sleep', '300') if $child == 0;"),
        // Each mark is renamed into place once written: it never exists empty.
        QStringLiteral("open(my $c, '>', '%1.part') or die; print $c $child; close $c; rename('%1.part', '%1');")
            .arg(child),
        QStringLiteral("open(my $s, '>', '%1.part') or die; print $s $$; close $s; rename('%1.part', '%1');")
            .arg(started),
        QStringLiteral("sleep 300; print 'late';") };
    PerlRunStop stop;
    CPerlRun run(t.context, QStringLiteral("Stopped"), QString(), script, false, false);
    run.SetStop(&stop);
    bool ran = false;
    // The run blocks until its script ends, so it needs a thread of its own here. The test reads
    // ran only after join, when the thread can no longer write to it.
    std::thread worker([&] { ran = run.Run(1); });
    // Waiting for both marks makes sure that the interpreter and its child exist before the stop;
    // otherwise the checks below could pass without a child to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started) && QFile::exists(child); }, 20000));
    const qint64 interpreter = test::PidInFile(started);
    const qint64 sleeper = test::PidInFile(child);
    EXPECT_TRUE(test::ProcessAlive(interpreter));
    stop.Stop();
    worker.join();
    // A stopped run still counts as one that ran; the missing "late" in the output shows that it
    // was cut short.
    EXPECT_TRUE(ran) << "the interpreter ran";
    EXPECT_TRUE(run.GetOutput().isEmpty());
    EXPECT_FALSE(test::ProcessAlive(interpreter));
    // The sleeper is the script's child and not this program's, so its end may show a little after
    // Run has returned; hence the wait in place of a single check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !test::ProcessAlive(sleeper); }, 20000))
        << "the script's own children end too";
    EXPECT_TRUE(leftovers().isEmpty());

    // A run that starts after the stop is ended at once.
    CPerlRun later(
        t.context, QStringLiteral("Later"), QString(), { QStringLiteral("sleep 300; print 'late';") }, false, false);
    // The stop object stays stopped, so a run given the same one ends without waiting out the 300
    // seconds.
    later.SetStop(&stop);
    EXPECT_TRUE(later.Run(0));
    EXPECT_TRUE(later.GetOutput().isEmpty());
    EXPECT_TRUE(leftovers().isEmpty());
}

// Run by the test below in a child, the console of a run its test kills: a
// run with data lines whose script waits while the console lives.
TEST_F(PerlRunTest, DISABLED_ARunWhoseScriptWaitsWhileTheConsoleLives)
{
    installLauncher("exec perl \"$@\"\n");
    // The parent test passes its own folder in this variable, so that it can see the files this
    // child's run leaves.
    t.inputs.tempFolder = qEnvironmentVariable("PERL_RUN_TEST_FOLDER");
    // The script checks its parent every 0.05 seconds. When the console is killed the script gets
    // another parent and ends by itself, so no perl process is left waiting.
    const QStringList script { QStringLiteral(
        "my $console = getppid(); select(undef, undef, undef, 0.05) while getppid() == $console;") };
    CPerlRun run(t.context, QStringLiteral("Held"), QString(), script, { QStringLiteral("data") }, false, false);
    EXPECT_TRUE(run.Run(0));
}

// Run by the test below in a child whose controlling terminal is a
// pseudo-terminal: the run's script says whether it could open it.
TEST_F(PerlRunTest, DISABLED_ARunOfAConsoleWithATerminal)
{
    installLauncher("exec perl \"$@\"\n");
    // Opening /dev/tty fails for a process without a controlling terminal, so "none" means the run
    // has cut its script off from the terminal.
    const QStringList script { QStringLiteral("print open(my $tty, '<', '/dev/tty') ? 'reached' : 'none';") };
    CPerlRun run(t.context, QStringLiteral("Terminal"), QString(), script, false, false);
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetOutput(), QStringList { QStringLiteral("none") });
}

// A console started from a terminal keeps the terminal to itself: a script
// that read it (a program asking for a password there) would be stopped for
// good in its background process group, and the console would wait on it
// without end.
TEST_F(PerlRunTest, AScriptCannotReachTheConsolesTerminal)
{
    // O_NOCTTY keeps the new terminal from becoming that of the test program itself; only the
    // child below is meant to get it.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    // ptsname returns a pointer to memory that a later call may overwrite, so the name is copied;
    // the child opens the terminal by it.
    const std::string side = ::ptsname(terminal);
    const char* const argv[] = { "/proc/self/exe", "--gtest_filter=PerlRunTest.DISABLED_ARunOfAConsoleWithATerminal",
        "--gtest_also_run_disabled_tests", nullptr };
    const pid_t console = ::fork();
    if (console == 0) {
        // Opening the terminal in a new session makes it the session's.
        if (::setsid() >= 0 && ::open(side.c_str(), O_RDWR) >= 0)
            ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ASSERT_GT(console, 0);
    int status = -1;
    // A signal can interrupt waitpid before the child has ended, so the call is repeated for as
    // long as EINTR is the reason.
    while (::waitpid(console, &status, 0) < 0 && errno == EINTR) { }
    ::close(terminal);
    // The child exits with 0 only if its one test passed; 127 means that the session, the terminal
    // or the start of the program failed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A console killed in the middle of a run leaves the run's files; the next
// console to start removes them and keeps those of a run still going, and
// whatever else is in the folder.
TEST_F(PerlRunTest, AStartingConsoleRemovesTheFilesOfAKilledConsolesRun)
{
    // The name starts like that of a run's file but lacks the numbers and the process ID, so the
    // cleaning has to leave it alone.
    const QString other = QDir(temp.path()).filePath(QStringLiteral("KOR-notes.txt"));
    QFile notes(other);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // The four files of a child console's run, once they are all there.
    const auto runFiles = [&](pid_t console) {
        const QString pid = QString::number(console, 16).toUpper().rightJustified(8, QLatin1Char('0'));
        return QDir(temp.path()).entryList({ QStringLiteral("KOR-0-1-%1-*").arg(pid) }, QDir::Files);
    };
    testsupport::ChildProcess killed;
    testsupport::ChildProcess live;
    for (testsupport::ChildProcess* console : { &killed, &live }) {
        ASSERT_TRUE(console->start(
            { { "/proc/self/exe", "--gtest_filter=PerlRunTest.DISABLED_ARunWhoseScriptWaitsWhileTheConsoleLives",
                  "--gtest_also_run_disabled_tests" },
                testsupport::childEnvironment({ "PERL_RUN_TEST_FOLDER=" + temp.path().toStdString() }), {}, {}, {} }));
        // A run with data lines has four files: script, data, output and errors. Waiting for all
        // four means the kill comes in the middle of the run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return runFiles(console->pid()).size() == 4; }, 20000))
            << runFiles(console->pid()).join(QLatin1Char(' ')).toStdString();
    }
    const QStringList liveFiles = runFiles(live.pid());
    // Both the process ID and the list of live files are taken before the kill, since they are
    // needed to tell the two runs' files apart afterwards.
    const pid_t killedPid = killed.pid();
    // SIGKILL cannot be caught, so the child has no chance to remove its files, and the next check
    // finds all four.
    killed.stop(SIGKILL);
    ASSERT_EQ(runFiles(killedPid).size(), 4) << "the killed console's run left its files";

    CPerlRun::RemoveLeftFiles(temp.path());
    // The process ID in a file's name tells whose it is: the files of the live child stay, those
    // of the killed one go. The list is sorted by name, which puts KOR-0 before KOR-notes.
    EXPECT_EQ(leftovers(), QStringList(liveFiles) << QStringLiteral("KOR-notes.txt"));
    live.stop(SIGKILL);
    // Once the second child is dead too, the same call removes its files: nothing but the state of
    // the process has changed in between.
    CPerlRun::RemoveLeftFiles(temp.path());
    EXPECT_EQ(leftovers(), QStringList { QStringLiteral("KOR-notes.txt") });
}

} // namespace
} // namespace tw::scripts
