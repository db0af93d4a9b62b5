#include "console/core/GuideHelpService.h"

#include "console/core/HelpPageView.h"
#include "console/core/LogFunctions.h"

#include <QFileInfo>
#include <QProcess>

namespace tw {

GuideHelpService::GuideHelpService(HelpPageView& page, QString opener)
    : m_page(page)
    , m_opener(std::move(opener))
{
}

void GuideHelpService::Open(const HelpRequest& request)
{
    const QString file = InstalledGuide(request.guide);
    if (!file.isEmpty()) {
        if (QProcess::startDetached(m_opener, { file }))
            return;
        LogError(QStringLiteral("Help"), QStringLiteral("Cannot start %1 for %2").arg(m_opener, file));
    }
    m_page.ShowHelpPage(QStringLiteral("Help"), NotInstalledPage(request.guide));
}

QString GuideHelpService::InstalledGuide(const QString& guide)
{
    if (guide.isEmpty())
        return {};
    for (const char* extension : { ".html", ".pdf" }) {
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
    return QStringLiteral("<html><head><title>Help not installed</title></head><body>"
                          "<h2>Help not installed</h2>"
                          "<p>The guide \"%1\" is not installed: neither %1.html nor %1.pdf is in %2.</p>"
                          "</body></html>")
        .arg(name, folder);
}

} // namespace tw
