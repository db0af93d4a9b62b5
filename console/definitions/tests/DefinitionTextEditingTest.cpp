/*
 * Checks the helpers that move text between a plain text edit and files, and those that hand the
 * text to an outside editor and take the result back. The fixture replaces the file dialog and the
 * wait for the editor by hooks, records message boxes and opener calls, and keeps its files in a
 * temporary folder. The editors are small shell scripts, chosen through VISUAL or the registry,
 * that note what they were given in files there. A test sets the edit's text, runs a helper and
 * then compares the edit, those notes and the recorded boxes.
 */
#include "console/definitions/ui/DefinitionTextEditing.h"

#include "console/connections/tests/CommsPreferencesHolder.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/ui/EditorWaitDialog.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/TextFile.h"
#include "console/core/tests/RecordedBoxes.h"
#include "platform/desktop/tests/RecordedOpener.h"
#include "platform/registry/Registry.h"
#include "testing/WriterlessFifo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_text_editing_test {

using namespace std::chrono_literals;
using ui::CBaseDialog;
using ui::EditorWaitDialog;

// A file that cannot be opened gives the same empty result as an empty file, so tests ask for
// existence separately where it matters.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DefinitionTextEditingTest : public ::testing::Test {
protected:
    DefinitionTextEditingTest()
    {
        // VISUAL is process-wide and the tests overwrite it. The value is null when the variable
        // was not set, which the destructor needs to know.
        m_visual = qgetenv("VISUAL");
        // Stands in for the file dialog: it notes what was offered and answers with m_chosenFile,
        // where an empty name means that the user cancelled.
        m_hooks.chooseFile = [this](QWidget*, const QString& defaultPath, bool forSaving) {
            m_offeredPath = defaultPath;
            m_offeredForSaving = forSaving;
            return m_chosenFile;
        };
        m_boxes.AnswerEvery(BoxAnswer::Yes);
        // The recording editors have done their work when they end.
        m_hooks.waitForEditor
            = [](QWidget* parent, QProcess& editor) { return EditorWaitDialog(parent, editor, 0ms).Wait(); };
    }
    ~DefinitionTextEditingTest() override
    {
        // Setting an empty value is not the same as having none, so a variable that was absent is
        // removed again.
        if (m_visual.isNull())
            qunsetenv("VISUAL");
        else
            qputenv("VISUAL", m_visual);
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    // Opened without text mode, so line ends reach the disk exactly as given. The file is closed
    // on return, which Script() relies on: a script still open for writing could not be started.
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An executable shell script; returns its path.
    QString Script(const QString& name, const QByteArray& body) const
    {
        // The shebang line comes first, so body may start straight with commands.
        WriteFile(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return Path(name);
    }
    // An editor that records its arguments and the file it was given, then
    // appends a line to the file.
    QString RecordingEditor(const QString& name) const
    {
        // Writes the number of arguments and the first argument on lines of their own. The copy to
        // "seen" is made before the change, so it shows the text as the editor received it. The
        // added text begins with CR LF because the file has no line end after its last line.
        return Script(name,
            "printf '%s\\n' \"$#\" \"$1\" > \"" + QFile::encodeName(Path(QStringLiteral("arguments")))
                + "\"\n"
                  "cp \"$1\" \""
                + QFile::encodeName(Path(QStringLiteral("seen")))
                + "\"\n"
                  "printf '\\r\\nadded by the editor' >> \"$1\"\n");
    }
    // A launcher: it records the file's path in "arguments", hands the file
    // to a program of its own and ends; that program appends a line once the
    // launcher has gone, then leaves the mark "written".
    QString Launcher() const
    {
        // The subshell polls with kill -0 until the launcher's process is gone and appends only
        // then. Its streams are redirected so that it does not keep the launcher's pipes open. The
        // mark "written" is created after the text, so once it exists the change is complete. The
        // path is noted without a line end and can be used as it is.
        return Script(QStringLiteral("launcher"),
            "launcher=$$\n"
            "file=\"$1\"\n"
            "printf '%s' \"$1\" > \""
                + QFile::encodeName(Path(QStringLiteral("arguments")))
                + "\"\n"
                  "(\n"
                  "  while kill -0 \"$launcher\" 2>/dev/null; do sleep 0.01; done\n"
                  "  printf '\\r\\nadded after the launcher' >> \"$file\"\n"
                  "  : > \""
                + QFile::encodeName(Path(QStringLiteral("written")))
                + "\"\n"
                  ") </dev/null >/dev/null 2>&1 &\n");
    }
    // A path as one word of a command line.
    static QByteArray Quoted(const QString& path) { return '"' + QFile::encodeName(path) + '"'; }
    // Splits at CR LF, so a lone line feed would show up inside a line. If no editor ran, the
    // result is one empty string, not an empty list.
    QStringList SeenLines() const
    {
        return QString::fromUtf8(readAll(Path(QStringLiteral("seen")))).split(QStringLiteral("\r\n"));
    }

    QTemporaryDir m_folder;
    // Declared before m_root, which keeps a pointer to it, and therefore destroyed after it.
    CProgramFolders m_programFolders;
    ServiceRootRegistration m_root { { .programFolders = &m_programFolders } };
    QByteArray m_visual;
    // Starts from the real hooks; the constructor then replaces the file dialog and the wait.
    TextEditingHooks m_hooks = DefaultTextEditingHooks();
    QString m_chosenFile;
    QString m_offeredPath;
    bool m_offeredForSaving = false;
    tw::test::RecordedBoxes m_boxes;
    desktop::test::RecordedOpener m_opener;
    QPlainTextEdit m_edit;
};

TEST_F(DefinitionTextEditingTest, AnEditsLinesAreItsParagraphsReadWhole)
{
    // Wrapping changes how a line is shown but must not change how many lines are read, so both
    // modes get the same checks.
    for (const auto mode : { QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap }) {
        m_edit.setLineWrapMode(mode);
        m_edit.setPlainText(QString());
        EXPECT_TRUE(GetEditLines(&m_edit).isEmpty());
        m_edit.setPlainText(QStringLiteral("one\ntwo"));
        EXPECT_EQ(GetEditLines(&m_edit), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
        m_edit.setPlainText(QStringLiteral("one\ntwo\n"));
        // A line feed at the end begins a third, empty line.
        EXPECT_EQ(GetEditLines(&m_edit).size(), 3);
        // Long enough to be wrapped many times on screen in the first mode; it must still come
        // back as one line.
        const QString longLine(20000, QLatin1Char('x'));
        SetEditLines(&m_edit, { longLine, QString() });
        EXPECT_EQ(GetEditLines(&m_edit), (QStringList { longLine, QString() }));
    }
}

// Lines no text tells apart from others (one empty line reads as none, a
// line separator inside a line as two lines) come back as they were loaded
// while the text stays as it was; once it changes, the text as it reads.
TEST_F(DefinitionTextEditingTest, LinesLeftAsLoadedComeBackAsTheyWere)
{
    const QString separated = QStringLiteral("print \"a") + QChar(QChar::LineSeparator) + QStringLiteral("b\";");
    // An edit showing no text could stand for one empty line or for no lines at all, so the first
    // and the fourth case cannot be told apart by the text alone.
    const QStringList cases[]
        = { { QString() }, { separated }, { QString(), QString() }, {}, { QStringLiteral("one"), QString() } };
    for (const QStringList& lines : cases) {
        SetEditLines(&m_edit, lines);
        EXPECT_EQ(GetEditLines(&m_edit), lines) << lines.join(QLatin1Char('|')).toStdString();
    }
    SetEditLines(&m_edit, { separated });
    m_edit.moveCursor(QTextCursor::End);
    // One typed character ends the special treatment: the lines are now read from the text, and
    // the separator splits them in two.
    QTest::keyClicks(&m_edit, QStringLiteral("x"));
    EXPECT_EQ(GetEditLines(&m_edit), (QStringList { QStringLiteral("print \"a"), QStringLiteral("b\";x") }));
    // The same for a loaded empty line: after typing it is simply the line "x".
    SetEditLines(&m_edit, { QString() });
    QTest::keyClicks(&m_edit, QStringLiteral("x"));
    EXPECT_EQ(GetEditLines(&m_edit), QStringList { QStringLiteral("x") });
}

// A value is read as it was typed: a no-break space stays one, and the line
// that Shift+Enter begins is a line of its own.
TEST_F(DefinitionTextEditingTest, AnEditsLinesKeepEveryCharacterAsTyped)
{
    // QTextDocument's plain text turns a no-break space into an ordinary one, so the lines have to
    // be read in another way to keep it.
    const QString nbsp(QChar(0x00A0));
    m_edit.setPlainText(QStringLiteral("1") + nbsp + QStringLiteral("234"));
    m_edit.moveCursor(QTextCursor::End);
    // Shift+Return puts a line separator into the paragraph instead of starting a new one.
    QTest::keyClick(&m_edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&m_edit, QStringLiteral("next"));
    EXPECT_EQ(GetEditLines(&m_edit),
        (QStringList { QStringLiteral("1") + nbsp + QStringLiteral("234"), QStringLiteral("next") }));
}

TEST_F(DefinitionTextEditingTest, StampsComeAfterAnEmptyLine)
{
    // Clock and session user are fixed, since both go into the text of the stamp.
    const test::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)));
    const connections::testing::CommsPreferencesHolder comms;
    CDefinitionServices services(clock, comms);
    services.SetSessionUserName(QStringLiteral("ann"));
    // The edit is empty, so the stamp is the first line and no empty line is put before it.
    InsertCreatedStamp(&m_edit, services);
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("Created 2024-03-05 14:03:09 by ann"));
    m_edit.setPlainText(QStringLiteral("old"));
    // With text present, an empty line separates it from the stamp.
    InsertModifiedStamp(&m_edit, services);
    EXPECT_EQ(GetEditLines(&m_edit),
        (QStringList { QStringLiteral("old"), QString(), QStringLiteral("Modified 2024-03-05 14:03:09 by ann") }));
}

