#pragma once
// DisplayRequests: the requests of the console's built-in displays on one
// connection, for agents in `unix` and `windows` mode (DisplayReplies.h has
// the replies):
//   11  machine information of this computer;
//   28  the same, after setting the clock from "System time" (ClockSetting.h);
//       with set_time off, without CAP_SYS_TIME or with a time that does not
//       read, 17 "Agent error" with the reason, and the clock unchanged;
//   29  every connection of the agent past its handshake;
//   2   the event-log records of the configured logs (EventFeed.h), one
//       reply each, "Count 1" records at first not older than "Count 2"
//       seconds; a log that cannot be read is answered once with 17.
//
// One object per connection, used by its thread only.

#include "agent/AgentConfig.h"
#include "agent/ClockSetting.h"
#include "agent/EventFeed.h"
#include "common/net/AgentMessage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace tw::agent {

class AgentLog;
class AgentSessionTable;

struct DisplayContext {
    const AgentConfig& config;
    AgentLog& log;
    const AgentSessionTable& sessions;
    const std::atomic<bool>& tracing;
    ClockSetter& clock;
    std::string title;
    std::uint32_t typeWord;
};

class DisplayRequests {
public:
    DisplayRequests(const DisplayContext& context, std::uint32_t connectionNumber, net::Socket socket);

    // Builds the reply (11 or 28, or 17) on the message.
    void OnMachineInfo(net::CAgentMessage& message);
    void OnConnections(net::CAgentMessage& message);
    // Builds and sends each reply through `send`; false when one could not be sent.
    bool OnEventData(net::CAgentMessage& message, const std::function<bool()>& send);

private:
    const DisplayContext& m_context;
    std::string m_name;
    net::Socket m_socket;
    EventFeed m_events;
};

} // namespace tw::agent
