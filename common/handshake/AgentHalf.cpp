/*
 * Binds the shared block functions to the agent's side: what the agent encrypts or sends goes
 * under the agent label, what it checks or receives under the console label.
 */
#include "common/handshake/AgentHalf.h"

#include "common/net/ProtocolConstants.h"

namespace tw::handshake {

Bytes AnswerConsoleChallenge(std::span<const std::uint8_t> consoleChallenge, const std::vector<std::string>& agentKeys)
{
    return EncryptUnderKeys(consoleChallenge, net::kAgentLabel, agentKeys);
}

std::optional<BlockMatch> CheckConsoleResponse(std::span<const std::uint8_t> agentChallenge,
    std::span<const std::uint8_t> consoleBlocks, std::uint32_t consoleCount, const std::vector<std::string>& agentKeys)
{
    return MatchBlocks(agentChallenge, net::kConsoleLabel, agentKeys, consoleBlocks, consoleCount);
}

std::optional<SessionTexts> AgentSessionTexts(
    const std::vector<std::string>& agentKeys, const BlockMatch& proof, std::uint32_t consoleChoice)
{
    // The console's choice counts from 1, the proof's key index from 0.
    return ChosenSessionTexts(agentKeys, consoleChoice, proof.ownKeyIndex, net::kAgentLabel, net::kConsoleLabel);
}

} // namespace tw::handshake
