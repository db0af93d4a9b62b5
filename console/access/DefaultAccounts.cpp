/*
 * Reads the shipped logon names and their password from the installed settings, with built-in
 * values to fall back on.
 */
#include "console/access/DefaultAccounts.h"

#include "console/core/InstalledSetting.h"

namespace tw::access {

QStringList DefaultAccountNames(const registry::Registry& machine)
{
    const QString names = InstalledText(
        machine, kDefaultAccountsName, QStringLiteral("programmer,simple,demo,filesync,helpdesk,system"));
    QStringList trimmed;
    // Skipping empty parts misses blank ones, hence the second test: "demo, ,helpdesk" gives
    // "demo" and "helpdesk".
    for (const QString& name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            trimmed << name.trimmed();
    }
    return trimmed;
}

QString DefaultAccountPassword(const registry::Registry& machine)
{
    return InstalledText(machine, kDefaultAccountPasswordName, QStringLiteral("plumet"));
}

} // namespace tw::access
