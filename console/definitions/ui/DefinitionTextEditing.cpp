/*
 * Moves the text of a plain-text edit to and from files, outside editors and stamps, as lists of
 * lines. Reading goes through GetEditLines; the commands that change the text end in
 * replaceEditLines, which keeps the undo history, whereas SetEditLines starts it afresh and
 * remembers the loaded lines in a property of the edit. File choices and the wait for an editor
 * come through TextEditingHooks. An awaited editing run writes a working file in a folder of its
 * own, hands it to RunOutsideEditor and reads it back only when that reports the editing as over.
 */
#include "console/definitions/ui/DefinitionTextEditing.h"

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/DefinitionText.h"
#include "console/definitions/OutsideEditor.h"
#include "console/definitions/ui/EditorWorkingFolder.h"
#include "console/ui/EditorWaitDialog.h"
#include "platform/desktop/DesktopOpener.h"

#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/TextFile.h"
#include "console/ui/BusyState.h"
#include "console/ui/CColorEdit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace tw::definitions {
namespace {

// The marks a text document keeps where a frame begins and ends.
constexpr char16_t kBeginningOfFrame = 0xFDD0;
constexpr char16_t kEndOfFrame = 0xFDD1;

// The edit's property holding the lines SetEditLines loaded.
constexpr const char* kLoadedLines = "twLoadedLines";

constexpr const char* kTextFilter = "Text files (*.txt);;All files (*)";

QString chooseFileWithDialog(QWidget* parent, const QString& defaultPath, bool forSaving)
{
    const QString filter = QLatin1String(kTextFilter);
    return forSaving ? QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), defaultPath, filter)
                     : QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), defaultPath, filter);
}

bool waitWithDialog(QWidget* parent, QProcess& editor)
{
    return ui::EditorWaitDialog(parent, editor).Wait();
}

// The title as a plain file name, or the program's versioned text file, in
// the working data folder.
QString defaultPath(const QString& title)
{
    CProgramFolders& folders = GetProgramFolders();
    // Taking the file name drops any folders in the title: "a/b" gives "b". A title ending in a
    // slash gives an empty name, and "." or ".." would name a folder, so these fall back to the
    // versioned text file.
    QString name = QFileInfo(title).fileName();
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        name = folders.GetVersionedTextFile();
    const QString folder = folders.GetWorkFolder().isEmpty() ? folders.GetDataFolder() : folders.GetWorkFolder();
    return QDir(folder).filePath(name);
}

bool readTextFile(const QString& path, QStringList& lines)
{
    // An empty path is what a cancelled file dialog returns, so it fails without a message or a
    // log entry.
    if (path.isEmpty())
        return false;
    // Tested before opening, so that something other than a plain file is reported here and not
    // read. The box appears only when a presenter is registered; the log entry is written either
    // way.
    if (CTextFile::IsOtherThanPlainFile(path)) {
        const QString head = QStringLiteral("Error opening %1").arg(path);
        const QString reason = QStringLiteral("Not a file of text.");
        LogError(head + QStringLiteral(" -"), reason);
        if (MessageBoxPresenter* boxes = serviceRoot().messageBoxes)
            boxes->showWarning(QStringLiteral("Error"), head + QStringLiteral(" -\n \n") + reason);
        return false;
    }
    return CTextFile(path).ReadWithoutMark(lines, true);
}

// What a command puts in the edit replaces its text as one step that Undo
// takes back, after the typing before it: SetEditLines, which is for loading,
// would also forget everything the user could undo so far.
void replaceEditLines(QPlainTextEdit* edit, const QStringList& lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    // An unchanged text returns early, so the command adds no undo step and leaves the caret where
    // it was.
    if (GetEditLines(edit).join(QLatin1Char('\n')) == text)
        return;
    QTextCursor cursor(edit->document());
    // The edit block joins the removal of the old text and the insertion of the new one, so a
    // single Undo restores the former text.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
}

void insertStamp(QPlainTextEdit* edit, const QString& stamp)
{
    replaceEditLines(edit, AppendStamp(GetEditLines(edit), stamp));
}

} // namespace

