// Editing lines in outside programs: recording scripts on PATH stand in for
// the editors and the desktop's tools, and record the argument vector they
// were given and the file they saw.

#include "console/guiservices/CExternalEdit.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/settings/CPrefs.h"
#include "console/ui/CBaseDialog.h"
#include "console/ui/EditorWaitDialog.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include "platform/registry/Registry.h"
#include "testing/EnvironmentOverride.h"
#include "testing/HostProcesses.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

namespace tw {
namespace c_external_edit_test {

using namespace std::chrono_literals;

// RegisterHtmlEditor stores the HTML editor's command line under this key of the current user, and
// TearDown removes it again with the whole "SOFTWARE" tree.
const char* kHtmlEditorKey = "SOFTWARE\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command";

// A file that cannot be opened gives a text of its own, so a failed comparison tells a missing
// recording from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each test writes shell scripts into a folder of its own, names one as the editor and runs a real
// process. The scripts leave their recordings ("program", "arguments", "seen") in m_folder, where
// the helpers read them back. A later run in the same test overwrites them, so they describe the
// last editor that recorded.
class CExternalEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blank and the double quotes in the folder's name are part of every script's path, so
        // each editor started by its full path also tests the quoting of the command line.
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("my \"tools\"")));
        // The tools folder comes first, so "xdg-mime" and "xdg-open" are found there before the
        // host's own. The system folders stay because the scripts need cp, cat, mv, touch and
        // sleep.
        m_environment.set("PATH", QFile::encodeName(Bin()).toStdString() + ":/usr/bin:/bin");
        // An editor set in the environment of whoever runs the tests must not have a say in which
        // program is started.
        m_environment.unset("VISUAL");
        m_environment.unset("EDITOR");
        // No desktop handler for text/html unless a test says otherwise.
        Script(QStringLiteral("xdg-mime"), "exit 0\n");
        m_boxes.AnswerEvery(BoxAnswer::Yes);
        // Stands in for the waiting dialog: blocks without a time limit until the editor has
        // ended, and returns true for a wait that was not given up. No events are handled
        // meanwhile.
        m_hooks.waitForEditor = [](QWidget*, QProcess& editor) {
            editor.waitForFinished(-1);
            return true;
        };
    }
    // The result is dropped because a test that registers no HTML editor need not have created the
    // key.
    void TearDown() override { static_cast<void>(registry::Registry::currentUser().deleteKey("SOFTWARE")); }

    QString Bin() const { return QDir(m_folder.path()).filePath(QStringLiteral("my \"tools\"")); }
    QString Path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    // An executable shell script in the tools folder (on PATH); returns its path.
    QString Script(const QString& name, const QByteArray& body) const
    {
        // A script of the same name is overwritten, which is how tests replace the "xdg-mime" that
        // SetUp wrote.
        const QString path = QDir(Bin()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        // The text must be flushed and the file closed before it is started: Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Records the path it was started by, its argument count and arguments,
    // one a line, and a copy of its last argument's file, then runs `edit` on
    // that file ("$f").
    QString RecordingEditor(const QString& name, const QByteArray& edit) const
    {
        // The empty loop leaves the last argument in "$f", which is the file to edit. "seen" is
        // copied before `edit` runs, so it holds what the console wrote and not what the editor
        // made of it. The recordings are complete before the first command of `edit`.
        return Script(name,
            "for f; do :; done\n"
            "printf '%s' \"$0\" > '"
                + QFile::encodeName(Path(QStringLiteral("program")))
                + "'\n"
                  "printf '%s\\n' \"$#\" \"$@\" > '"
                + QFile::encodeName(Path(QStringLiteral("arguments"))) + "'\ncp \"$f\" '"
                + QFile::encodeName(Path(QStringLiteral("seen"))) + "'\n" + edit);
    }
    QStringList Arguments() const
    {
        // The first line is the argument count and the last one the edited file, so "--wait", "two
        // words" and a file give "3", "--wait", "two words" and the path. The text ends with a
        // line break, which leaves an empty last piece to remove. Without a recording the list is
        // empty, so last() may be called only after an editor has run.
        QStringList lines = QString::fromUtf8(readAll(Path(QStringLiteral("arguments")))).split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }
    QString Seen() const { return QString::fromUtf8(readAll(Path(QStringLiteral("seen")))); }
    // A word of a command line in double quotes, a quote in it written as three.
    static QString Quoted(const QString& word)
    {
        // For example, the word my "tools" becomes "my """tools"""", which is read back as one
        // word with its quotes.
        return QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\"\"")) + QLatin1Char('"');
    }
    // A failed ASSERT in here ends only this helper, not the test that called it.
    void RegisterHtmlEditor(const QString& commandLine)
    {
        const registry::Registry user = registry::Registry::currentUser();
        ASSERT_TRUE(user.createKey(kHtmlEditorKey).isOk());
        ASSERT_TRUE(user.setString(kHtmlEditorKey, "", commandLine.toStdString()).isOk());
    }
    // Whether the path is a working file of that name in a folder of its
    // run's own in the console's temporary folder.
    bool IsWorkingFile(const QString& path, const char* name)
    {
        // The path has the form <temporary folder>/<folder of the run>/<name>, so the parent of
        // the file's folder is compared. Only the path is looked at: the file may already be gone.
        const QFileInfo file(path);
        return file.fileName() == QLatin1String(name)
            && QFileInfo(file.path()).path() == m_programFolders.GetProgramTempFolder();
    }

    // Declared first and so destroyed last: the environment is restored before the folder PATH
    // pointed into disappears.
    QTemporaryDir m_folder;
    testsupport::EnvironmentOverride m_environment;
    CProgramFolders m_programFolders;
    // Keeps a pointer to m_programFolders, so it must be declared after it and is unregistered
    // before it is destroyed.
    ServiceRootRegistration m_root { { .programFolders = &m_programFolders } };
    settings::CPrefs m_prefs;
    // Starts with the console's own hooks. SetUp and some tests replace only waitForEditor.
    definitions::TextEditingHooks m_hooks = definitions::DefaultTextEditingHooks();
    tw::test::RecordedBoxes m_boxes;
    desktop::test::RecordedOpener m_opener;
};

