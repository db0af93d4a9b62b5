/*
 * Runs DOS command definitions as real processes: a shell script records its arguments and working
 * folder, and the tests compare that record with what the definition asked for. Run gets its
 * surroundings from start(), which bundles the fallback folder, recorded message boxes, a waiting
 * function and the opener that keeps programs no longer waited for. The script is named through an
 * environment variable, so expansion is exercised along the way. Failures are read from the
 * recorded boxes and the captured log. recorded() deletes the record as it reads it, so a later
 * run cannot be mistaken for an earlier one.
 */
#include "console/tools/CommandLineText.h"
#include "console/tools/DosCommandDef.h"
#include "console/tools/DosCommandStart.h"
#include "console/tools/ui/DosCommandWait.h"

#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedBoxes.h"
#include "platform/desktop/ProcessOpener.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tw::tools {
namespace dos_command_run_test {

using namespace Qt::StringLiterals;
using testsupport::EnvironmentOverride;
using testsupport::TempFolder;

// A program that records its arguments (each ended by a NUL) and then, on
// a line of its own, the folder it was started in; with STOP_FILE set it
// first runs until that file exists (or its folder is gone).
constexpr const char* kRecorder = "#!/bin/sh\n"
                                  "if [ -n \"$STOP_FILE\" ]; then\n"
                                  "  while [ ! -e \"$STOP_FILE\" ] && [ -d \"${STOP_FILE%/*}\" ]; do sleep 0.05; done\n"
                                  "fi\n"
                                  ": > \"$RECORD_FILE.tmp\"\n"
                                  "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$RECORD_FILE.tmp\"; done\n"
                                  "printf '\\n%s' \"$(pwd -P)\" >> \"$RECORD_FILE.tmp\"\n"
                                  "mv \"$RECORD_FILE.tmp\" \"$RECORD_FILE\"\n";

struct Recorded {
    QStringList arguments;
    QString folder;
};

class DosCommandRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.write("bin/record.sh", kRecorder);
        // The script is started directly, so it needs the execute permission.
        std::filesystem::permissions(m_folder.file("bin/record.sh"), std::filesystem::perms::owner_all);
        m_folder.makeFolder("temp");
        // The blank in the name shows that a start folder is taken whole and not split.
        m_folder.makeFolder("start here");
        m_environment.set("RECORD_FILE", m_folder.file("record"));
        m_environment.set("TW_BIN", m_folder.file("bin"));
    }

    // Links are resolved because the script reports its folder with pwd -P; a temporary folder
    // reached through a link would otherwise compare unequal. A folder that does not exist gives
    // an empty text.
    QString path(const std::string& name) const
    {
        return QDir(QString::fromStdString(m_folder.file(name))).canonicalPath();
    }

    // Waiting is the default, so that the record is complete when Run returns.
    CDosCommandDef command(const QString& arguments, bool wait = true) const
    {
        CDosCommandDef definition;
        definition.SetTitle(QStringLiteral("Recorder"));
        definition.SetApplication(QStringLiteral("%TW_BIN%/record.sh"));
        definition.SetArguments(arguments);
        definition.SetWait(wait);
        return definition;
    }

    DosCommandStart start(std::function<bool(QProcess&)> waitFor = waitToTheEnd)
    {
        return DosCommandStart { path("temp"), m_boxes, std::move(waitFor), m_opener };
    }

    // -1 waits without a time limit.
    static bool waitToTheEnd(QProcess& program) { return program.waitForFinished(-1); }

    // What the recorder wrote; its arguments empty when it has not run.
    Recorded recorded() const
    {
        QFile file(QString::fromStdString(m_folder.file("record")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = file.readAll();
        // Removed at once, so that the next call finds a record only if the program ran again.
        file.remove();
        // The last line feed parts the arguments from the folder. For the arguments a and b the
        // part before it is "a", NUL, "b", NUL, which splits into a, b and an empty rest; with no
        // arguments only the empty rest is there, and dropping it leaves an empty list.
        const qsizetype end = all.lastIndexOf('\n');
        QStringList arguments;
        for (const QByteArray& argument : all.left(end).split('\0'))
            arguments << QString::fromUtf8(argument);
        arguments.removeLast(); // after the last NUL
        return { arguments, QString::fromUtf8(all.mid(end + 1)) };
    }

    TempFolder m_folder { "tw-dos" };
    EnvironmentOverride m_environment;
    tw::test::RecordedBoxes m_boxes;
    tw::test::LogCapture m_log;
    // Keeps a program the test stopped waiting for; it goes first, ending it.
    desktop::ProcessOpener m_opener;
};

TEST_F(DosCommandRunTest, CommandTextsBecomeArgumentVectors)
{
    // Backslashes are plain characters except before a quote, where two stand for one and an odd
    // one makes the quote literal: three and a quote give one backslash and a quote. Inside quotes
    // a doubled quote is one quote, a lone pair of quotes is an empty argument, and an open quote
    // runs to the end. Shell characters stay plain text, and %TW_BIN% is not expanded in arguments
    // although it is set.
    const std::pair<QString, QStringList> cases[] = {
        { u"a b  c"_s, { u"a"_s, u"b"_s, u"c"_s } },
        { u"\ta\tb "_s, { u"a"_s, u"b"_s } },
        { u"\"a b\" c"_s, { u"a b"_s, u"c"_s } },
        { u"x\"a b\"y"_s, { u"xa by"_s } },
        { u"a\\b\\\\c"_s, { u"a\\b\\\\c"_s } },
        { u"\"C:\\Program Files\\\\\" x"_s, { u"C:\\Program Files\\"_s, u"x"_s } },
        { u"\\\"quoted\\\""_s, { u"\"quoted\""_s } },
        { u"a\\\\\\\"b"_s, { u"a\\\"b"_s } },
        { u"\"a\"\"b\" c"_s, { u"a\"b"_s, u"c"_s } },
        { u"\"\" b"_s, { QString(), u"b"_s } },
        { u"\"open end"_s, { u"open end"_s } },
        { u"$HOME `id` ; |"_s, { u"$HOME"_s, u"`id`"_s, u";"_s, u"|"_s } },
        { u"%TW_BIN% x"_s, { u"%TW_BIN%"_s, u"x"_s } },
    };
    for (const auto& [text, expected] : cases) {
        // Each text is checked twice, by the splitter alone and by what a started program really
        // receives.
        EXPECT_EQ(SplitCommandLine(text), expected) << text.toStdString();
        ASSERT_TRUE(command(text).Run(start())) << text.toStdString();
        EXPECT_EQ(recorded().arguments, expected) << text.toStdString();
    }
    EXPECT_TRUE(SplitCommandLine(u"  "_s).isEmpty());
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(DosCommandRunTest, StartsInTheExpandedFolderOrTheTemporaryOne)
{
    m_environment.set("TW_START", m_folder.file("start here"));
    // With no start folder set, the program must start in the temporary folder handed over by
    // start().
    CDosCommandDef definition = command(QString());
    ASSERT_TRUE(definition.Run(start()));
    EXPECT_EQ(recorded().folder, path("temp"));

    // The start folder is expanded like the application, and the blank in the result does not turn
    // into an argument.
    definition.SetStartFolder(QStringLiteral("%TW_START%"));
    ASSERT_TRUE(definition.Run(start()));
    const Recorded run = recorded();
    EXPECT_EQ(run.folder, path("start here"));
    EXPECT_TRUE(run.arguments.isEmpty());
}

TEST_F(DosCommandRunTest, ExpansionsBeyondTheBufferKeepTheField)
{
    // Pads the folder of the recorder so that the expanded application is
    // exactly as long as the buffer allows, then one character longer.
    const QString bin = QString::fromStdString(m_folder.file("bin"));
    const QString tail = QStringLiteral("/record.sh");
    QString padded = bin;
    // Each "/." adds two characters without changing the folder meant. The loop therefore stops at
    // the limit or one short of it: with a limit of 100, a length of 58 ends at 100 and one of 57
    // at 99.
    while (padded.size() + tail.size() < kMaxExpandedField - 1)
        padded += QStringLiteral("/.");
    // One short is made up by a doubled slash, which also leaves the folder the same.
    if (padded.size() + tail.size() < kMaxExpandedField)
        padded.insert(bin.size(), QLatin1Char('/'));
    ASSERT_EQ(padded.size() + tail.size(), kMaxExpandedField);
    m_environment.set("TW_BIN", padded.toStdString());
    ASSERT_TRUE(command(u"fits"_s).Run(start()));
    EXPECT_EQ(recorded().arguments, QStringList { u"fits"_s });

    // One character over the limit: the field keeps its unexpanded text, which names no program,
    // so the start fails and the box shows the variable as written.
    m_environment.set("TW_BIN", (padded + QLatin1Char('/')).toStdString());
    EXPECT_FALSE(command(u"too long"_s).Run(start()));
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes()[0].contains(u"\"%TW_BIN%/record.sh\" too long"_s)) << m_boxes.boxes()[0].toStdString();

    // A variable missing from the environment, here an empty one, stays as it was written.
    EXPECT_EQ(ExpandEnvironmentField(u"%NOPE% stays"_s, QProcessEnvironment()), u"%NOPE% stays"_s);
}

TEST_F(DosCommandRunTest, AMissingProgramGivesOneLogEntryAndOneBox)
{
    CDosCommandDef definition = command(u"-x %TW_BIN%"_s);
    definition.SetApplication(QStringLiteral("%TW_BIN%/missing"));
    EXPECT_FALSE(definition.Run(start()));

    // The reported command line shows the application expanded and in quotes, but the arguments as
    // they were entered.
    const QString commandLine
        = QStringLiteral("\"%1/missing\" -x %TW_BIN%").arg(QString::fromStdString(m_folder.file("bin")));
    // The blank at the end belongs to the expected text.
    const QString error = QStringLiteral("The system cannot find the file specified. ");
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.boxes()[0],
        QStringLiteral("error:Starting New DOS Command Recorder|Error starting \"%1\" -\n \n%2")
            .arg(commandLine, error));
    const auto entries = m_log.WithTitle(u"Starting New DOS Command"_s);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), (QStringList { commandLine, error }));
    // Counts the entries of every title, so a second message under another title would fail too.
    EXPECT_EQ(m_log.Entries().size(), 1u);
}