TEST_F(DefinitionTextEditingTest, ImportInsertAndExportGoThroughTheChosenFile)
{
    // UTF-8 with characters of two and three bytes, and no line end after the last line.
    WriteFile(QStringLiteral("in.txt"), "first\r\nGröße €");
    m_chosenFile = Path(QStringLiteral("in.txt"));
    m_edit.setPlainText(QStringLiteral("replaced"));
    // Importing replaces the whole text; "replaced" must be gone afterwards.
    EXPECT_TRUE(ImportTextIntoEdit(nullptr, &m_edit, QStringLiteral("../My Script"), m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit), (QStringList { QStringLiteral("first"), QStringLiteral("Größe €") }));
    EXPECT_EQ(QFileInfo(m_offeredPath).fileName(), QStringLiteral("My Script"));
    EXPECT_FALSE(m_offeredForSaving);

    m_edit.setPlainText(QStringLiteral("a\nb\nc"));
    QTextCursor caret = m_edit.textCursor();
    // Positions count characters and line ends: "a" is at 0, its line end at 1 and "b" at 2. The
    // file's lines go in before the line that holds the caret.
    caret.setPosition(2); // on line "b"
    m_edit.setTextCursor(caret);
    EXPECT_TRUE(InsertTextFileIntoEdit(nullptr, &m_edit, m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit),
        (QStringList { QStringLiteral("a"), QStringLiteral("first"), QStringLiteral("Größe €"), QStringLiteral("b"),
            QStringLiteral("c") }));

    m_chosenFile = Path(QStringLiteral("out.txt"));
    EXPECT_TRUE(ExportEditToTextFile(nullptr, &m_edit, QString(), m_hooks));
    EXPECT_TRUE(m_offeredForSaving);
    // The export joins the lines with CR LF, adds none at the end and writes UTF-8.
    EXPECT_EQ(readAll(m_chosenFile), QByteArray("a\r\nfirst\r\nGröße €\r\nb\r\nc"));

    // An empty choice makes all three helpers return false, and the five lines from before stay.
    m_chosenFile.clear(); // cancelled
    EXPECT_FALSE(ImportTextIntoEdit(nullptr, &m_edit, QString(), m_hooks));
    EXPECT_FALSE(InsertTextFileIntoEdit(nullptr, &m_edit, m_hooks));
    EXPECT_FALSE(ExportEditToTextFile(nullptr, &m_edit, QString(), m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit).size(), 5);
}

