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
    if (consoleChoice == 0 || consoleChoice > agentKeys.size() || proof.ownKeyIndex >= agentKeys.size())
        return std::nullopt;
    return SessionTexts { SessionText(net::kAgentLabel, agentKeys[consoleChoice - 1]),
        SessionText(net::kConsoleLabel, agentKeys[proof.ownKeyIndex]) };
}

} // namespace tw::handshake
