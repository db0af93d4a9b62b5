#pragma once
// The blocks both halves of the agent security handshake compute.
//
// A side proves that it holds a key by encrypting its peer's challenge with
// Blowfish-CBC keyed by a label followed by the key's text
// (CBlowfish::SetKeyText, so the text's terminating zero is part of the key):
// the agent uses kAgentLabel, the console kConsoleLabel. A side with several
// keys sends one block per key, in key order, one after another.
// The session string of encryption mode 3 is the salted digest text
// (CMd5Digest::DigestText) of a label followed by a key's text.
//
// All functions are pure and thread-safe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::handshake {

using Bytes = std::vector<std::uint8_t>;

// The size of the challenges both sides send, in bytes.
inline constexpr std::size_t kChallengeBytes = 64;
// The size of the console's second random block ("Key"), in bytes.
inline constexpr std::size_t kConsoleKeyBlockBytes = 32;
// A challenge a side accepts: 8 to kMaxChallengeBytes bytes, a multiple of 8.
inline constexpr std::size_t kMaxChallengeBytes = 1024;
// Keys taken into account per side (the key store's slots).
inline constexpr std::size_t kMaxKeys = 10;

// The session string of a label and a key.
struct SessionTexts {
    std::string send;
    std::string receive;
};

std::string SessionText(std::string_view label, std::string_view key);

// The session strings once both sides have chosen: sent under `sendLabel`
// with the own key the peer chose (`peerChoice`, from 1), received under
// `receiveLabel` with the own key that matched the peer's blocks; nothing
// when either names no own key.
std::optional<SessionTexts> ChosenSessionTexts(const std::vector<std::string>& ownKeys, std::uint32_t peerChoice,
    std::size_t matchedKeyIndex, std::string_view sendLabel, std::string_view receiveLabel);

// Whether a peer's challenge can be answered: 8 to kMaxChallengeBytes bytes
// and a multiple of 8 (the cipher works on 8-byte blocks).
bool IsAcceptableChallenge(std::span<const std::uint8_t> challenge);

// The challenge encrypted under the label and each key, in key order (at
// most kMaxKeys keys); empty when the challenge is not acceptable.
Bytes EncryptUnderKeys(
    std::span<const std::uint8_t> challenge, std::string_view label, const std::vector<std::string>& keys);

// A key of the own list whose block equals one of the peer's blocks.
struct BlockMatch {
    std::size_t ownKeyIndex = 0; // position in the own key list, from 0
    std::uint32_t peerBlockNumber = 0; // position among the peer's blocks, from 1
};

// For each own key in order, the challenge encrypted under the label and that
// key is compared with each of the peer's blocks in order; the first equal
// pair is the match. Only the first `peerCount` blocks that `blocks` holds
// whole take part.
std::optional<BlockMatch> MatchBlocks(std::span<const std::uint8_t> challenge, std::string_view label,
    const std::vector<std::string>& ownKeys, std::span<const std::uint8_t> blocks, std::uint32_t peerCount);

} // namespace tw::handshake