// A script saved by an editor that begins files with a byte-order mark:
// the mark would stand inside the script the agent runs.
TEST_F(DefinitionTextEditingTest, AnImportedOrInsertedFileKeepsNoByteOrderMark)
{
    WriteFile(QStringLiteral("marked.pl"), "\xEF\xBB\xBFuse strict;\r\nprint 1;");
    m_chosenFile = Path(QStringLiteral("marked.pl"));
    const QStringList script { QStringLiteral("use strict;"), QStringLiteral("print 1;") };
    EXPECT_TRUE(ImportTextIntoEdit(nullptr, &m_edit, QString(), m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit), script);
    m_edit.setPlainText(QStringLiteral("last"));
    // After setPlainText() the caret is at the start, so the file's lines come before "last".
    EXPECT_TRUE(InsertTextFileIntoEdit(nullptr, &m_edit, m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit), script + QStringList { QStringLiteral("last") });
}

// A script saved as UTF-16 (Notepad's "Unicode"): read as UTF-8 its bytes
// would go into the script as "\u00ff\u00fe" and NUL characters. It is
// refused with the cause, and the edit is kept.
TEST_F(DefinitionTextEditingTest, AUtf16FileIsRefusedWithItsCauseAndTheEditKept)
{
    // Import and insert get no message boxes as an argument and report through the service root,
    // so the recording ones are registered for this test.
    const ServiceRootRegistration withBoxes { { .programFolders = &m_programFolders, .messageBoxes = &m_boxes } };
    // The byte-order marks of the two byte orders, followed below by each ASCII character widened
    // with a zero byte: "u" becomes 75 00 in little endian and 00 75 in big endian.
    QByteArray littleEndian("\xFF\xFE", 2);
    QByteArray bigEndian("\xFE\xFF", 2);
    for (const char c : QByteArray("use strict;\r\nprint 1;")) {
        littleEndian.append(c).append('\0');
        bigEndian.append('\0').append(c);
    }
    for (const QByteArray& content : { littleEndian, bigEndian }) {
        WriteFile(QStringLiteral("unicode.pl"), content);
        m_chosenFile = Path(QStringLiteral("unicode.pl"));
        m_edit.setPlainText(QStringLiteral("kept"));
        EXPECT_FALSE(ImportTextIntoEdit(nullptr, &m_edit, QString(), m_hooks));
        EXPECT_FALSE(InsertTextFileIntoEdit(nullptr, &m_edit, m_hooks));
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("kept"));
        // The recorded box holds the title, the file and the cause. It is expected twice, once for
        // the import and once for the insert.
        const QString box = QStringLiteral("Error|Error reading from ") + m_chosenFile
            + QStringLiteral(" -\n \nThe file is UTF-16 text; save it as UTF-8.");
        EXPECT_EQ(m_boxes.boxes(), (QStringList { box, box }));
        // Emptied so that the second byte order is counted afresh.
        m_boxes.Clear();
    }
}