TEST_F(CExternalEditTest, TheTextEditorGetsItsArgumentsAndThePathAndUtf8Survives)
{
    // The script's own name adds a blank and single quotes to those of the folder. The file has no
    // line break after its last line, so the script writes "\r\n" before its addition. The octal
    // bytes are the UTF-8 form of the euro sign expected below.
    const QString editor
        = RecordingEditor(QStringLiteral("edit 'it'"), "printf '\\r\\nadded \\342\\202\\254' >> \"$f\"\n");
    // The command line is split into words, not handed to the editor whole: the quoted "two words"
    // must arrive as one argument, and the file is added after the last word.
    m_prefs.SetText(settings::kTextEditor, Quoted(editor) + QStringLiteral(" --wait \"two words\""));
    const QStringList lines { QStringLiteral("Gr\u00f6\u00dfe \u20ac \u6f22\u5b57"), QStringLiteral("second") };
    CExternalEdit edit(lines, false, m_prefs, m_boxes, m_opener, nullptr, m_hooks);
    ASSERT_TRUE(edit.Run());
    EXPECT_TRUE(edit.IsChanged());
    EXPECT_EQ(edit.GetLines(), (QStringList { lines[0], lines[1], QStringLiteral("added \u20ac") }));

    // The folder differs from run to run, so the path is taken from the recording and its form is
    // checked by IsWorkingFile.
    const QString file = Arguments().last();
    EXPECT_EQ(Arguments(),
        (QStringList { QStringLiteral("3"), QStringLiteral("--wait"), QStringLiteral("two words"), file }));
    EXPECT_TRUE(IsWorkingFile(file, "KOR Tmp.txt"));
    // Lines are parted by "\r\n", with none after the last line.
    EXPECT_EQ(Seen(), lines.join(QStringLiteral("\r\n")));
    EXPECT_EQ(QString::fromUtf8(readAll(Path(QStringLiteral("program")))), editor);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path())) << "read back and removed with its folder";
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

