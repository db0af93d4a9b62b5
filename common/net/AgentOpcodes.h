#pragma once
// The opcodes of the conversation between the console and its agents and
// proxy servers, shared by both ends beside the field slots (AgentFields.h).
// Requests and their replies share the opcode.

#include <cstdint>

namespace tw::net::agent::opcode {

enum Opcode : std::uint32_t {
    kDisplayData = 2, // event data
    kIdentity = 9, // the console's identity; no reply
    kMachineInfo = 11, // machine information
    kResults = 15, // run the stored script, answer its output
    kScript = 16, // store the script files
    kAgentError = 17, // reply: what the agent cannot serve
    kAgentInformation = 18, // reply: information about the agent
    kAgentType = 22, // the agent's type word and computer
    kGoodbye = 23, // the console ends the conversation
    kChallenge = 24, // handshake: the console's challenge
    kResponse = 25, // handshake: the console's response
    kAgentText = 27, // text replies such as found files
    kMachineInfoEx = 28, // machine information with the console's times
    kAgentLines = 29, // lists of lines such as the agent's connections
    kTimer = 30, // a display's periodic request; no reply
    kConsoleInfo = 31, // the console's identification; no reply
    kTracing = 32, // diagnostic tracing on or off; no reply
    kPing = 33, // answered by the console itself with an echo test
    kDomain = 36, // handshake: domain membership
    kRelay = 37, // proxy: relay to "Address"
};

} // namespace tw::net::agent::opcode
