#include "console/agentlinks/CommsStatistics.h"

#include "console/agentlinks/AgentLink.h"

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
    if (text.size() <= limit)
        return text;
    qsizetype length = limit;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace tw::connections
