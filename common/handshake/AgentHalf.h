#pragma once
// The agent's half of the agent security handshake (the exchanges stay with
// the caller):
//   24  AnswerConsoleChallenge: the console's challenge encrypted under the
//       agent label and each agent key, in key order ("Response", with
//       "Count 1" = the number of keys), sent with a fresh challenge of the
//       agent's own;
//   25  CheckConsoleResponse: the agent key (and the console's block number)
//       whose block under the console label equals one of the console's
//       "Count 1" blocks; the agent answers "Count 2" = that block number;
//       AgentSessionTexts: the session strings that mirror the console's.
// Pure functions; thread-safe.

#include "common/handshake/HandshakeBlocks.h"

namespace tw::handshake {

// One block per agent key (empty when the challenge is not acceptable).
Bytes AnswerConsoleChallenge(std::span<const std::uint8_t> consoleChallenge, const std::vector<std::string>& agentKeys);

// The agent key (ownKeyIndex) and the console block (peerBlockNumber, from 1,
// which is the console key's number) that prove a common key; nullopt for a
// key mismatch.
std::optional<BlockMatch> CheckConsoleResponse(std::span<const std::uint8_t> agentChallenge,
    std::span<const std::uint8_t> consoleBlocks, std::uint32_t consoleCount, const std::vector<std::string>& agentKeys);

// Receive: the console label and the agent key CheckConsoleResponse found;
// send: the agent label and agent key number `consoleChoice` (the console's
// "Count 2": the agent response it matched, from 1). nullopt when the choice
// names no agent key.
std::optional<SessionTexts> AgentSessionTexts(
    const std::vector<std::string>& agentKeys, const BlockMatch& proof, std::uint32_t consoleChoice);

} // namespace tw::handshake