TEST_F(DosCommandRunTest, UnusableProgramsAndFoldersAreStartFailures)
{
    // Written without the execute permission, so the file exists but cannot be started.
    m_folder.write("bin/plain.txt", "text");
    struct Row {
        const char* application;
        const char* startFolder;
        const char* error;
    };
    // A file that is not executable and a folder are both denied, a bare name is not found on the
    // path, and a missing start folder gets the path message although the program itself is fine.
    const Row rows[] = {
        { "%TW_BIN%/plain.txt", "", "Access is denied. " },
        { "%TW_BIN%", "", "Access is denied. " },
        { "no-such-program-on-path", "", "The system cannot find the file specified. " },
        { "%TW_BIN%/record.sh", "%TW_BIN%/none", "The system cannot find the path specified. " },
    };
    for (const Row& row : rows) {
        CDosCommandDef definition = command(QString());
        definition.SetApplication(QString::fromLatin1(row.application));
        definition.SetStartFolder(QString::fromLatin1(row.startFolder));
        EXPECT_FALSE(definition.Run(start())) << row.application;
        ASSERT_FALSE(m_boxes.boxes().isEmpty());
        EXPECT_TRUE(m_boxes.boxes().last().endsWith(QString::fromLatin1(row.error)))
            << m_boxes.boxes().last().toStdString();
    }
    // One box for each of the four rows, with none left out and none doubled.
    EXPECT_EQ(m_boxes.boxes().size(), 4);
}

