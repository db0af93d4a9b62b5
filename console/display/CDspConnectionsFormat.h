#pragma once
// CDspConnectionsFormat: the built-in Agent Connections display. Each reply
// of an agent replaces that agent's entries with one per line; a line's
// fields are separated by "^": address, workstation, user, connection,
// idle seconds, connected at, port, window title. Columns (cells): Agent
// (0), Workstation (NT User) (1), Address (2), KOR User (3), Connected At
// (4, upper case), Idle (hh:mm:ss) (5), Window Title (6). An error record
// leaves the agent without rows.
//
// UI thread only; the caller holds the cell-pool lock.

#include "console/display/DspBaseFormat.h"
#include "console/display/DspReplyContext.h"

namespace tw::connections {
class CAgentLinesReply;
}

namespace tw::display {

class CDspConnectionsFormat final : public CDspBaseFormat {
public:
    CDspConnectionsFormat();

    // One agent's lines (the record's connection is its index among the
    // view's agents); without a reply only the index is rebuilt.
    void NewData(const DspReplyContext& context, const connections::CAgentLinesReply* reply);
};

} // namespace tw::display
