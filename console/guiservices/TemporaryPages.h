#pragma once
// Showing a generated text outside the console: a file or address handed to
// the desktop's opener, and lines written to a free temporary page first.
//
// Temporary pages are "KOR Tmp_<n>.htm" (or ".txt") in the console's private
// temporary folder, n from 0 to 19: the first name that can be written is
// used, and every new page starts again at 0. Pages are not deleted
// afterwards. UI thread only.

#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

namespace tw::ui {

inline constexpr int kTemporaryPageNames = 20;

// The temporary page name n ("htm" or "txt"); empty when the console has no
// temporary folder.
QString TemporaryPageName(int number, const QString& extension);

// Writes the lines to the first temporary page name that can be written
// (CTextFile::Write, `showErrors` as given); its path, or empty when all 20 failed.
QString WriteTemporaryPage(const QStringList& lines, const QString& extension, bool showErrors);

// Hands the file or address to "xdg-open" (one argument) through the
// registered root's desktop opener, under a busy cursor. When the file does
// not exist, "xdg-open" cannot be started (no opener registered included) or
// it reports a failure, an error box (through the registered root's
// presenter) says ‹Error displaying "file" -› and the reason. False when it
// fails at once; a failure "xdg-open" reports later gives its box then.
bool ShellOpenFile(QWidget* owner, const QString& file);

// A link clicked on a page whose address is not a local file: a web page
// (http, https) or a mail address (mailto, with no header but to, cc,
// subject and body) goes to ShellOpenFile; anything else, which the desktop
// could hand to a program, is refused with an error box ‹The link "address"
// was not opened...›. False when refused or failing at once.
bool OpenPageLink(QWidget* owner, const QUrl& link);

// Writes the lines to a temporary ".htm" page (error boxes on) and opens it.
// True in every case: a failure has been shown already.
bool ShowTextAsHtmlPage(QWidget* owner, const QStringList& lines);
// The same with a ".txt" page, opened in the desktop's text application.
bool ShowTextInEditor(QWidget* owner, const QStringList& lines);

// The reason ShellOpenFile shows for an exit code of the opener.
QString OpenerFailureText(int exitCode);

} // namespace tw::ui
