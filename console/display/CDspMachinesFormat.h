#pragma once
// CDspMachinesFormat: the built-in Machines display, one entry per agent
// kept from reply to reply (never removed; a hidden one stays without a
// row). Columns (cells): Agent (0), Computer (1), Description (13, the agent
// definition's), Elapsed (ms) (7, a bar), Elapsed History (ms) (15, a line
// plotter), Version (8), Build Date (9), Local Time (5), Time Zone (10),
// Operating System (3), Host Connection (2), Tracing (11), Configuration
// (14), Processes (6, never written); cell 4 holds the reply's hardware line.
//
// A machine information reply refills the agent's entry; one with its error
// flag carries the error text as its operating system and leaves the other
// columns empty. A connection status record puts its text in Operating
// System and the socket in Host Connection until the next reply.
//
// UI thread only; the caller holds the cell-pool lock.

#include "console/display/DspBaseFormat.h"
#include "console/display/DspReplyContext.h"

#include <functional>

namespace tw::connections {
class CCommsStatus;
class CMachineInfoReply;
} // namespace tw::connections

namespace tw::display {

class CDspMachinesFormat final : public CDspBaseFormat {
public:
    // The description of the agent definition of a name (the view's agent
    // definitions); empty when there is none.
    using AgentDescription = std::function<QString(const QString& agentName)>;

    explicit CDspMachinesFormat(AgentDescription description = {});

    // One agent's reply (the record's connection is its index among the
    // view's agents); without a reply only the index is rebuilt.
    void NewData(const DspReplyContext& context, const connections::CMachineInfoReply* reply);
    // A connection status of the agent at `agent` (its context).
    void UpdateStatus(const QString& agentName, std::uint32_t agent, const connections::CCommsStatus& status);

private:
    AgentDescription m_description;
};

} // namespace tw::display
