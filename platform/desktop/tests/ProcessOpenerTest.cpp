// A recording stand-in on PATH ("stand-in") writes its arguments, one a line,
// and exits with $TW_RECORDED_EXIT.

#include "platform/desktop/ProcessOpener.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include "platform/posix/UniqueFd.h"

#include "testing/EnvironmentOverride.h"
#include "testing/HostProcesses.h"
#include "testing/RecordingProgram.h"
#include "testing/StarterSignals.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tw::desktop {
namespace process_opener_test {

class ProcessOpenerTest : public ::testing::Test {
protected:
    // The arguments of the stand-in's run, once it has ended.
    QStringList Recorded() const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_standIn.recorded(); }, 10000));
        QStringList arguments;
        for (const std::string& argument : m_standIn.arguments())
            arguments << QString::fromStdString(argument);
        return arguments;
    }

    // The programs this test process started that have not been reaped, or
    // those of them in the given state ('Z' for zombies).
    static long Children(char state = 0)
    {
        const std::vector<testsupport::HostProcess> all = testsupport::hostProcesses();
        return std::count_if(all.begin(), all.end(), [state](const testsupport::HostProcess& each) {
            return each.parent == ::getpid() && (state == 0 || each.state == state);
        });
    }

    // A started program may still be on its way out when its test has seen
    // what it wrote: the opener reaps it while events run, so that no test
    // meets another's children.
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return Children() == 0; }, 10000));
    }

    testsupport::TempFolder m_folder { "tw-opener" };
    testsupport::EnvironmentOverride m_environment;
    testsupport::RecordingProgram m_standIn { m_folder, m_environment, "stand-in" };
    ProcessOpener m_opener;
};

const QStringList kArguments { QStringLiteral("it's a \"file\" $HOME; `x`.txt"), QStringLiteral(""),
    QStringLiteral("--flag") };

TEST_F(ProcessOpenerTest, StartHandsTheArgumentVectorOverWithoutAShell)
{
    const Status started = m_opener.Start(QStringList { QStringLiteral("stand-in") } + kArguments, {});
    ASSERT_TRUE(started.isOk()) << started.message();
    EXPECT_EQ(Recorded(), kArguments);
}

TEST_F(ProcessOpenerTest, StartRunsTheProgramInTheFolder)
{
    const QString folder = QString::fromStdString(m_folder.makeFolder("work dir"));
    const QString record = QString::fromStdString(m_folder.file("pwd"));
    const QStringList command { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("pwd > \"$0.tmp\"; mv \"$0.tmp\" \"$0\""), record };
    ASSERT_TRUE(m_opener.Start(command, folder).isOk());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    EXPECT_EQ(m_folder.read("pwd"), folder.toStdString() + "\n");
}

// A console whose working folder was removed while it ran still starts the
// programs that name no folder (a sound, the mail program, the browser):
// they run in the console's folder as it is.
TEST_F(ProcessOpenerTest, StartWithNoFolderWorksWhenTheConsolesFolderIsGone)
{
    const std::string gone = m_folder.makeFolder("gone");
    const QString record = QString::fromStdString(m_folder.file("ran"));
    const QStringList command { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("echo $$ > \"$0.tmp\"; mv \"$0.tmp\" \"$0\""), record };
    const UniqueFd own(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(own.isValid());
    const bool removed = ::chdir(gone.c_str()) == 0 && ::rmdir(gone.c_str()) == 0;
    const Status started = removed ? m_opener.Start(command, {}) : Status::ok();
    ASSERT_EQ(::fchdir(own.get()), 0);
    ASSERT_TRUE(removed);
    ASSERT_TRUE(started.isOk()) << started.message();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    const pid_t program = std::stoi(m_folder.read("ran"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(program, 0) != 0 && errno == ESRCH; }, 10000))
        << "the program ended and was reaped";
}

TEST_F(ProcessOpenerTest, AStartedOrLaunchedProgramInheritsNoDescriptorOfTheConsole)
{
    // A descriptor the console holds without close-on-exec, above those a
    // shell uses for itself.
    const int open = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(open, 0);
    const int held = ::fcntl(open, F_DUPFD, 200);
    ::close(open);
    ASSERT_GE(held, 200);
    const QString probe = QStringLiteral("/proc/self/fd/%1").arg(held);
    ASSERT_TRUE(QFileInfo::exists(probe));
    const QString record = QString::fromStdString(m_folder.file("held"));
    const QStringList command { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("if [ -e /proc/$$/fd/%1 ]; then echo held; else echo closed; fi > \"$0.tmp\"; "
                       "mv \"$0.tmp\" \"$0\"")
            .arg(held),
        record };
    ASSERT_TRUE(m_opener.Start(command, {}).isOk());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    EXPECT_EQ(m_folder.read("held"), "closed\n") << "started";
    QFile::remove(record);
    const Result<std::unique_ptr<QProcess>> launched = m_opener.Launch(command);
    ASSERT_TRUE(launched.isOk()) << launched.status().message();
    ASSERT_TRUE((*launched)->waitForFinished(10000));
    ::close(held);
    EXPECT_EQ(m_folder.read("held"), "closed\n") << "launched";
}

