/*
 * Turns link states into the statistics window's codes, where connecting and idle both become
 * kStatisticsOther, and shortens the window's texts through LeftWholeCharacters.
 */
#include "console/agentlinks/CommsStatistics.h"

#include "console/agentlinks/AgentLink.h"
#include "console/core/WholeCharacters.h"

namespace tw::connections {

StatisticsLinkState StatisticsStateOf(int linkState)
{
    switch (linkState) {
    case kLinkConnected:
        return kStatisticsConnected;
    case kLinkFailed:
        return kStatisticsFailed;
    default:
        return kStatisticsOther;
    }
}

QString CutStatisticsText(const QString& text, qsizetype limit)
{
    return LeftWholeCharacters(text, limit);
}

} // namespace tw::connections
