/*
 * Opens a guide's local file on the desktop, or shows a substitute page in the console. Open asks
 * InstalledGuide for a path and passes it to the opener; an empty path or a failed hand-over both
 * lead to NotInstalledPage.
 */
#include "console/core/GuideHelpService.h"

#include "console/core/ExternalBrowsing.h"
#include "console/core/HelpPageView.h"

#include <QFileInfo>

namespace tw {

GuideHelpService::GuideHelpService(HelpPageView& page, desktop::DesktopOpener& opener)
    : m_page(page)
    , m_opener(opener)
{
}

void GuideHelpService::Open(const HelpRequest& request)
{
    const QString file = InstalledGuide(request.guide);
    if (!file.isEmpty() && BrowseHtmlFile(m_opener, file))
        return;
    m_page.ShowHelpPage(QStringLiteral("Help"), NotInstalledPage(request.guide));
}

QString GuideHelpService::InstalledGuide(const QString& guide)
{
    if (guide.isEmpty())
        return {};
    for (const char* extension : { ".html", ".pdf" }) {
        // The extension is appended, not swapped in, so a dot inside the guide's name survives.
        const QFileInfo file(guide + QLatin1String(extension));
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

QString GuideHelpService::NotInstalledPage(const QString& guide)
{
    const QString name = QFileInfo(guide).fileName().toHtmlEscaped();
    const QString folder = QFileInfo(guide).absolutePath().toHtmlEscaped();
    // Both values go through one arg call, so a "%2" inside the name is not itself replaced.
    return QStringLiteral("<html><head><title>Help not installed</title></head><body>"
                          "<h2>Help not installed</h2>"
                          "<p>The guide \"%1\" is not installed: neither %1.html nor %1.pdf is in %2.</p>"
                          "</body></html>")
        .arg(name, folder);
}

} // namespace tw