TEST_F(DefinitionTextEditingTest, AChosenFolderDeviceOrPipeIsRefusedAndTheEditKept)
{
    const ServiceRootRegistration withBoxes { { .programFolders = &m_programFolders, .messageBoxes = &m_boxes } };
    // Opening a pipe that has no writer for reading would block, so the helpers have to find out
    // what the path is before they open it.
    const testsupport::WriterlessFifo pipe(QFile::encodeName(Path(QStringLiteral("script.pipe"))).toStdString());
    ASSERT_TRUE(pipe.made());
    for (const QString& path :
        { m_folder.path(), QStringLiteral("/dev/null"), QFile::decodeName(QByteArray::fromStdString(pipe.path())) }) {
        m_chosenFile = path;
        m_edit.setPlainText(QStringLiteral("kept\nscript"));
        m_boxes.Clear();
        // Both calls run inside the watcher, which reports whether the pipe was opened. For the
        // folder and the device this holds trivially; there the refusal itself is the point.
        EXPECT_TRUE(pipe.NeverOpenedBy([&] {
            EXPECT_FALSE(ImportTextIntoEdit(nullptr, &m_edit, QString(), m_hooks));
            EXPECT_FALSE(InsertTextFileIntoEdit(nullptr, &m_edit, m_hooks));
        })) << path.toStdString();
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("kept\nscript")) << path.toStdString();
        // One box for the import and one for the insert.
        EXPECT_EQ(m_boxes.boxes().size(), 2) << path.toStdString();
    }
}

