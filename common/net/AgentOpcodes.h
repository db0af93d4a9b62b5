#pragma once
// The opcodes of the conversation between the console and its agents and
// proxy servers, shared by both ends beside the field slots (AgentFields.h).
// Requests and their replies share the opcode.

#include <cstdint>

namespace tw::net::agent::opcode {

inline constexpr std::uint32_t kDisplayData = 2; // event data
inline constexpr std::uint32_t kIdentity = 9; // the console's identity; no reply
inline constexpr std::uint32_t kMachineInfo = 11; // machine information
inline constexpr std::uint32_t kResults = 15; // run the stored script, answer its output
inline constexpr std::uint32_t kScript = 16; // store the script files
inline constexpr std::uint32_t kAgentError = 17; // reply: what the agent cannot serve
inline constexpr std::uint32_t kAgentInformation = 18; // reply: information about the agent
inline constexpr std::uint32_t kAgentType = 22; // the agent's type word and computer
inline constexpr std::uint32_t kGoodbye = 23; // the console ends the conversation
inline constexpr std::uint32_t kChallenge = 24; // handshake: the console's challenge
inline constexpr std::uint32_t kResponse = 25; // handshake: the console's response
inline constexpr std::uint32_t kAgentText = 27; // text replies such as found files
inline constexpr std::uint32_t kMachineInfoEx = 28; // machine information with the console's times
inline constexpr std::uint32_t kAgentLines = 29; // lists of lines such as the agent's connections
inline constexpr std::uint32_t kTimer = 30; // a display's periodic request; no reply
inline constexpr std::uint32_t kConsoleInfo = 31; // the console's identification; no reply
inline constexpr std::uint32_t kTracing = 32; // diagnostic tracing on or off; no reply
inline constexpr std::uint32_t kPing = 33; // answered by the console itself with an echo test
inline constexpr std::uint32_t kDomain = 36; // handshake: domain membership
inline constexpr std::uint32_t kRelay = 37; // proxy: relay to "Address"

} // namespace tw::net::agent::opcode

namespace tw::agent {
// The agent's own code names them as its opcodes.
namespace opcode = net::agent::opcode;
} // namespace tw::agent
