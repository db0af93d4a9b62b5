/*
 * Lets the user edit a list of lines in an outside editor and reports whether the working file
 * changed. Run picks the editor and file name, writes the lines, notes the file's status, waits
 * for the editor and reads the file back only when the status differs. The lines and the changed
 * flag are set together after a successful read, so each early return leaves the text as it was.
 * The two free functions wrap one such run.
 */
#include "console/guiservices/CExternalEdit.h"

#include "console/core/TextFile.h"
#include "console/definitions/DefinitionText.h"
#include "console/definitions/OutsideEditor.h"
#include "console/definitions/ui/EditorWorkingFolder.h"
#include "console/settings/CPrefs.h"
#include "console/ui/BusyState.h"

#include <memory>

#include <sys/stat.h>

namespace tw {
namespace {

// What tells a changed file: its size and its time stamps to the nanosecond.
struct FileStatus {
    bool exists = false;
    off_t size = 0;
    timespec modified {};
    // Also moves when a program saves the same number of bytes and then sets the modification time
    // back.
    timespec changed {};

    bool operator==(const FileStatus& other) const
    {
        return exists == other.exists && size == other.size && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec
            && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileStatus statusOf(const QString& path)
{
    struct stat info { };
    // A file that cannot be examined gets the default status, so two failed looks compare as
    // equal.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { true, info.st_size, info.st_mtim, info.st_ctim };
}

QStringList emptyHtmlPage()
{
    return { QStringLiteral("<body>"), QStringLiteral("<p>Text goes here...</p>"), QStringLiteral("</body>") };
}

} // namespace

CExternalEdit::CExternalEdit(const QStringList& lines, bool html, const settings::CPrefs& prefs,
    MessageBoxPresenter& boxes, desktop::DesktopOpener& opener, QWidget* parent, definitions::TextEditingHooks hooks)
    : m_prefs(prefs)
    , m_boxes(boxes)
    , m_opener(opener)
    , m_parent(parent)
    , m_hooks(std::move(hooks))
    , m_html(html)
    , m_lines(lines)
{
}

bool CExternalEdit::Run()
{
    const ui::CBusyCursor busy;
    // The joined text only serves the tests for emptiness and HTML; the file is written from the
    // separate lines.
    const QString text = m_lines.join(QLatin1Char(' '));
    const bool emptyDocument = m_html && text.trimmed().isEmpty();
    const definitions::EditorCommand htmlEditor
        = m_html ? definitions::HtmlEditorCommand() : definitions::EditorCommand {};
    const bool useHtmlEditor = !htmlEditor.program.isEmpty();
    // The order of the conditions matters: the question appears only when an HTML editor will be
    // used and the text does not already count as HTML.
    const bool convert = useHtmlEditor && !definitions::CountsAsHtml(text) && definitions::AskToConvertToHtml(m_boxes);

    std::unique_ptr<definitions::EditorWorkingFolder> folder = definitions::EditorWorkingFolder::Create(
        QLatin1String(useHtmlEditor ? kHtmlFileName : CTextFile::kTempFileName));
    if (!folder)
        return false;
    CTextFile workingFile(folder->FilePath());
    QStringList lines = emptyDocument ? emptyHtmlPage() : m_lines;
    if (convert)
        lines = definitions::WrapInHtml(lines);
    if (!workingFile.Write(lines, true))
        return false;

    const QString path = workingFile.GetFileName();
    // Taken after the write, so that the console's own writing does not pass for an edit.
    const FileStatus before = statusOf(path);
    definitions::EditorCommand command = htmlEditor;
    if (useHtmlEditor)
        command.arguments.append(path);
    else
        command = m_prefs.GetTextEditorCommand(path);
    if (!definitions::RunOutsideEditor(m_parent, m_opener, command, m_hooks, folder))
        return false;

    if (statusOf(path) == before)
        return false;
    // The editor may have saved the file with a UTF-8 byte-order mark.
    QStringList edited;
    if (!workingFile.ReadWithoutMark(edited, true))
        return false;
    m_lines = edited;
    m_changed = true;
    return true;
}

bool EditLinesInHtmlEditor(QStringList& lines, bool html, const settings::CPrefs& prefs, MessageBoxPresenter& boxes,
    desktop::DesktopOpener& opener, QWidget* parent, const definitions::TextEditingHooks& hooks)
{
    CExternalEdit edit(lines, html, prefs, boxes, opener, parent, hooks);
    // The result can be ignored: after a run that failed or changed nothing, GetLines still
    // returns the lines passed in.
    edit.Run();
    lines = edit.GetLines();
    return edit.IsChanged();
}

bool EditLinesInTextEditor(QStringList& lines, const QString&, const settings::CPrefs& prefs,
    MessageBoxPresenter& boxes, desktop::DesktopOpener& opener, QWidget* parent,
    const definitions::TextEditingHooks& hooks)
{
    return EditLinesInHtmlEditor(lines, false, prefs, boxes, opener, parent, hooks);
}

} // namespace tw