// Whatever the console blocks or ignores (a console started in the
// background by a shell ignores SIGINT), a started or launched program
// begins with no signal blocked and none ignored.
TEST_F(ProcessOpenerTest, AStartedOrLaunchedProgramStartsWithNoSignalBlockedOrIgnored)
{
    using testsupport::StandardSignals;
    const QString record = QString::fromStdString(m_folder.file("status"));
    const QStringList command { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("cat /proc/self/status > \"$0.tmp\"; mv \"$0.tmp\" \"$0\""), record };
    std::optional<testsupport::StarterSignals> starter(std::in_place, SIGINT, SIGUSR1);
    const Status started = m_opener.Start(command, {});
    const bool recorded = started.isOk() && QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000);
    const std::string fromStart = m_folder.read("status");
    QFile::remove(record);
    const Result<std::unique_ptr<QProcess>> launched = m_opener.Launch(command);
    const bool ended = launched.isOk() && (*launched)->waitForFinished(10000);
    starter.reset();

    ASSERT_TRUE(recorded) << started.message();
    EXPECT_EQ(StandardSignals(fromStart, "SigBlk"), 0U) << "started: " << fromStart;
    EXPECT_EQ(StandardSignals(fromStart, "SigIgn"), 0U) << "started: " << fromStart;
    ASSERT_TRUE(ended) << launched.status().message();
    const std::string fromLaunch = m_folder.read("status");
    EXPECT_EQ(StandardSignals(fromLaunch, "SigBlk"), 0U) << "launched: " << fromLaunch;
    EXPECT_EQ(StandardSignals(fromLaunch, "SigIgn"), 0U) << "launched: " << fromLaunch;
}

// Three viewers opened at once and closed, and no program opened after them:
// none of them stays behind as a zombie while the console runs on.
TEST_F(ProcessOpenerTest, StartedProgramsAreReapedWhenTheyEnd)
{
    ASSERT_EQ(Children(), 0);
    const QString closed = QString::fromStdString(m_folder.file("closed"));
    const QStringList viewer { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.05; done"), closed };
    for (int count = 0; count < 3; ++count)
        ASSERT_TRUE(m_opener.Start(viewer, {}).isOk());
    EXPECT_EQ(Children(), 3);
    m_folder.write("closed", "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Children() == 0; }, 10000)) << Children('Z') << " zombies";
}

TEST_F(ProcessOpenerTest, LaunchGivesTheRunningChildWithItsExitCode)
{
    m_environment.set("TW_RECORDED_EXIT", "3");
    auto launched = m_opener.Launch(QStringList { QString::fromStdString(m_folder.file("bin/stand-in")) } + kArguments);
    ASSERT_TRUE(launched.isOk()) << launched.status().message();
    QProcess& child = **launched;
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_EQ(Recorded(), kArguments);
}

TEST_F(ProcessOpenerTest, AProgramThatIsNotThereFailsWithEnoent)
{
    const QStringList missing[] = { {}, { QString() }, { QStringLiteral("no-such-program"), QStringLiteral("x") },
        { QString::fromStdString(m_folder.file("bin/absent")) } };
    for (const QStringList& command : missing) {
        const Status started = m_opener.Start(command, {});
        EXPECT_EQ(started.code(), ENOENT) << command.join(u' ').toStdString();
        const auto launched = m_opener.Launch(command);
        ASSERT_FALSE(launched.isOk()) << command.join(u' ').toStdString();
        EXPECT_EQ(launched.status().code(), ENOENT) << command.join(u' ').toStdString();
    }
}

TEST_F(ProcessOpenerTest, TheRecordingOpenerKeepsEveryCommandAndAnswersAScriptedFailure)
{
    test::RecordedOpener recorded;
    EXPECT_TRUE(recorded.Start({ QStringLiteral("xdg-open"), QStringLiteral("/tmp/a b.htm") }, {}).isOk());
    recorded.FailNext(EACCES);
    EXPECT_EQ(recorded.Start({ QStringLiteral("viewer") }, QStringLiteral("/tmp")).code(), EACCES);
    recorded.FailNext(ENOENT);
    EXPECT_EQ(recorded.Launch({ QStringLiteral("stand-in") }).status().code(), ENOENT);
    EXPECT_FALSE(m_standIn.recorded()) << "nothing ran";

    auto launched = recorded.Launch({ QStringLiteral("stand-in"), QStringLiteral("x") });
    ASSERT_TRUE(launched.isOk());
    ASSERT_TRUE((*launched)->waitForFinished(10000));
    EXPECT_EQ(Recorded(), QStringList { QStringLiteral("x") });

    using Call = test::RecordedOpener::Call;
    EXPECT_EQ(recorded.calls(),
        (QList<Call> { { { QStringLiteral("xdg-open"), QStringLiteral("/tmp/a b.htm") }, {}, false },
            { { QStringLiteral("viewer") }, QStringLiteral("/tmp"), false },
            { { QStringLiteral("stand-in") }, {}, true },
            { { QStringLiteral("stand-in"), QStringLiteral("x") }, {}, true } }));
}

// A program the caller stopped watching: the opener deletes its object once
// it has ended (its finished handler still runs), and ends and reaps one still
// running when the opener goes.
TEST_F(ProcessOpenerTest, KeptProgramsGoWhenTheyEndOrWithTheOpener)
{
    Result<std::unique_ptr<QProcess>> quick = m_opener.Launch({ QStringLiteral("true") });
    ASSERT_TRUE(quick) << quick.status().message();
    bool finished = false;
    QObject::connect(quick->get(), &QProcess::finished, quick->get(), [&finished] { finished = true; });
    const QPointer<QProcess> quickObject = quick->get();
    m_opener.Keep(std::move(*quick));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished && quickObject.isNull(); }, 10000));

    qint64 pid = 0;
    {
        ProcessOpener opener;
        Result<std::unique_ptr<QProcess>> slow = opener.Launch({ QStringLiteral("sleep"), QStringLiteral("60") });
        ASSERT_TRUE(slow) << slow.status().message();
        pid = (*slow)->processId();
        opener.Keep(std::move(*slow));
    }
    ASSERT_GT(pid, 0);
    // Reaped, not only killed: no zombie of it is left.
    errno = 0;
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

} // namespace process_opener_test
} // namespace tw::desktop
