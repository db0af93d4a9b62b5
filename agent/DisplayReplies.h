#pragma once
// The replies of the requests that the console's built-in displays make:
// machine information (11 and 28), the agent's connections (29) and event
// data (2). The agent fills them with what it reads of its own computer; the
// fake agent fills the same builders with a platform's facts, so both send
// one layout.
//
// 11 and 28, the request's opcode back:
//   UINT "Time (seconds)", "Milliseconds"  echoed from the request
//   String "Computer", "Time zone"         ("%Z (%z)": "CET (+0100)")
//   UINT Array "Types"                     local year, month, day, hour,
//                                          minute, second, milliseconds
//   StringArray "System info"              0 operating system, 1 hardware,
//                                          2 agent version, 3 configuration,
//                                          4 build date
//   UINT "Count 1", "Count 2", "Count 3"   tracing on (1) or off (0), the
//                                          connection limit (0: none), the
//                                          connection's socket
// 29: StringArray "Comments", one line per connection: address, "Computer",
//   "Username", connection number, idle seconds, connected at
//   ("dd-Mon-yyyy hh:mm:ss", UTC), peer port and last "Title", joined by "^";
//   a "^" or a line break inside a field becomes a blank.
// 2, one reply per event: UINT "Time (seconds)" the event's age in seconds;
//   String "Category", "Text" (the message), "Computer" (the agent's title),
//   "Event log", "Username" (the account of the record's SID, "" without
//   one); Binary "Binary data" the record as the log holds it.
//
// Pure but for EventReplyOf, which reads the registry and the accounts;
// thread-safe.

#include "agent/AgentReply.h"
#include "agent/AgentSessionTable.h"
#include "base/Result.h"
#include "common/net/AgentMessage.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::quenra::registry {
class EventTextCache;
}

namespace tw::agent {

using SystemTime = std::chrono::system_clock::time_point;

// The time a request carries, echoed by the machine information.
struct RequestTime {
    std::uint32_t seconds = 0;
    std::uint32_t milliseconds = 0;

    static RequestTime From(const net::CAgentMessage& request);
};

struct MachineInfo {
    std::string computer;
    std::string timeZone;
    std::array<std::uint32_t, 7> localTime {};
    std::vector<std::string> systemInfo;
    std::uint32_t tracing = 0;
    std::uint32_t connectionLimit = 0;
    std::uint32_t socket = 0;
};

// The local calendar time of a moment as "Types" carries it, and the local
// time zone's text at that moment.
std::array<std::uint32_t, 7> LocalTimeParts(SystemTime when);
std::string TimeZoneText(SystemTime when);

void BeginMachineInfoReply(net::CAgentMessage& message, std::uint32_t opcode, const ReplyEcho& echo,
    const RequestTime& time, std::uint32_t typeWord, const MachineInfo& info);

// One line of the connections reply for a row, `now` (on the steady clock)
// giving the idle time.
std::string ConnectionLine(const SessionRow& row, std::chrono::steady_clock::time_point now);
void BeginConnectionsReply(net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord,
    const std::vector<SessionRow>& rows, std::chrono::steady_clock::time_point now);

struct EventReply {
    std::uint32_t age = 0;
    std::string category;
    std::string text;
    std::string computer;
    std::string log;
    std::string user;
    std::string record;
};

// The reply of one record of the log (the bytes a log file holds); the
// category and message as the event source's message files give them.
// Fails with the record's fault when its bytes are not a record.
Result<EventReply> EventReplyOf(std::string_view log, std::string record, const std::string& computer, SystemTime now,
    quenra::registry::EventTextCache& texts);
void BeginEventReply(
    net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord, const EventReply& event);

} // namespace tw::agent