TEST_F(DefinitionTextEditingTest, TheTextEditorGetsThePathAsOneArgumentAndItsResultComesBack)
{
    // The editor's path contains a blank, so it has to be quoted in VISUAL to stay one word.
    qputenv("VISUAL", Quoted(RecordingEditor(QStringLiteral("edit it"))));
    m_edit.setPlainText(QStringLiteral("line one\nline two"));
    ASSERT_TRUE(EditWithHtmlEditor(&m_edit, false, m_boxes, m_opener, m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit),
        (QStringList {
            QStringLiteral("line one"), QStringLiteral("line two"), QStringLiteral("added by the editor") }));
    // The script ends both values with a line feed, so the split gives the count, the path and an
    // empty rest.
    const QStringList arguments
        = QString::fromUtf8(readAll(Path(QStringLiteral("arguments")))).split(QLatin1Char('\n'));
    ASSERT_GE(arguments.size(), 2);
    // The name of the working file has a blank in it too; a count of 1 shows that it was passed as
    // one argument.
    EXPECT_EQ(arguments[0], QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(arguments[1]).fileName(), QStringLiteral("KOR Tmp.txt"));
    // The working file is gone by the time the call returns.
    EXPECT_FALSE(QFileInfo::exists(arguments[1]));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());

    // An empty text in HTML mode starts as the skeleton.
    m_edit.clear();
    // The editor is the same script, so "seen" now holds the copy of this second run.
    ASSERT_TRUE(EditWithHtmlEditor(&m_edit, true, m_boxes, m_opener, m_hooks));
    EXPECT_EQ(SeenLines(),
        (QStringList {
            QStringLiteral("<body>"), QStringLiteral("<p>Help text goes here...</p>"), QStringLiteral("</body>") }));
}

// An outside editor that saves with a UTF-8 byte-order mark (as Windows
// editors and some HTML editors do): the mark does not come back into the
// edit, where it would stand before the "#!" of the script.
TEST_F(DefinitionTextEditingTest, AByteOrderMarkTheOutsideEditorSavedDoesNotComeBack)
{
    // The script writes the mark in octal to a new file, adds the old content and moves the result
    // over the working file. The file is thus replaced, not changed in place, and has to be read
    // again by its path.
    qputenv("VISUAL",
        Quoted(Script(QStringLiteral("marking editor"),
            "printf '\\357\\273\\277' > \"$1.new\"; cat \"$1\" >> \"$1.new\"; mv \"$1.new\" \"$1\"\n")));
    m_edit.setPlainText(QStringLiteral("#!/bin/sh\necho"));
    ASSERT_TRUE(EditWithHtmlEditor(&m_edit, false, m_boxes, m_opener, m_hooks));
    EXPECT_EQ(GetEditLines(&m_edit), (QStringList { QStringLiteral("#!/bin/sh"), QStringLiteral("echo") }));
}

TEST_F(DefinitionTextEditingTest, ARegisteredHtmlEditorMayGetTheTextWrappedInHtml)
{
    const registry::Registry user = registry::Registry::currentUser();
    const char* key = "SOFTWARE\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command";
    ASSERT_TRUE(user.createKey(key).isOk());
    // The registered command names this editor without quotes, so its file name has no blank.
    const QString editor = RecordingEditor(QStringLiteral("htmledit"));
    // "%1" stands for the file. The count checked below is 1, so "--ignored" behind it does not
    // reach the editor.
    ASSERT_TRUE(user.setString(key, "", (editor + QStringLiteral(" \"%1\" --ignored")).toStdString()).isOk());

    m_edit.setPlainText(QStringLiteral("Plain help"));
    ASSERT_TRUE(EditWithHtmlEditor(&m_edit, true, m_boxes, m_opener, m_hooks));
    // The text has no HTML in it, so the user is asked. The recorded boxes answer Yes, and the
    // text is wrapped in a body and a paragraph before the editor gets it.
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(
        m_boxes.boxes()[0].startsWith(QStringLiteral("question:HTML Editor|This doesn't look like an HTML file")));
    EXPECT_EQ(SeenLines(),
        (QStringList { QStringLiteral("<body>"), QStringLiteral("<p>"), QStringLiteral("Plain help"),
            QStringLiteral("</p>"), QStringLiteral("</body>") }));
    const QStringList arguments
        = QString::fromUtf8(readAll(Path(QStringLiteral("arguments")))).split(QLatin1Char('\n'));
    EXPECT_EQ(arguments[0], QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(arguments[1]).fileName(), QStringLiteral("KOR-Tmp.htm"));

    m_boxes.Clear();
    // Upper-case tags are recognised as well: no question is asked and the text goes out
    // unchanged.
    m_edit.setPlainText(QStringLiteral("<BODY>already</BODY>"));
    ASSERT_TRUE(EditWithHtmlEditor(&m_edit, true, m_boxes, m_opener, m_hooks));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_EQ(SeenLines(), QStringList { QStringLiteral("<BODY>already</BODY>") });
    // Takes the registered editor away again so that it is not found by another test.
    ASSERT_TRUE(user.deleteKey("SOFTWARE").isOk());
}

