/*
 * Looks a name up by running one walk, own titles then each mapping, twice: first with exact case,
 * then ignoring it. The returned hit can be turned into log lines, which also work for a hit that
 * found nothing.
 */
#include "console/shell/ui/StartSession.h"

namespace tw::shell {

namespace {

int indexIn(const QStringList& titles, const QString& name, Qt::CaseSensitivity sensitivity)
{
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles.at(i).compare(name, sensitivity) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

StartSessionHit FindStartSession(const QString& name, const QStringList& own, const QList<QStringList>& mapped)
{
    for (const Qt::CaseSensitivity sensitivity : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        if (const int index = indexIn(own, name, sensitivity); index >= 0)
            return { true, 0, index, own.at(index) };
        for (qsizetype mapping = 0; mapping < mapped.size(); ++mapping) {
            // The source is one more than the mapping's position because 0 means the own sessions:
            // row 3 of the first mapping gives source 1, index 3 and Locator() 0x00010003.
            if (const int index = indexIn(mapped.at(mapping), name, sensitivity); index >= 0)
                return { true, int(mapping) + 1, index, mapped.at(mapping).at(index) };
        }
    }
    return {};
}

QStringList StartSessionLines(const StartSessionHit& hit, const QString& name)
{
    return { QStringLiteral("Session Found ........: %1").arg(hit.found ? 1 : 0),
        QStringLiteral("Map Index ............: %1").arg(hit.source),
        QStringLiteral("Configuration Index ..: %1").arg(hit.index),
        QStringLiteral("Session ..............: %1").arg(name) };
}

} // namespace tw::shell
