/*
 * Computes and compares the encrypted challenge blocks and derives the session strings for both
 * halves of the handshake. EncryptUnderKeys makes the blocks a side sends; MatchBlocks recomputes
 * them from the receiver's own keys and searches what the peer sent. The key index found there and
 * the number the peer chose then go to ChosenSessionTexts.
 */
#include "common/handshake/HandshakeBlocks.h"

#include "common/net/Blowfish.h"
#include "common/net/Md5Digest.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace tw::handshake {
namespace {

std::string labelled(std::string_view label, std::string_view key)
{
    std::string text(label);
    text += key;
    return text;
}

void encryptUnder(std::string_view label, std::string_view key, std::uint8_t* bytes, std::size_t length)
{
    net::CBlowfish cipher;
    cipher.SetKeyText(labelled(label, key));
    cipher.Encrypt(bytes, length);
}

} // namespace

std::string SessionText(std::string_view label, std::string_view key)
{
    return net::CMd5Digest::DigestText(labelled(label, key));
}

std::optional<SessionTexts> ChosenSessionTexts(const std::vector<std::string>& ownKeys, std::uint32_t peerChoice,
    std::size_t matchedKeyIndex, std::string_view sendLabel, std::string_view receiveLabel)
{
    // Zero is refused first, since peerChoice - 1 would wrap. With two keys, choice 2 takes index
    // 1 and choice 3 is refused.
    if (peerChoice == 0 || peerChoice > ownKeys.size() || matchedKeyIndex >= ownKeys.size())
        return std::nullopt;
    return SessionTexts { SessionText(sendLabel, ownKeys[peerChoice - 1]),
        SessionText(receiveLabel, ownKeys[matchedKeyIndex]) };
}

bool IsAcceptableChallenge(std::span<const std::uint8_t> challenge)
{
    return !challenge.empty() && challenge.size() <= kMaxChallengeBytes && challenge.size() % 8 == 0;
}

Bytes EncryptUnderKeys(
    std::span<const std::uint8_t> challenge, std::string_view label, const std::vector<std::string>& keys)
{
    if (!IsAcceptableChallenge(challenge))
        return {};
    const std::size_t count = std::min(keys.size(), kMaxKeys);
    Bytes blocks(count * challenge.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* block = blocks.data() + i * challenge.size();
        // The cipher works in place, so each key needs its own copy of the challenge. With 64
        // bytes, the second key's block starts at offset 64.
        std::copy(challenge.begin(), challenge.end(), block);
        encryptUnder(label, keys[i], block, challenge.size());
    }
    return blocks;
}

std::optional<BlockMatch> MatchBlocks(std::span<const std::uint8_t> challenge, std::string_view label,
    const std::vector<std::string>& ownKeys, std::span<const std::uint8_t> blocks, std::uint32_t peerCount)
{
    // This also rules out an empty challenge, by whose size the next line divides.
    if (!IsAcceptableChallenge(challenge))
        return std::nullopt;
    // The peer's count is only a claim, so the bytes received limit it too: 127 bytes with a count
    // of 2 and a 64-byte challenge give one block.
    const std::size_t whole = std::min<std::size_t>(peerCount, blocks.size() / challenge.size());
    const std::size_t keyCount = std::min(ownKeys.size(), kMaxKeys);
    Bytes expected(challenge.size());
    for (std::size_t key = 0; key < keyCount; ++key) {
        // The previous round left its encrypted block here, so the challenge is copied in again.
        std::copy(challenge.begin(), challenge.end(), expected.begin());
        encryptUnder(label, ownKeys[key], expected.data(), expected.size());
        for (std::size_t block = 0; block < whole; ++block) {
            // A peer's blocks are compared in constant time: one that stopped
            // at the first differing byte would let the peer time out the
            // expected block byte by byte.
            if (CRYPTO_memcmp(expected.data(), blocks.data() + block * challenge.size(), expected.size()) == 0)
                return BlockMatch { key, static_cast<std::uint32_t>(block + 1) };
        }
    }
    return std::nullopt;
}

} // namespace tw::handshake
