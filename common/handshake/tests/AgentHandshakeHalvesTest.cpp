// The console's and the agent's halves of the handshake run against each
// other, as the two ends of one connection would.

#include "common/handshake/AgentHalf.h"
#include "common/handshake/ConsoleHalf.h"

#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"

#include <gtest/gtest.h>

namespace tw::handshake {
namespace agent_handshake_halves_test {

// A repeatable challenge: seed 1 gives 1, 8, 15 and so on, wrapping at 256. Different seeds give
// different bytes, so the two directions do not share a challenge.
Bytes Challenge(std::uint8_t seed, std::size_t size = kChallengeBytes)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return bytes;
}

// One pair of key lists and the outcome expected of them. Both indices count from 0 and are not
// looked at when match is false.
struct KeyCase {
    const char* name;
    std::vector<std::string> consoleKeys;
    std::vector<std::string> agentKeys;
    bool match;
    std::size_t consoleKeyIndex; // of the common key, when matched
    std::size_t agentKeyIndex;
};

class HalvesTest : public ::testing::TestWithParam<KeyCase> { };

TEST_P(HalvesTest, BothHalvesAgreeOnTheCommonKeyAndMirrorTheSessionTexts)
{
    const KeyCase& c = GetParam();
    const Bytes consoleChallenge = Challenge(1);
    const Bytes agentChallenge = Challenge(99);

    const Bytes responses = AnswerConsoleChallenge(consoleChallenge, c.agentKeys);
    // An agent without keys answers with no bytes at all, which the console must then treat as a
    // mismatch.
    ASSERT_EQ(responses.size(), c.agentKeys.size() * kChallengeBytes);
    const auto common
        = FindCommonKey(consoleChallenge, responses, static_cast<std::uint32_t>(c.agentKeys.size()), c.consoleKeys);
    // An assertion that ends the test, because the lines below dereference the match.
    ASSERT_EQ(common.has_value(), c.match);
    if (!c.match)
        return;
    EXPECT_EQ(common->ownKeyIndex, c.consoleKeyIndex);
    EXPECT_EQ(common->peerBlockNumber, c.agentKeyIndex + 1);

    const Bytes answer = AnswerAgentChallenge(agentChallenge, c.consoleKeys);
    const auto proof
        = CheckConsoleResponse(agentChallenge, answer, static_cast<std::uint32_t>(c.consoleKeys.size()), c.agentKeys);
    ASSERT_TRUE(proof.has_value());
    // The key texts are compared, not the positions, as each side searches in its own list order.
    // With console keys one, two and agent keys two, one, the console settles on "one" and the
    // agent on "two".
    EXPECT_EQ(c.agentKeys[proof->ownKeyIndex], c.consoleKeys[proof->peerBlockNumber - 1]);

    // The numbers cross over: each side is given the block number its peer found, which names a
    // key in its own list.
    const auto agentTexts = AgentSessionTexts(c.agentKeys, *proof, common->peerBlockNumber);
    const auto consoleTexts = ConsoleSessionTexts(c.consoleKeys, *common, proof->peerBlockNumber);
    ASSERT_TRUE(agentTexts && consoleTexts);
    EXPECT_EQ(consoleTexts->send, agentTexts->receive);
    EXPECT_EQ(consoleTexts->receive, agentTexts->send);
    EXPECT_EQ(consoleTexts->send.size(), net::CMd5Digest::kTextLength);
    // The labels alone make the two directions differ, even where both use the same key.
    EXPECT_NE(consoleTexts->send, consoleTexts->receive);
}

INSTANTIATE_TEST_SUITE_P(Keys, HalvesTest,
    ::testing::Values(KeyCase { "OneKeyEach", { "alpha" }, { "alpha" }, true, 0, 0 },
        KeyCase { "CommonKeyInSecondSlots", { "red", "blue" }, { "green", "blue" }, true, 1, 1 },
        KeyCase { "FirstConsoleKeyInListOrderWins", { "one", "two" }, { "two", "one" }, true, 0, 1 },
        KeyCase { "NoCommonKey", { "alpha" }, { "beta", "gamma" }, false, 0, 0 },
        KeyCase { "CaseMatters", { "Secret" }, { "secret" }, false, 0, 0 },
        KeyCase { "AgentWithoutKeys", { "alpha" }, {}, false, 0, 0 }),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(HandshakeBlocksTest, OnlyWholeBlocksWithinTheCountTakePart)
{
    const Bytes challenge = Challenge(5);
    // The key in common is the agent's second, so its block fills bytes 64 to 127.
    const Bytes blocks = AnswerConsoleChallenge(challenge, { "x", "shared" });
    const std::vector<std::string> console = { "shared" };
    EXPECT_TRUE(FindCommonKey(challenge, blocks, 2, console));
    EXPECT_FALSE(FindCommonKey(challenge, blocks, 1, console)) << "a count of 1 leaves the second block out";
    // With 127 bytes left only the block for "x" is whole, although the count still says 2.
    const std::span<const std::uint8_t> cut(blocks.data(), blocks.size() - 1);
    EXPECT_FALSE(FindCommonKey(challenge, cut, 2, console)) << "a block cut short does not take part";
}

TEST(HandshakeBlocksTest, ABlockWrongInAnyOneOfItsBytesDoesNotMatch)
{
    const Bytes challenge = Challenge(9);
    const Bytes right = AnswerAgentChallenge(challenge, { "shared" });
    // The unchanged block must match first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(CheckConsoleResponse(challenge, right, 1, { "shared" }));
    // The first, a middle and the last byte (0, 32 and 63), so a comparison that covered only part
    // of the block would be noticed.
    for (const std::size_t wrongByte : { std::size_t { 0 }, kChallengeBytes / 2, kChallengeBytes - 1 }) {
        Bytes wrong = right;
        // Flipping one bit makes the byte differ whatever its value was.
        wrong[wrongByte] ^= 0x80;
        EXPECT_FALSE(CheckConsoleResponse(challenge, wrong, 1, { "shared" })) << "byte " << wrongByte;
    }
}

TEST(HandshakeBlocksTest, ChallengesThatCannotBeEncryptedAreRefused)
{
    // Empty, not a multiple of 8, and 1032 bytes, the first multiple of 8 above the limit.
    for (std::size_t size : { std::size_t { 0 }, std::size_t { 63 }, kMaxChallengeBytes + 8 }) {
        const Bytes challenge = Challenge(3, size);
        EXPECT_TRUE(AnswerConsoleChallenge(challenge, { "k" }).empty()) << size;
        EXPECT_FALSE(CheckConsoleResponse(challenge, Bytes(size), 1, { "k" })) << size;
    }
    // One cipher block is the smallest challenge accepted, and its answer is as long as the
    // challenge.
    EXPECT_EQ(AnswerConsoleChallenge(Challenge(3, 8), { "k" }).size(), 8u);
}

TEST(HandshakeBlocksTest, TheLabelsKeepTheTwoDirectionsApart)
{
    const Bytes challenge = Challenge(11);
    EXPECT_NE(AnswerConsoleChallenge(challenge, { "k" }), AnswerAgentChallenge(challenge, { "k" }));
    // Label and key are joined with nothing between them.
    EXPECT_EQ(SessionText(net::kAgentLabel, "k"), net::CMd5Digest::DigestText("TWAGTk"));
}

TEST(HandshakeBlocksTest, AChoiceThatNamesNoKeyGivesNoSessionTexts)
{
    const std::vector<std::string> keys = { "a", "b" };
    // Own key 0 matched the peer's block 1; this stays valid throughout, so only the choice
    // decides each result below.
    const BlockMatch match { 0, 1 };
    EXPECT_FALSE(ConsoleSessionTexts(keys, match, 0)) << "compatibility mode";
    EXPECT_FALSE(ConsoleSessionTexts(keys, match, 3));
    EXPECT_FALSE(AgentSessionTexts(keys, match, 0));
    // The highest valid choice for two keys: it takes index 1.
    EXPECT_TRUE(AgentSessionTexts(keys, match, 2));
}

} // namespace agent_handshake_halves_test
} // namespace tw::handshake
