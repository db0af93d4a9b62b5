#pragma once
// The console's half of the agent security handshake (the exchanges stay
// with the caller, CAgentLink::SecureLink):
//   24  the console sends its 64-byte challenge (and a 32-byte "Key" block);
//       the agent answers with "Count 1" blocks ("Response"), the challenge
//       encrypted under the agent label and each of its keys, and a challenge
//       of its own;
//       FindCommonKey: the first console key, in list order, whose block
//       equals one of the agent's; its response number is remembered;
//   25  AnswerAgentChallenge: the agent's challenge encrypted under the
//       console label and each console key, in list order, with
//       "Count 1" = the number of console keys and "Count 2" = the response
//       number; the agent answers "Count 2" = the console key it chose;
//       ConsoleSessionTexts: the session strings of encryption mode 3.
// Pure functions; thread-safe.

#include "common/handshake/HandshakeBlocks.h"

namespace tw::handshake {

// The console key (ownKeyIndex) whose block the agent sent as its response
// number peerBlockNumber (from 1); nullopt: "Console <-> Agent security key mismatch.".
std::optional<BlockMatch> FindCommonKey(std::span<const std::uint8_t> consoleChallenge,
    std::span<const std::uint8_t> agentResponses, std::uint32_t agentCount,
    const std::vector<std::string>& consoleKeys);

// One block per console key (empty when the challenge is not acceptable).
Bytes AnswerAgentChallenge(std::span<const std::uint8_t> agentChallenge, const std::vector<std::string>& consoleKeys);

// Send: the console label and console key number `agentChoice` (from 1);
// receive: the agent label and the key FindCommonKey found. nullopt when the
// choice names no console key: the agent is then in compatibility mode and
// the socket has no session strings.
std::optional<SessionTexts> ConsoleSessionTexts(
    const std::vector<std::string>& consoleKeys, const BlockMatch& common, std::uint32_t agentChoice);

} // namespace tw::handshake
