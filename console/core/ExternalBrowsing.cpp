/*
 * Passes files and web addresses to the desktop's opener and logs each attempt, and reads a
 * registry key's default value. BrowseWebAddress is the stricter way in: it lets an address
 * through to BrowseHtmlFile only after the scheme and host checks, while BrowseHtmlFile itself
 * takes what it is given.
 */
#include "console/core/ExternalBrowsing.h"

#include "console/core/LogFunctions.h"
#include "console/core/SystemErrorText.h"

#include "platform/desktop/DesktopOpener.h"
#include "platform/registry/Registry.h"

#include <QUrl>

namespace tw {

bool BrowseHtmlFile(desktop::DesktopOpener& opener, const QString& fileOrAddress)
{
    const QString program = QStringLiteral("xdg-open");
    QStringList lines { program + QLatin1Char(' ') + fileOrAddress };
    // The address is its own list element, so blanks in it do not split it into several arguments.
    const Status started = opener.Start({ program, fileOrAddress }, {});
    if (!started)
        lines << QStringLiteral("Error %1 - %2.").arg(started.code()).arg(SystemErrorText(started.code()));
    LogLines(QStringLiteral("Browsing %1...").arg(fileOrAddress), lines, 0, started ? 0 : 1);
    return started.isOk();
}

bool IsWebPageAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool IsWebPageWithHost(const QUrl& address)
{
    return address.isValid() && IsWebPageAddress(address) && !address.host().isEmpty();
}

bool BrowseWebAddress(desktop::DesktopOpener& opener, const QString& address)
{
    const QUrl url(address.trimmed());
    // The opener gets the parsed and re-encoded URL, not the caller's raw text.
    if (IsWebPageWithHost(url))
        return BrowseHtmlFile(opener, url.toString(QUrl::FullyEncoded));
    LogLines(QStringLiteral("Browsing %1...").arg(address),
        { QStringLiteral("Not opened: only an http: or https: address opens in the browser.") }, 0, 1);
    return false;
}

int ReadRegistryDefault(const registry::Registry& root, const QString& keyName, QString& value)
{
    const Result<std::string> read = root.getString(keyName.toStdString(), "");
    // On failure `value` keeps what it held before.
    if (!read)
        return read.status().code();
    value = QString::fromStdString(*read).left(260);
    return 0;
}

} // namespace tw