bool RunOutsideEditor(QWidget* parent, desktop::DesktopOpener& opener, const EditorCommand& command,
    const TextEditingHooks& hooks, std::unique_ptr<EditorWorkingFolder>& folder)
{
    Result<std::unique_ptr<QProcess>> launched = opener.Launch(QStringList { command.program } + command.arguments);
    // A failed launch leaves `folder` with the caller, whose pointer then removes it.
    if (!launched) {
        LogError(QStringLiteral("Error starting %1 -").arg(command.program),
            QString::fromStdString(launched.status().message()));
        return false;
    }
    std::unique_ptr<QProcess> editor = std::move(*launched);
    // The hook decides what counts as ended: true lets the caller read the working file back,
    // false means the process may still be using it.
    const bool ended = hooks.waitForEditor(parent, *editor);
    // The editor may still save into its file: the folder goes when the
    // process object does, after the editor has ended.
    if (!ended && folder)
        folder.release()->setParent(editor.get());
    // The process is handed over in both cases. This has to follow the setParent call above,
    // because the move leaves `editor` null.
    opener.Keep(std::move(editor));
    return ended;
}

TextEditingHooks DefaultTextEditingHooks()
{
    return { chooseFileWithDialog, waitWithDialog };
}

QStringList GetEditLines(const QPlainTextEdit* edit)
{
    // toPlainText would also turn every no-break space into a blank, so a
    // value written out or saved would no longer be the one shown.
    QString text = edit->document()->toRawText();
    // An edit never loaded through SetEditLines has no such property and yields an empty list
    // here, which matches only an empty text. After a load of one empty line the text is empty
    // too, but that one line comes back.
    const QStringList loaded = edit->property(kLoadedLines).toStringList();
    if (text == loaded.join(QChar(QChar::ParagraphSeparator)))
        return loaded;
    // The raw text marks its breaks with separator characters, so they become line feeds before
    // the split. Two paragraphs "a" and "b" give the lines "a" and "b"; "a" followed by an empty
    // paragraph gives "a" and "".
    for (QChar& c : text) {
        const char16_t unit = c.unicode();
        if (unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator || unit == kBeginningOfFrame
            || unit == kEndOfFrame)
            c = QLatin1Char('\n');
    }
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void SetEditLines(QPlainTextEdit* edit, const QStringList& lines)
{
    // setPlainText clears the undo history. The lines are also kept as a list because joining
    // loses the difference between no line and one empty line.
    edit->setPlainText(lines.join(QLatin1Char('\n')));
    edit->setProperty(kLoadedLines, lines);
}

bool ImportTextIntoEdit(QWidget* parent, QPlainTextEdit* edit, const QString& title, const TextEditingHooks& hooks)
{
    const ui::CBusyCursor busy;
    QStringList lines;
    if (!readTextFile(hooks.chooseFile(parent, defaultPath(title), false), lines))
        return false;
    replaceEditLines(edit, lines);
    return true;
}

bool InsertTextFileIntoEdit(QWidget* parent, QPlainTextEdit* edit, const TextEditingHooks& hooks)
{
    // Block numbers start at 0, so the caret's block number is the index of the line to insert
    // before.
    const int caretLine = edit->textCursor().blockNumber();
    QStringList inserted;
    if (!readTextFile(hooks.chooseFile(parent, defaultPath(QString()), false), inserted))
        return false;
    QStringList lines = GetEditLines(edit);
    const qsizetype at = std::min<qsizetype>(caretLine, lines.size());
    for (qsizetype i = 0; i < inserted.size(); ++i)
        lines.insert(at + i, inserted.at(i));
    replaceEditLines(edit, lines);
    return true;
}

bool ExportEditToTextFile(QWidget* parent, QPlainTextEdit* edit, const QString& title, const TextEditingHooks& hooks)
{
    const ui::CBusyCursor busy;
    const QString path = hooks.chooseFile(parent, defaultPath(title), true);
    // A cancelled dialog stops before the write; otherwise the result is that of the write.
    return !path.isEmpty() && CTextFile(path).Write(GetEditLines(edit), true);
}

bool AskToConvertToHtml(MessageBoxPresenter& boxes)
{
    return boxes.ask(QStringLiteral("HTML Editor"),
               QStringLiteral("This doesn't look like an HTML file - convert to HTML now?\n \n"
                              "(You must review the formatting with HTML editor.)"),
               {})
        == BoxAnswer::Yes;
}

bool EditWithHtmlEditor(QPlainTextEdit* edit, bool html, MessageBoxPresenter& boxes, desktop::DesktopOpener& opener,
    const TextEditingHooks& hooks)
{
    const ui::CBusyCursor busy;
    QWidget* parent = edit->window();
    // This plain text serves only the tests for emptiness and HTML; what is written to the file
    // comes from GetEditLines, which keeps no-break spaces.
    const QString text = edit->toPlainText();
    // An empty name means that HTML was not asked for or no HTML editor is registered. Both lead
    // to the text editor, without the conversion question.
    const QString htmlEditor = html ? RegisteredHtmlEditor() : QString();
    const bool convert = !htmlEditor.isEmpty() && !CountsAsHtml(text) && AskToConvertToHtml(boxes);

    // The folder object must live until the file has been read back, since its destruction removes
    // the file.
    std::unique_ptr<EditorWorkingFolder> folder = EditorWorkingFolder::Create(
        htmlEditor.isEmpty() ? QLatin1String(CTextFile::kTempFileName) : QStringLiteral("KOR-Tmp.htm"));
    if (!folder)
        return false;
    CTextFile workingFile(folder->FilePath());
    QStringList lines = html && text.isEmpty() ? HtmlSkeleton() : GetEditLines(edit);
    if (convert)
        lines = WrapInHtml(lines);
    if (!workingFile.Write(lines, true))
        return false;

    const EditorCommand command = htmlEditor.isEmpty() ? TextEditorCommand(workingFile.GetFileName())
                                                       : EditorCommand { htmlEditor, { workingFile.GetFileName() } };
    // The editor may have saved the file with a UTF-8 byte-order mark.
    QStringList edited;
    // The order matters: the file is read only after the wait has ended normally, and a stopped
    // wait leaves the edit as it was.
    if (!RunOutsideEditor(parent, opener, command, hooks, folder) || !workingFile.ReadWithoutMark(edited, true))
        return false;
    replaceEditLines(edit, edited);
    return true;
}

bool EditInTempFile(QPlainTextEdit* edit, desktop::DesktopOpener& opener)
{
    // The default CTextFile stands for the console's shared temporary text file, not a folder of
    // this run's own. Nothing is read back, so changes made in the editor do not reach the edit.
    CTextFile workingFile;
    if (!workingFile.Write(GetEditLines(edit), true))
        return false;
    const EditorCommand command = TextEditorCommand(workingFile.GetFileName());
    if (!opener.Start(QStringList { command.program } + command.arguments, {}))
        LogError(QStringLiteral("Error starting %1 -").arg(command.program),
            QStringLiteral("The editor could not be started."));
    return true;
}

void ConnectOutsideEditing(
    ui::CColorEdit* edit, MessageBoxPresenter& boxes, desktop::DesktopOpener& opener, const TextEditingHooks& hooks)
{
    // The lambda holds references, so `hooks` has no default argument here: a temporary would be
    // gone before the first double-click. With the edit as context object the connection ends when
    // the edit does.
    QObject::connect(
        edit, &ui::CColorEdit::editRequested, edit, [edit, &boxes, &opener, &hooks](bool readOnly, bool html) {
            if (readOnly)
                EditInTempFile(edit, opener);
            else
                EditWithHtmlEditor(edit, html, boxes, opener, hooks);
        });
}

void InsertCreatedStamp(QPlainTextEdit* edit, const CDefinitionServices& services)
{
    insertStamp(edit, FormatCreatedStamp(services.Now(), services.GetSessionUserName()));
}

void InsertModifiedStamp(QPlainTextEdit* edit, const CDefinitionServices& services)
{
    insertStamp(edit, FormatModifiedStamp(services.Now(), services.GetSessionUserName()));
}

} // namespace tw::definitions
