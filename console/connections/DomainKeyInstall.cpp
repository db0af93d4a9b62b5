/*
 * Joins a security domain in two layers. ApplyInstallationKey splits the option text into server,
 * port and key and passes them to InstallDomainKey, which checks that a key can be stored, asks
 * the server for it, stores it and then lists the domain through rememberDomain. A failure returns
 * false with a text in `message`, and the steps after it are not run.
 */
#include "console/connections/DomainKeyInstall.h"

#include "console/connections/AuthSvrClient.h"

#include "common/net/Md5Digest.h"
#include "common/security/DomainList.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "common/text/HostPortText.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace tw::connections {
namespace {

// Adds the domain, or renames it when its server now gives another name.
bool rememberDomain(const security::CSecurityKeyStore& keys, std::uint32_t domainId, const std::string& name)
{
    const security::CDomainList domains(keys.MachineRegistry());
    const std::string& identity = keys.Identity().GetId();
    std::vector<std::string> names;
    std::vector<std::uint32_t> ids;
    domains.Read(identity, security::kKnownDomains, names, ids);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The two lists run in parallel. Only an entry with both the same ID and the same name
        // needs no writing; one with the ID under another name is replaced below.
        if (ids[i] == domainId && names[i] == name)
            return true;
    }
    // The old entry goes first, so a domain known as "A" that is now called "B" is not listed
    // under both names.
    domains.Remove(identity, security::kKnownDomains, domainId);
    return domains.Write(identity, security::kKnownDomains, name, domainId);
}

} // namespace

bool InstallDomainKey(const CAuthSvrClient& client, const security::CSecurityKeyStore& keys, const QString& server,
    const QString& port, const QString& installationKey, QString& message)
{
    // Without MD5 no key can be stored (every sub-key's protection text is
    // its digest): the server is not asked, so no key is handed out for
    // nothing.
    try {
        static_cast<void>(keys.GetKeyProtectionText(security::kConsoleKeys));
    } catch (const net::DigestUnavailable& unavailable) {
        message = QStringLiteral("The key cannot be stored: %1").arg(QString::fromStdString(unavailable.what()));
        return false;
    }
    QString keyText;
    std::uint32_t slot = 0;
    std::uint32_t domainId = 0;
    QString domainName;
    if (!client.RequestInstallationKey(server, port, installationKey, keyText, slot, domainId, domainName, message))
        return false;

    // The key first: a domain is listed only once its key is stored.
    const std::string subKey = security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, domainId);
    const bool stored
        = keys.SetKey(subKey, slot, keyText.toStdString()) && rememberDomain(keys, domainId, domainName.toStdString());
    const QString format = stored ? QStringLiteral("Key %1 installed for domain %2 (ID=%3).")
                                  : QStringLiteral("Unable to store key %1 for domain %2 (ID=%3).");
    // The three-argument arg fills the markers in one pass, so a domain name that itself contains
    // "%3" is left as it is. The ID is padded to eight hexadecimal digits: 0x1a2b becomes
    // 00001a2b.
    message = format.arg(
        QString::number(slot), domainName, QString::number(domainId, 16).rightJustified(8, QLatin1Char('0')));
    return stored;
}

bool ApplyInstallationKey(
    const CAuthSvrClient& client, const security::CSecurityKeyStore& keys, const QString& text, QString& message)
{
    // The key is the last part; an IPv6 server is bracketed, its colons
    // being the server's own.
    const qsizetype keyColon = text.lastIndexOf(QLatin1Char(':'));
    // Without a colon the index is -1, and left(-1) would return the whole text as the server;
    // with 0 the head is empty and the usage message follows.
    const QString head = text.left(std::max<qsizetype>(keyColon, 0)).trimmed();
    const QString key = keyColon < 0 ? QString() : text.mid(keyColon + 1).trimmed();
    QString server;
    QString port;
    // The last colon is already cut off here: "[::1]:7250:key" leaves "[::1]:7250", and
    // "[::1]:key" leaves "[::1]", which gets the default port.
    if (head.startsWith(QLatin1Char('['))) {
        if (const auto parsed = text::ParseHostPort(head.toStdString())) {
            server = QString::fromStdString(parsed->host);
            port = parsed->port ? QString::number(*parsed->port) : QString::fromLatin1(kDefaultAuthSvrPort);
        }
    } else if (const QStringList parts = head.split(QLatin1Char(':')); parts.size() == 1) {
        server = parts[0].trimmed();
        port = QString::fromLatin1(kDefaultAuthSvrPort);
    } else if (parts.size() == 2) {
        server = parts[0].trimmed();
        port = parts[1].trimmed();
    }
    // Forms not recognised above arrive here with an empty server or port. An unbracketed
    // "::1:key" has the head "::1", which splits into three parts and so sets neither.
    if (server.isEmpty() || port.isEmpty() || key.isEmpty()) {
        message = QStringLiteral("You must specify an installation key as:\n    auth-svr:key        or\n"
                                 "    auth-svr:port:key");
        return false;
    }
    return InstallDomainKey(client, keys, server, port, key, message);
}

} // namespace tw::connections
