#pragma once
// What the fake agent answers to the built-in displays' requests (2, 11, 28,
// 29) as a computer of the platform its type word names: Windows NT, UNIX,
// VMS, AS/400, MVS or Tandem (any other word answers as UNIX). The replies
// themselves are the agent's own builders (DisplayReplies.h).
//
// Pure functions of their arguments; thread-safe.

#include "agent/DisplayReplies.h"
#include "platform/eventlog/EventRecordLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::agent::fake {

struct FakeEvent {
    std::string log;
    eventlog::NewEvent event;
};

// The platform's machine information at `now`; "Count 3" is the connection.
MachineInfo FakeMachineInfo(
    std::uint32_t typeWord, const std::string& computer, std::uint32_t connection, SystemTime now);
// Three events of the platform's own log, one, two and three minutes old.
std::vector<FakeEvent> FakeEvents(std::uint32_t typeWord, const std::string& computer, SystemTime now);
// One connection: a console on 127.0.0.1 ("CONSOLE1", "operator") with the
// given number and title, connected a minute before `now` and asking at
// `steadyNow`.
SessionRow FakeConnection(
    std::uint32_t number, const std::string& title, SystemTime now, std::chrono::steady_clock::time_point steadyNow);

} // namespace tw::agent::fake