TEST_F(DefinitionTextEditingTest, ALauncherKeepsTheWorkingFileUntilTheUserSaysTheEditingIsOver)
{
    qputenv("VISUAL", Quoted(Launcher()));
    // Every editor that ends counts as a launcher, however slow the machine.
    m_hooks.waitForEditor
        = [](QWidget* parent, QProcess& editor) { return EditorWaitDialog(parent, editor, 1h).Wait(); };
    // Both buttons end the wait after the file was changed. OK takes the change into the edit,
    // Cancel leaves the typed text.
    const struct {
        int button;
        bool result;
        QString text;
    } cases[] = {
        { CBaseDialog::IDOK, true, QStringLiteral("typed\nadded after the launcher") },
        { CBaseDialog::IDCANCEL, false, QStringLiteral("typed") },
    };
    for (const auto& c : cases) {
        // The mark of the first case would otherwise let the second press its button before the
        // file was changed.
        QFile::remove(Path(QStringLiteral("written")));
        m_edit.setPlainText(QStringLiteral("typed"));
        bool fileKept = false;
        QTimer press;
        // EditWithHtmlEditor() does not return while the dialog is open, so the button has to be
        // pressed from a timer that fires in the dialog's own event loop.
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<EditorWaitDialog*>(QApplication::activeModalWidget());
            // Too early as long as the dialog is not up or the launched program has not written;
            // the timer simply tries again 10 ms later.
            if (dialog == nullptr || !QFileInfo::exists(Path(QStringLiteral("written"))))
                return;
            auto* button = qobject_cast<QPushButton*>(dialog->GetDlgItem(c.button));
            // The button may exist before it is shown, and a user could not press it until then.
            if (button == nullptr || !button->isVisible())
                return;
            // Stopped before the click, so that no further tick presses a button while the dialog
            // closes.
            press.stop();
            // The inner read gives the path the launcher noted, the outer one the working file
            // itself. It must still be there with the change, although the launcher has ended.
            fileKept = readAll(QString::fromUtf8(readAll(Path(QStringLiteral("arguments")))))
                           .endsWith("added after the launcher");
            QTest::mouseClick(button, Qt::LeftButton);
        });
        press.start(10);
        EXPECT_EQ(EditWithHtmlEditor(&m_edit, false, m_boxes, m_opener, m_hooks), c.result) << c.button;
        EXPECT_TRUE(fileKept) << c.button;
        EXPECT_EQ(m_edit.toPlainText(), c.text) << c.button;
        // Once the launcher has ended, nothing of the run is waited for.
        const QString workingFile = QString::fromUtf8(readAll(Path(QStringLiteral("arguments"))));
        EXPECT_EQ(QFileInfo(workingFile).fileName(), QStringLiteral("KOR Tmp.txt")) << c.button;
        // Checks the folder around the working file: it must be gone after OK and after Cancel.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(workingFile).path())) << c.button;
    }
}

