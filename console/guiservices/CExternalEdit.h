#pragma once
// CExternalEdit: one run of editing text lines in an outside program. The
// lines are written as UTF-8 to a working file in the console's private
// temporary folder, the editor is started on it (its program, its configured
// arguments, then the file's path as one argument; never a shell), and the
// console waits until the editing is over. When the file changed in size or
// time stamps (touching it counts), it is read back as UTF-8. The file lies
// in a folder of the run's own (EditorWorkingFolder.h), removed when the
// editing is over, so that no two runs share it.
//
// In HTML mode the user's HTML editor (definitions::HtmlEditorCommand) is
// used when there is one, on "KOR-Tmp.htm"; a text that does not look like
// HTML may first be wrapped in "<body>", "<p>" ... "</p>", "</body>" (the user
// is asked), and an empty text starts as three lines of an HTML page.
// Otherwise, and without an HTML editor, the user's text editor
// (CPrefs::GetTextEditorCommand: "Text Editor", else $VISUAL, then $EDITOR)
// edits "KOR Tmp.txt".
//
// The wait always offers Cancel: stopping the wait leaves the editor running
// and the lines unchanged, and the working file stays for the editor until
// it ends. A
// working file that cannot be written, or an editor that does not start, also
// leaves the lines unchanged (both are logged; the write failure is shown).
// UI thread only.

#include "console/definitions/ui/DefinitionTextEditing.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tw::settings {
class CPrefs;
}

namespace tw {

class MessageBoxPresenter;

class CExternalEdit {
public:
    static constexpr const char* kHtmlFileName = "KOR-Tmp.htm";

    // `prefs` names the text editor, `boxes` asks the question and `opener`
    // starts the editor; all must outlive the object. The hooks wait for the
    // editor.
    CExternalEdit(const QStringList& lines, bool html, const settings::CPrefs& prefs, MessageBoxPresenter& boxes,
        desktop::DesktopOpener& opener, QWidget* parent = nullptr,
        definitions::TextEditingHooks hooks = definitions::DefaultTextEditingHooks());

    // The editing run; true when the lines changed (as IsChanged).
    bool Run();
    bool IsChanged() const { return m_changed; }
    // The caller's lines, or the lines read back after a changed run.
    const QStringList& GetLines() const { return m_lines; }

private:
    const settings::CPrefs& m_prefs;
    MessageBoxPresenter& m_boxes;
    desktop::DesktopOpener& m_opener;
    QWidget* m_parent;
    definitions::TextEditingHooks m_hooks;
    bool m_html;
    bool m_changed = false;
    QStringList m_lines;
};

// Runs a CExternalEdit on the lines, copies the result back and returns
// whether they changed.
bool EditLinesInHtmlEditor(QStringList& lines, bool html, const settings::CPrefs& prefs, MessageBoxPresenter& boxes,
    desktop::DesktopOpener& opener, QWidget* parent = nullptr,
    const definitions::TextEditingHooks& hooks = definitions::DefaultTextEditingHooks());
// The same with HTML mode off; the name is not used.
bool EditLinesInTextEditor(QStringList& lines, const QString& name, const settings::CPrefs& prefs,
    MessageBoxPresenter& boxes, desktop::DesktopOpener& opener, QWidget* parent = nullptr,
    const definitions::TextEditingHooks& hooks = definitions::DefaultTextEditingHooks());

} // namespace tw