// An editor that saves with a UTF-8 byte-order mark (as Windows editors and
// some HTML editors do): the mark is no part of the first line read back, so
// a script still begins with "#!".
TEST_F(CExternalEditTest, AByteOrderMarkTheEditorSavedIsNoPartOfTheFirstLine)
{
    // The three octal bytes are the mark. The script builds a second file and moves it over the
    // first, so the console has to read back by path to see the result.
    m_prefs.SetText(settings::kTextEditor,
        Quoted(RecordingEditor(QStringLiteral("editor"),
            "printf '\\357\\273\\277' > \"$f.new\"; cat \"$f\" >> \"$f.new\"; mv \"$f.new\" \"$f\"\n")));
    const QStringList lines { QStringLiteral("#!/bin/sh"), QStringLiteral("echo") };
    CExternalEdit edit(lines, false, m_prefs, m_boxes, m_opener, nullptr, m_hooks);
    ASSERT_TRUE(edit.Run());
    EXPECT_EQ(edit.GetLines(), lines);
}

TEST_F(CExternalEditTest, OnlyAChangedFileIsReadBackAndTouchingCounts)
{
    // The last two cases leave the text as it was, so comparing the text alone would take them for
    // unchanged.
    const struct {
        const char* name;
        QByteArray edit;
        bool changed;
    } cases[] = {
        { "left alone", "", false },
        { "touched", "touch \"$f\"\n", true },
        { "rewritten the same", "cat \"$f\" > \"$f.new\"; mv \"$f.new\" \"$f\"\n", true },
    };
    for (const auto& c : cases) {
        // Each case overwrites the same script, and its recordings replace those of the case
        // before.
        m_prefs.SetText(settings::kTextEditor, Quoted(RecordingEditor(QStringLiteral("editor"), c.edit)));
        QStringList lines { QStringLiteral("keep me") };
        CExternalEdit edit(lines, false, m_prefs, m_boxes, m_opener, nullptr, m_hooks);
        EXPECT_EQ(edit.Run(), c.changed) << c.name;
        EXPECT_EQ(edit.GetLines(), lines) << c.name;
        // The run's folder is removed whether or not the file was read back.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(Arguments().last()).path())) << c.name;
    }
}