TEST_F(DefinitionTextEditingTest, StoppingTheWaitLeavesTheTextAsItWas)
{
    qputenv("VISUAL", Quoted(RecordingEditor(QStringLiteral("editor"))));
    // The user stops waiting; the editor is let finish so it cannot touch the next file.
    m_hooks.waitForEditor = [](QWidget*, QProcess& editor) {
        // Returning false plays the user who gave up. The editor has changed the file by now, so
        // the unchanged text shows that the result was not read.
        editor.waitForFinished();
        return false;
    };
    m_edit.setPlainText(QStringLiteral("kept"));
    EXPECT_FALSE(EditWithHtmlEditor(&m_edit, false, m_boxes, m_opener, m_hooks));
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("kept"));

    // The standard command "true" does nothing, which is enough here because the opener records
    // the call.
    qputenv("VISUAL", "true");
    m_hooks = DefaultTextEditingHooks();
    // Unlike EditWithHtmlEditor(), this leaves the file in place for the editor, so the test can
    // read it afterwards.
    EXPECT_TRUE(EditInTempFile(&m_edit, m_opener));
    QStringList written;
    CTextFile temporary;
    // A default CTextFile refers to the same temporary file, which the check of the recorded
    // command below confirms.
    ASSERT_TRUE(temporary.Read(written, false, true));
    EXPECT_EQ(written, QStringList { QStringLiteral("kept") });
    // The editor is started and not waited for.
    ASSERT_FALSE(m_opener.calls().isEmpty());
    // Two words: the editor and the file.
    EXPECT_EQ(m_opener.calls().last().command.size(), 2);
    EXPECT_EQ(m_opener.calls().last().command.last(), temporary.GetFileName());
    EXPECT_FALSE(m_opener.calls().last().launched);
}

// An editor the user stopped waiting for keeps a file of its own: what it
// saves later does not come into the next edit, and its folder goes once it
// has ended.
TEST_F(DefinitionTextEditingTest, AnAbandonedEditorsSaveDoesNotReachTheNextEdit)
{
    const QByteArray release = QFile::encodeName(Path(QStringLiteral("release")));
    const QByteArray ended = QFile::encodeName(Path(QStringLiteral("ended")));
    const QString firstFile = Path(QStringLiteral("first file"));
    // Notes its path, waits until "release" exists, then overwrites its file and leaves the mark
    // "ended". It thus saves at a moment that the next edit decides.
    qputenv("VISUAL",
        Quoted(Script(QStringLiteral("abandoned editor"),
            "printf '%s' \"$1\" > '" + QFile::encodeName(firstFile) + "'\nwhile [ ! -e '" + release
                + "' ]; do sleep 0.01; done\nprintf 'saved late' > \"$1\"\n: > '" + ended + "'\n")));
    // Does not wait at all: the editor is still running, so the answer is false, as if the user
    // had stopped waiting.
    m_hooks.waitForEditor = [](QWidget*, QProcess& editor) { return editor.state() != QProcess::Running; };
    m_edit.setPlainText(QStringLiteral("first"));
    EXPECT_FALSE(EditWithHtmlEditor(&m_edit, false, m_boxes, m_opener, m_hooks));

    // The next edit's editor lets the abandoned one save and end, then edits.
    qputenv("VISUAL",
        Quoted(Script(QStringLiteral("next editor"),
            "printf '%s' \"$1\" > '" + QFile::encodeName(Path(QStringLiteral("next file"))) + "'\n: > '" + release
                + "'\nwhile [ ! -e '" + ended + "' ]; do sleep 0.01; done\nprintf '\\r\\nnext' >> \"$1\"\n")));
    // Waits without the usual 30-second limit, because this editor itself waits for the abandoned
    // one.
    m_hooks.waitForEditor = [](QWidget*, QProcess& editor) {
        editor.waitForFinished(-1);
        return true;
    };
    m_edit.setPlainText(QStringLiteral("second"));
    EXPECT_TRUE(EditWithHtmlEditor(&m_edit, false, m_boxes, m_opener, m_hooks));
    // The late save happened while this edit was open. Had both shared a file, "saved late" would
    // stand here in place of "second".
    EXPECT_EQ(GetEditLines(&m_edit), (QStringList { QStringLiteral("second"), QStringLiteral("next") }));

    const QString abandoned = QString::fromUtf8(readAll(firstFile));
    const QString next = QString::fromUtf8(readAll(Path(QStringLiteral("next file"))));
    EXPECT_EQ(QFileInfo(abandoned).fileName(), QStringLiteral("KOR Tmp.txt"));
    // The names are the same, so the paths must differ in their folder.
    EXPECT_NE(abandoned, next);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(next).path())) << "the finished edit's folder";
    QElapsedTimer waited;
    waited.start();
    // The abandoned folder is removed when the end of its editor is noticed, which needs a running
    // event loop. The loop stops as soon as the folder is gone, or after 30 seconds, and then the
    // check below fails.
    while (QFileInfo::exists(QFileInfo(abandoned).path()) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(abandoned).path())) << "the abandoned edit's folder";
}

} // namespace definition_text_editing_test
} // namespace tw::definitions
