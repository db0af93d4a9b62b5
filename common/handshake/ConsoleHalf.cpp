/*
 * Binds the shared block functions to the console's side, with the labels the other way round from
 * the agent's half, so that what one side sends the other can check.
 */
#include "common/handshake/ConsoleHalf.h"

#include "common/net/ProtocolConstants.h"

namespace tw::handshake {

std::optional<BlockMatch> FindCommonKey(std::span<const std::uint8_t> consoleChallenge,
    std::span<const std::uint8_t> agentResponses, std::uint32_t agentCount, const std::vector<std::string>& consoleKeys)
{
    return MatchBlocks(consoleChallenge, net::kAgentLabel, consoleKeys, agentResponses, agentCount);
}

Bytes AnswerAgentChallenge(std::span<const std::uint8_t> agentChallenge, const std::vector<std::string>& consoleKeys)
{
    return EncryptUnderKeys(agentChallenge, net::kConsoleLabel, consoleKeys);
}

std::optional<SessionTexts> ConsoleSessionTexts(
    const std::vector<std::string>& consoleKeys, const BlockMatch& common, std::uint32_t agentChoice)
{
    // agentChoice counts from 1, while ownKeyIndex counts from 0.
    return ChosenSessionTexts(consoleKeys, agentChoice, common.ownKeyIndex, net::kConsoleLabel, net::kAgentLabel);
}

} // namespace tw::handshake