TEST_F(CExternalEditTest, TheRegisteredHtmlEditorMayGetTheTextWrappedInHtml)
{
    const QString editor = RecordingEditor(QStringLiteral("html edit"), "printf '\\r\\n<p>more</p>' >> \"$f\"\n");
    // The registered command line carries an argument of its own, so the editor must be given two:
    // "-n" and the file.
    RegisterHtmlEditor(Quoted(editor) + QStringLiteral(" -n"));
    m_boxes.AnswerEvery(BoxAnswer::Yes);
    QStringList lines { QStringLiteral("Plain text") };
    ASSERT_TRUE(EditLinesInHtmlEditor(lines, true, m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.boxes()[0],
        QStringLiteral("question:HTML Editor|This doesn't look like an HTML file - convert to HTML now?\n \n"
                       "(You must review the formatting with HTML editor.)"));
    // The one line becomes five: the body and paragraph tags each get a line of their own around
    // it.
    EXPECT_EQ(Seen(), QStringLiteral("<body>\r\n<p>\r\nPlain text\r\n</p>\r\n</body>"));
    EXPECT_EQ(Arguments(), (QStringList { QStringLiteral("2"), QStringLiteral("-n"), Arguments().last() }));
    EXPECT_TRUE(IsWorkingFile(Arguments().last(), "KOR-Tmp.htm"));
    // The lines read back include what the editor added after the closing body tag.
    EXPECT_EQ(lines.last(), QStringLiteral("<p>more</p>"));

    // Answered No, the lines go as they are; HTML is not asked about; an
    // empty text starts as a page of three lines.
    const struct {
        QStringList lines;
        // What the editor must find in the file: the lines unwrapped, or the page made for an
        // empty text.
        QString seen;
        // The number of boxes the run may show. The tags in the second case are in mixed case, so
        // recognising HTML must not depend on case.
        qsizetype questions;
    } cases[] = {
        { { QStringLiteral("Plain text") }, QStringLiteral("Plain text"), 1 },
        { { QStringLiteral("<HTML><Body>x") }, QStringLiteral("<HTML><Body>x"), 0 },
        { {}, QStringLiteral("<body>\r\n<p>Text goes here...</p>\r\n</body>"), 0 },
    };
    m_boxes.AnswerEvery(BoxAnswer::No);
    // The registered editor still appends its paragraph, so each run counts as changed and Run
    // returns true even where the lines went out as they were.
    for (const auto& c : cases) {
        m_boxes.Clear();
        CExternalEdit edit(c.lines, true, m_prefs, m_boxes, m_opener, nullptr, m_hooks);
        EXPECT_TRUE(edit.Run());
        EXPECT_EQ(Seen(), c.seen);
        EXPECT_EQ(m_boxes.boxes().size(), c.questions);
    }
}

TEST_F(CExternalEditTest, WithoutARegisteredEditorTheDesktopsHtmlHandlerOrTheTextEditorEdits)
{
    // Touching the file is enough for the run to count as changed, which the expectations of true
    // below depend on.
    m_prefs.SetText(settings::kTextEditor, Quoted(RecordingEditor(QStringLiteral("text editor"), "touch \"$f\"\n")));
    QStringList lines { QStringLiteral("<body>x</body>") };
    EXPECT_TRUE(EditLinesInHtmlEditor(lines, true, m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    // SetUp's "xdg-mime" prints nothing, which means no handler. The file name tells the two ways
    // apart: the text editor gets "KOR Tmp.txt", an HTML editor "KOR-Tmp.htm" with a hyphen.
    EXPECT_EQ(QFileInfo(Arguments().last()).fileName(), QStringLiteral("KOR Tmp.txt"));

    // Now a handler is named, so the file goes to "xdg-open", found in the tools folder, although
    // a text editor is still set.
    Script(QStringLiteral("xdg-mime"), "echo browser.desktop\n");
    RecordingEditor(QStringLiteral("xdg-open"), "touch \"$f\"\n");
    CExternalEdit edit(lines, true, m_prefs, m_boxes, m_opener, nullptr, m_hooks);
    EXPECT_TRUE(edit.Run());
    // The argument count and one argument: "xdg-open" is given nothing but the file.
    EXPECT_EQ(Arguments().size(), 2);
    EXPECT_TRUE(IsWorkingFile(Arguments().last(), "KOR-Tmp.htm"));
}

TEST_F(CExternalEditTest, TheWindowsGoOnWhileTheDesktopIsAskedForAnHtmlHandler)
{
    // A desktop whose answer takes a while: it names no handler in the end.
    const QString asked = Path(QStringLiteral("asked"));
    // The empty file marks the moment the query has begun. The second of sleep then leaves time
    // for about a hundred ticks of the 10 ms timer.
    Script(QStringLiteral("xdg-mime"), ": > '" + QFile::encodeName(asked) + "'\nsleep 1\n");
    m_prefs.SetText(settings::kTextEditor, Quoted(RecordingEditor(QStringLiteral("text editor"), "touch \"$f\"\n")));
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Only ticks between the start of the query and the start of the text editor count. Ticks
        // before or after it would prove nothing about the wait for the desktop.
        if (QFileInfo::exists(asked) && !QFileInfo::exists(Path(QStringLiteral("program"))))
            ++ticks;
    });
    tick.start(10);
    QStringList lines { QStringLiteral("<body>x</body>") };
    EXPECT_TRUE(EditLinesInHtmlEditor(lines, true, m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    // One tick is enough, so that a slow machine does not fail the test.
    EXPECT_GT(ticks, 0) << "the event loop stood still while the desktop was asked";
    EXPECT_EQ(QFileInfo(Arguments().last()).fileName(), QStringLiteral("KOR Tmp.txt"));
}

TEST_F(CExternalEditTest, ADesktopQueryThatNeverEndsIsEndedAndTheTextEditorEdits)
{
    // The query hangs in a program of its own, as a desktop tool waiting on
    // a bus that never answers would.
    const QString waiting = Path(QStringLiteral("waiting"));
    // The script writes its own process number and that of its sleeping child, then waits for the
    // child. Ending only the child would let the script go on and name a handler; ending only the
    // script would leave the child running. Both must end.
    Script(QStringLiteral("xdg-mime"),
        "sleep 1000 &\necho $$ $! > '" + QFile::encodeName(waiting) + "'\nwait\necho browser.desktop\n");
    m_prefs.SetText(settings::kTextEditor, Quoted(RecordingEditor(QStringLiteral("text editor"), "touch \"$f\"\n")));
    QStringList lines { QStringLiteral("<body>x</body>") };
    EXPECT_TRUE(EditLinesInHtmlEditor(lines, true, m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    EXPECT_EQ(QFileInfo(Arguments().last()).fileName(), QStringLiteral("KOR Tmp.txt"));

    // A missing recording gives one piece instead of two and stops the test here.
    const QList<QByteArray> pids = readAll(waiting).trimmed().split(' ');
    ASSERT_EQ(pids.size(), 2);
    for (const QByteArray& text : pids) {
        const pid_t pid = pid_t(text.toInt());
        // Text that is no number converts to 0, and kill() with 0 would signal the test's whole
        // process group.
        ASSERT_GT(pid, 0);
        QElapsedTimer waited;
        waited.start();
        std::optional<testsupport::HostProcess> process = testsupport::hostProcess(pid);
        // A process in state 'Z' has ended and only waits to be collected by its parent, so it
        // counts as gone. The loop handles events because the console may need them to finish
        // ending the query.
        while (process && process->state != 'Z' && waited.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            process = testsupport::hostProcess(pid);
        }
        EXPECT_TRUE(!process || process->state == 'Z') << "process " << pid << " still runs";
        // After a failed expectation the process is ended here, so that the sleep of 1,000 seconds
        // does not outlive the test.
        if (process && process->state != 'Z')
            ::kill(pid, SIGKILL);
    }
}

TEST_F(CExternalEditTest, CancelEndsTheWaitAndLeavesTheLines)
{
    // The editor keeps running until the test lets it go.
    const QString release = Path(QStringLiteral("release"));
    // The script changes the file before it starts waiting, so the unchanged lines below show that
    // Cancel discards even a change already saved. "ended" tells the test when the script is done.
    m_prefs.SetText(settings::kTextEditor,
        Quoted(RecordingEditor(QStringLiteral("slow editor"),
            "echo changed >> \"$f\"\nwhile [ ! -e '" + QFile::encodeName(release)
                + "' ]; do sleep 0.01; done\n"
                  ": > '"
                + QFile::encodeName(Path(QStringLiteral("ended"))) + "'\n")));
    // Uses the real dialog in place of SetUp's blocking wait, because its Cancel button is what is
    // tested.
    m_hooks.waitForEditor
        = [](QWidget* parent, QProcess& editor) { return ui::EditorWaitDialog(parent, editor, 0ms).Wait(); };
    // The call below returns only after the dialog has closed, so the press has to come from a
    // timer that fires while the dialog waits.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ui::EditorWaitDialog*>(QApplication::activeModalWidget());
        // Cancel is held back until "seen" exists. The script writes "arguments" before it, so
        // Arguments() can be relied on after the run.
        if (dialog == nullptr || !QFileInfo::exists(Path(QStringLiteral("seen"))))
            return;
        // The button is found by its object name, which is the number of IDCANCEL.
        dialog->findChild<QPushButton*>(QString::number(ui::CBaseDialog::IDCANCEL))->click();
    });
    press.start(10);
    QStringList lines { QStringLiteral("original") };
    EXPECT_FALSE(EditLinesInTextEditor(lines, QStringLiteral("name"), m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    EXPECT_EQ(lines, QStringList { QStringLiteral("original") });
    const QString file = Arguments().last();
    EXPECT_TRUE(IsWorkingFile(file, "KOR Tmp.txt"));
    EXPECT_TRUE(QFileInfo::exists(file)) << "the editor still has it";

    // Let the editor end before the test does.
    press.stop();
    // Creating the file is the signal the script's loop polls for.
    QFile(release).open(QIODevice::WriteOnly);
    QElapsedTimer waited;
    waited.start();
    // Without this wait the fixture would remove its folder while the script still works in it.
    while (!QFileInfo::exists(Path(QStringLiteral("ended"))) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("ended"))));
}

// An editor the user stopped waiting for keeps a file of its own: what it
// saves later reaches neither the next run's editor nor that run's lines, and
// its folder goes once it has ended.
TEST_F(CExternalEditTest, AnAbandonedEditorsSaveDoesNotReachTheNextRun)
{
    const QString release = Path(QStringLiteral("release"));
    const QString ended = Path(QStringLiteral("ended"));
    // Written by the editor's own commands, so after the shared recordings. Once it exists, the
    // first editor no longer touches "arguments" or "seen", and the next one can record there
    // without a clash.
    const QString firstFile = Path(QStringLiteral("first file"));
    m_prefs.SetText(settings::kTextEditor,
        Quoted(RecordingEditor(QStringLiteral("abandoned editor"),
            "printf '%s' \"$f\" > '" + QFile::encodeName(firstFile) + "'\nwhile [ ! -e '" + QFile::encodeName(release)
                + "' ]; do sleep 0.01; done\nprintf 'saved late' > \"$f\"\n: > '" + QFile::encodeName(ended) + "'\n")));
    // Gives up at once: false while the editor runs, as if the user had pressed Cancel
    // immediately.
    m_hooks.waitForEditor = [](QWidget*, QProcess& editor) { return editor.state() != QProcess::Running; };
    QStringList first { QStringLiteral("first") };
    EXPECT_FALSE(EditLinesInTextEditor(first, QString(), m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    // Its start has recorded what it was given before the next editor records.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(firstFile); }, 30000));

    // The next run's editor lets the abandoned one save and end, then edits.
    m_prefs.SetText(settings::kTextEditor,
        Quoted(RecordingEditor(QStringLiteral("next editor"),
            ": > '" + QFile::encodeName(release) + "'\nwhile [ ! -e '" + QFile::encodeName(ended)
                + "' ]; do sleep 0.01; done\nprintf '\\r\\nnext' >> \"$f\"\n")));
    // Blocking is possible here because the abandoned script needs nothing from the console to
    // save and end: it waits only for "release", which the next editor creates.
    m_hooks.waitForEditor = [](QWidget*, QProcess& editor) {
        editor.waitForFinished(-1);
        return true;
    };
    QStringList second { QStringLiteral("second") };
    EXPECT_TRUE(EditLinesInTextEditor(second, QString(), m_prefs, m_boxes, m_opener, nullptr, m_hooks));
    // The late save happens before "next" is appended. Had both runs shared one file, the first
    // line would now be "saved late".
    EXPECT_EQ(second, (QStringList { QStringLiteral("second"), QStringLiteral("next") }));
    EXPECT_EQ(Seen(), QStringLiteral("second"));

    const QString abandoned = QString::fromUtf8(readAll(firstFile));
    EXPECT_EQ(QFileInfo(abandoned).fileName(), QStringLiteral("KOR Tmp.txt"));
    // Both files have the same name, so the paths can differ only by the folder of the run.
    EXPECT_NE(abandoned, Arguments().last());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Arguments().last()).path())) << "the finished run's folder";
    QElapsedTimer waited;
    waited.start();
    // The abandoned run's folder is removed only after its editor has ended, which the console
    // learns through the event loop, hence the handling of events while waiting.
    while (QFileInfo::exists(QFileInfo(abandoned).path()) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(abandoned).path())) << "the abandoned run's folder";
}

} // namespace c_external_edit_test
} // namespace tw
