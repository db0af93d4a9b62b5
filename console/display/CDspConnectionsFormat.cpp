/*
 * Turns one agent's reply into display entries, one per connection line. NewData drops the agent's
 * earlier entries, splits each line into fields, copies them to cells in a different order and
 * hands each entry to KeepIfShown. Both ways out go through EndReply, so the index is renewed even
 * for a refused reply.
 */
#include "console/display/CDspConnectionsFormat.h"

#include "console/agentlinks/AgentLinesReply.h"
#include "console/display/DspReplyText.h"
#include "console/display/DspTimeTexts.h"

#include <algorithm>

namespace tw::display {
namespace cdsp_connections_format {

constexpr qsizetype kFields = 8;

enum Field { kAddress = 0, kWorkstation = 1, kUser = 2, kIdle = 4, kConnectedAt = 5, kTitle = 7 };
enum Cell {
    kAgentCell = 0,
    kWorkstationCell = 1,
    kAddressCell = 2,
    kUserCell = 3,
    kConnectedCell = 4,
    kIdleCell = 5,
    kTitleCell = 6
};

} // namespace cdsp_connections_format

CDspConnectionsFormat::CDspConnectionsFormat()
{
    SetFixedColumns(ConnectionsColumnTable());
}

void CDspConnectionsFormat::NewData(const DspReplyContext& context, const connections::CAgentLinesReply* reply)
{
    using namespace cdsp_connections_format;
    m_treeData.clear();
    // The max keeps a negative agent count from becoming a huge unsigned bound; with a count of 0
    // every index is refused.
    if (reply == nullptr || reply->connection >= std::uint32_t(std::max(context.agentCount, 0))) {
        EndReply(context, 0, false);
        return;
    }
    const std::uint32_t agent = reply->connection;
    RemoveAgentEntries(agent);
    MarkAgentHistory(agent, 0);
    if (!reply->error) {
        for (const QString& line : reply->lines) {
            QStringList fields = line.split(u'^');
            // Pads a short line with empty strings so that the field indexes below stay in range,
            // and cuts anything after the eighth field.
            fields.resize(kFields);
            const auto idle = std::uint32_t(std::max(ReadDecimal(fields[kIdle]), 0));
            CDspEntry* entry = NewEntry(agent);
            entry->SetCellText(kAgentCell, context.agentName);
            entry->SetCellText(kAddressCell, fields[kAddress]);
            entry->SetCellText(kWorkstationCell, fields[kWorkstation]);
            entry->SetCellText(kUserCell, fields[kUser]);
            entry->SetCellText(kIdleCell, DurationText(idle));
            entry->SetCellText(kConnectedCell, fields[kConnectedAt].toUpper());
            entry->SetCellText(kTitleCell, fields[kTitle]);
            KeepIfShown(entry, context, false);
        }
        PurgeAgentHistory(agent, 0);
    }
    EndReply(context, agent, false);
}

} // namespace tw::display