TEST_F(DosCommandRunTest, AProgramNotWaitedForRunsOnItsOwn)
{
    bool waited = false;
    // The waiting function only records that it was called; with the wait option off, Run must
    // return without calling it.
    ASSERT_TRUE(command(u"alone"_s, false).Run(start([&waited](QProcess&) { return waited = true; })));
    EXPECT_FALSE(waited);
    // The script writes to a temporary name and renames it at the end, so once the record exists
    // it is complete.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return QFile::exists(QString::fromStdString(m_folder.file("record"))); }, 10000));
    EXPECT_EQ(recorded().arguments, QStringList { u"alone"_s });
}

TEST_F(DosCommandRunTest, AStartedCommandInheritsNoDescriptorOfTheConsole)
{
    // A descriptor the console holds without close-on-exec, above those a
    // shell uses for itself.
    const int open = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(open, 0);
    // F_DUPFD picks the lowest free descriptor from 200 up and leaves close-on-exec off, so a
    // started program would inherit it unless the start itself prevents that.
    const int held = ::fcntl(open, F_DUPFD, 200);
    ::close(open);
    ASSERT_GE(held, 200);
    // The probe looks for that descriptor number among its own under /proc and records "held" or
    // "closed".
    m_folder.write("bin/probe.sh",
        "#!/bin/sh\nif [ -e /proc/$$/fd/" + std::to_string(held)
            + " ]; then echo held; else echo closed; fi > \"$RECORD_FILE.tmp\"\nmv \"$RECORD_FILE.tmp\" "
              "\"$RECORD_FILE\"\n");
    std::filesystem::permissions(m_folder.file("bin/probe.sh"), std::filesystem::perms::owner_all);
    // Both ways of starting, on its own and waited for, must keep the descriptor from the program.
    for (const bool wait : { false, true }) {
        CDosCommandDef definition = command(QString(), wait);
        definition.SetApplication(QStringLiteral("%TW_BIN%/probe.sh"));
        ASSERT_TRUE(definition.Run(start())) << wait;
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QFile::exists(QString::fromStdString(m_folder.file("record"))); }, 10000))
            << wait;
        EXPECT_EQ(m_folder.read("record"), "closed\n") << wait;
        // The record is read here without recorded(), so it must be deleted by hand; otherwise the
        // second round would find the first round's file and stop waiting too early.
        QFile::remove(QString::fromStdString(m_folder.file("record")));
    }
    ::close(held);
}

