#pragma once
// Editing helpers for the multi-line edits of every definition editor
// (scripts, comments, help texts): an edit's text as lines, import and
// export of text files, editing in an outside editor, and the "Created" and
// "Modified" stamps.
//
// An edit's lines are the paragraphs of its text, read whole; an empty edit
// has no lines, and a text ending in a line break has an empty last line.
// Text files are read and written as UTF-8 (CTextFile). Working files of
// the outside editors ("KOR Tmp.txt", "KOR-Tmp.htm") live in a folder of
// each run's own in the console's private temporary folder
// (EditorWorkingFolder.h).
//
// What asks the user is a hook, so tests and callers can answer: the file
// dialogs and the wait for an outside editor (which
// always has a Cancel: stopping the wait counts as a failed edit and
// leaves the editor running; console/ui/EditorWaitDialog.h). UI thread only.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QProcess;
class QWidget;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::desktop {
class DesktopOpener;
}
namespace tw::ui {
class CColorEdit;
}

namespace tw::definitions {

class CDefinitionServices;
class EditorWorkingFolder;
struct EditorCommand;

struct TextEditingHooks {
    // A text file to open (forSaving false) or to save to (the dialog asks
    // before overwriting); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& defaultPath, bool forSaving)> chooseFile;
    // Waits until the editing is over (true) or the user stopped waiting (false).
    std::function<bool(QWidget* parent, QProcess& editor)> waitForEditor;
};

// File dialogs and the editor wait window.
TextEditingHooks DefaultTextEditingHooks();

// Starts the editor (its program and arguments) with the opener and waits
// for the editing with the hook; false when it does not start (logged) or
// the user stopped waiting, which leaves the editor running: the run's
// working folder then goes with the editor (`folder` becomes null) and is
// removed once the editor has ended.
bool RunOutsideEditor(QWidget* parent, desktop::DesktopOpener& opener, const EditorCommand& command,
    const TextEditingHooks& hooks, std::unique_ptr<EditorWorkingFolder>& folder);

// The edit's lines as they stand: each paragraph, and each part of one that
// a line separator (Shift+Enter) begins, is a line; every other character
// stays as it is, no-break spaces included. While the text is the one
// SetEditLines loaded, the lines it loaded, so that lines the text cannot
// tell apart (one empty line and none, a line holding a line separator)
// are kept.
QStringList GetEditLines(const QPlainTextEdit* edit);
// Loads the lines: the edit starts afresh, with nothing to undo.
void SetEditLines(QPlainTextEdit* edit, const QStringList& lines);

// The imports, the insert, the outside editors' results and the stamps below
// change the text as one step that Undo takes back, the typing before them
// still undoable; the caret goes to the start.

// Replaces the edit's text by a chosen text file; the default name is the
// title (as a plain file name) or the program's versioned text file, in the
// working data folder. False, the edit unchanged, when cancelled or unreadable.
bool ImportTextIntoEdit(QWidget* parent, QPlainTextEdit* edit, const QString& title,
    const TextEditingHooks& hooks = DefaultTextEditingHooks());
// Inserts a chosen text file before the line that holds the caret.
bool InsertTextFileIntoEdit(
    QWidget* parent, QPlainTextEdit* edit, const TextEditingHooks& hooks = DefaultTextEditingHooks());
// Saves the edit's lines to a chosen text file; true when written.
bool ExportEditToTextFile(QWidget* parent, QPlainTextEdit* edit, const QString& title,
    const TextEditingHooks& hooks = DefaultTextEditingHooks());

// Edits the text in an outside editor and takes the result back. With
// `html`, an HTML editor registered for the user is used when there is one
// (and a text that does not look like HTML may be wrapped in HTML first);
// an empty text then starts as a three-line HTML skeleton. Otherwise the
// user's text editor (OutsideEditor.h) is used. False, the edit unchanged,
// when the working file cannot be written or read back, the editor does not
// start, or the user stops waiting. The working file is read back and
// removed only when the editing is over: for an editor command that returns
// at once (such as "xdg-open" handing the file to another program) that is
// when the user presses Done in the wait window. After the user stopped
// waiting it stays for the editor until the editor's command has ended.
bool EditWithHtmlEditor(QPlainTextEdit* edit, bool html, MessageBoxPresenter& boxes, desktop::DesktopOpener& opener,
    const TextEditingHooks& hooks = DefaultTextEditingHooks());

// Asks whether a text that does not look like HTML is to be wrapped in HTML
// before the HTML editor gets it; true for Yes.
bool AskToConvertToHtml(MessageBoxPresenter& boxes);
// Writes the text to "KOR Tmp.txt" and opens it in the text editor without
// waiting; true when the file was written.
bool EditInTempFile(QPlainTextEdit* edit, desktop::DesktopOpener& opener);

// Lets a double-click in the edit edit its text outside the console: a
// read-only edit's text opens in the text editor (EditInTempFile), any
// other goes to EditWithHtmlEditor with the edit's HTML mode and comes
// back. `boxes`, `opener` and `hooks` must outlive the edit.
void ConnectOutsideEditing(
    ui::CColorEdit* edit, MessageBoxPresenter& boxes, desktop::DesktopOpener& opener, const TextEditingHooks& hooks);

// Appends "Created %s by %s" / "Modified %s by %s" (now, the logged-on
// user): as the text of an empty edit, else after an empty line.
void InsertCreatedStamp(QPlainTextEdit* edit, const CDefinitionServices& services);
void InsertModifiedStamp(QPlainTextEdit* edit, const CDefinitionServices& services);

} // namespace tw::definitions
