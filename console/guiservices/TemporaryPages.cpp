/*
 * Writes lines to numbered temporary files and hands files, web addresses and mail links to the
 * desktop's opener. ShowTextAsHtmlPage and ShowTextInEditor go through showPage, which writes the
 * page and then calls ShellOpenFile. OpenPageLink filters links from a page before they take the
 * same way. Failures are reported in two stages: a missing file or a failed launch at once, an
 * opener's bad exit code later from the event loop. The message boxes and the opener come from the
 * service root, and either may be absent.
 */
#include "console/guiservices/TemporaryPages.h"

#include "console/core/ExternalBrowsing.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/SystemErrorText.h"
#include "console/core/TextFile.h"
#include "console/ui/BusyState.h"
#include "platform/desktop/DesktopOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

#include <cerrno>

namespace tw::ui {
namespace {

// xdg-open's exit codes.
constexpr int kOpenerFileMissing = 2;
constexpr int kOpenerToolMissing = 3;
constexpr int kOpenerActionFailed = 4;

const QString kFileNotFound = QStringLiteral("The specified file was not found.");
const QString kNoAssociation = QStringLiteral(
    "There is no application associated with the given file name extension. This error will also be returned "
    "if you attempt to print a file that is not printable.");

// Without registered message boxes the failure passes silently; callers learn of it only from
// their own return value.
void showFailure(const QString& file, const QString& reason)
{
    if (MessageBoxPresenter* boxes = serviceRoot().messageBoxes)
        boxes->showError(QStringLiteral("Error"),
            QStringLiteral("Error displaying \"") + file + QStringLiteral("\" -\n \n") + reason);
}

// A mail link whose headers the user sees in the mail program before sending.
bool isPlainMailLink(const QUrl& link)
{
    static const QStringList kShownHeaders { QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("subject"),
        QStringLiteral("body") };
    // One header outside the list rejects the whole link: "?Subject=Hi" passes, as case is
    // ignored, while "?subject=Hi&attach=x" does not.
    for (const auto& [key, value] : QUrlQuery(link).queryItems())
        if (!kShownHeaders.contains(key, Qt::CaseInsensitive))
            return false;
    return true;
}

bool showPage(QWidget* owner, const QStringList& lines, const QString& extension)
{
    const QString path = WriteTemporaryPage(lines, extension, true);
    if (!path.isEmpty())
        ShellOpenFile(owner, path);
    return true;
}

} // namespace

QString OpenerFailureText(int exitCode)
{
    // Codes 3 and 4 share one text. A code not listed, such as 1, is looked up as a system error
    // number.
    switch (exitCode) {
    case kOpenerFileMissing:
        return kFileNotFound;
    case kOpenerToolMissing:
    case kOpenerActionFailed:
        return kNoAssociation;
    default:
        return SystemErrorText(exitCode);
    }
}

QString TemporaryPageName(int number, const QString& extension)
{
    // The program's own folder is preferred and the general one is the fallback. With neither, the
    // empty name makes WriteTemporaryPage count this number as failed.
    QString folder = GetProgramFolders().GetProgramTempFolder();
    if (folder.isEmpty())
        folder = GetProgramFolders().GetTempFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("KOR Tmp_%1.%2").arg(number).arg(extension));
}

QString WriteTemporaryPage(const QStringList& lines, const QString& extension, bool showErrors)
{
    // A number counts as free when the write succeeds. If page 0 cannot be written, "KOR
    // Tmp_1.htm" is tried next, and so on up to the limit; the empty result means that every
    // number failed.
    for (int number = 0; number < kTemporaryPageNames; ++number) {
        const QString name = TemporaryPageName(number, extension);
        if (!name.isEmpty() && CTextFile(name).Write(lines, showErrors))
            return name;
    }
    return {};
}

bool ShellOpenFile(QWidget*, const QString& file)
{
    const CBusyCursor busy;
    const QUrl url(file);
    // A scheme of one letter is a drive: "C:/a.htm" parses with the scheme "c" and is treated as a
    // file, while "https" has five letters and skips the existence check. A plain path has no
    // scheme at all.
    const bool address = url.isValid() && url.scheme().size() > 1;
    if (!address && !QFileInfo::exists(file)) {
        showFailure(file, kFileNotFound);
        return false;
    }
    desktop::DesktopOpener* desktop = serviceRoot().desktopOpener;
    // A missing opener is turned into an error result, so it takes the same branch as a launch
    // that failed.
    Result<std::unique_ptr<QProcess>> launched
        = desktop ? desktop->Launch({ QStringLiteral("xdg-open"), file }) : Status::error("no desktop opener", ENOENT);
    if (!launched) {
        showFailure(file, kNoAssociation);
        return false;
    }
    // The plain pointer is fetched while launched still owns the process, since Keep takes the
    // ownership below.
    QProcess* opener = launched->get();
    // The file name is captured by value because this function has returned by the time the opener
    // ends. With the process as context object, the connection goes when the process does.
    QObject::connect(opener, &QProcess::finished, opener, [file](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode != 0)
            showFailure(file, OpenerFailureText(exitCode));
    });
    // Its end reaches the console through the event loop, after this connection.
    desktop->Keep(std::move(*launched));
    // True says that the opener was started, not that the file was displayed.
    return true;
}

bool OpenPageLink(QWidget* owner, const QUrl& link)
{
    // Only these two kinds of link reach the desktop; everything else, local files included, ends
    // in the box below. The encoded form hands a space over as "%20".
    if (IsWebPageAddress(link) || (link.scheme().toLower() == QLatin1String("mailto") && isPlainMailLink(link)))
        return ShellOpenFile(owner, link.toString(QUrl::FullyEncoded));
    if (MessageBoxPresenter* boxes = serviceRoot().messageBoxes)
        boxes->showError(QStringLiteral("Error"),
            QStringLiteral("The link \"") + link.toDisplayString()
                + QStringLiteral("\" was not opened: only web pages and mail addresses open from a page."));
    return false;
}

bool ShowTextAsHtmlPage(QWidget* owner, const QStringList& lines)
{
    return showPage(owner, lines, QStringLiteral("htm"));
}

bool ShowTextInEditor(QWidget* owner, const QStringList& lines)
{
    // The extension is the only difference from the HTML variant; by it the desktop picks a text
    // program instead of a browser.
    return showPage(owner, lines, QStringLiteral("txt"));
}

} // namespace tw::ui