TEST_F(DosCommandRunTest, CancelInTheWaitWindowEndsTheWaitNotTheProgram)
{
    const std::string stop = m_folder.file("stop");
    // Makes the recorder run on until the stop file exists, so it cannot end before the wait is
    // cancelled.
    m_environment.set("STOP_FILE", stop);
    QWidget mainWindow;
    mainWindow.show();
    bool cancelled = false;
    QTimer presser;
    // Run blocks in the wait window, so the click has to come from a timer served by that window's
    // event loop.
    QObject::connect(&presser, &QTimer::timeout, &presser, [&cancelled] {
        QWidget* modal = QApplication::activeModalWidget();
        // The cancel button is found by its object name, "2".
        auto* cancel = modal ? modal->findChild<QPushButton*>(QStringLiteral("2")) : nullptr;
        // Ticks before the window is up find no button, and after the first click the rest do
        // nothing.
        if (cancel == nullptr || cancelled)
            return;
        cancelled = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    presser.start(10);
    qint64 pid = 0;
    // Run must answer true even though the wait was cancelled, because the program did start. The
    // process id is taken while the program is known to run.
    ASSERT_TRUE(command(u"waited"_s).Run(start([&pid, &mainWindow](QProcess& program) {
        pid = program.processId();
        return WaitInWaitWindow(&mainWindow, program);
    })));
    presser.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(m_log.WithTitle(u"Stopped Waiting for DOS Command"_s).size(), 1u);
    // Still running: it ends only once the stop file is there.
    ASSERT_GT(pid, 0);
    // No record yet: the recorder is still held back by the missing stop file, so cancelling did
    // not let it finish.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.file("record"))));
    // Lets the program end; its record then proves that it outlived the wait window with its
    // argument intact.
    m_folder.write("stop", "");
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return QFile::exists(QString::fromStdString(m_folder.file("record"))); }, 10000));
    EXPECT_EQ(recorded().arguments, QStringList { u"waited"_s });
}

TEST_F(DosCommandRunTest, TheWaitWindowClosesWhenTheProgramEnds)
{
    QWidget mainWindow;
    // Nobody presses cancel here, so Run can return only if the window closes by itself at the end
    // of the program.
    ASSERT_TRUE(command(u"quick"_s).Run(start([&mainWindow](QProcess& program) {
        return WaitInWaitWindow(&mainWindow, program);
    })));
    EXPECT_EQ(recorded().arguments, QStringList { u"quick"_s });
    // A wait that ends normally must not be logged as stopped.
    EXPECT_TRUE(m_log.WithTitle(u"Stopped Waiting for DOS Command"_s).empty());
}

} // namespace dos_command_run_test
} // namespace tw::tools
