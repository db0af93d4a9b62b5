/*
 * Compares outstanding alarms before and after a refresh by raise stamp.
 */
#include "console/display/RefreshAlarms.h"

namespace tw::display {

QList<quint32> AlarmsNotRaisedAgain(const QList<quint32>& startIds, const QList<quint32>& startStamps,
    const QList<quint32>& endIds, const QList<quint32>& endStamps)
{
    QList<quint32> stale;
    for (qsizetype i = 0; i < startIds.size(); ++i) {
        const qsizetype now = endIds.indexOf(startIds.at(i));
        // An alarm whose stamp is missing from both lists compares 0 with 0 and is stale.
        if (now < 0 || endStamps.value(now) == startStamps.value(i))
            stale.append(startIds.at(i));
    }
    return stale;
}

} // namespace tw::display
