#pragma once
// Protocol constants shared by every program of the system. Stored keys,
// digests, checksums, seals and handshakes depend on them: never change them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tw::net {

// The two phrases absorbed before every salted digest (31 and 35 characters,
// absorbed as their bytes without terminators, in this order).
inline constexpr std::string_view kDigestPhrase1 = "Tarnwell digest phrase number 1";
inline constexpr std::string_view kDigestPhrase2 = "Second Tarnwell digest phrase, v2.3";

// Labels of the challenge-response handshakes: a key text is a label
// immediately followed by the key's text.
inline constexpr std::string_view kAuthServerLabel = "TWSVR"; // authorization server side
inline constexpr std::string_view kAuthClientLabel = "TWCLI"; // its clients
inline constexpr std::string_view kAgentLabel = "TWAGT"; // agent side of the agent handshake
inline constexpr std::string_view kConsoleLabel = "TWCON"; // console side of the agent handshake

// The one Blowfish-CBC initialisation vector, used for every call in every component.
inline constexpr std::array<std::uint8_t, 8> kBlowfishIv = { 0x3A, 0x71, 0xC4, 0x0E, 0x9B, 0x52, 0xE8, 0x6D };

// Largest total size a message header may announce, in bytes; also the
// largest body an inflater may be asked to produce.
inline constexpr std::uint32_t kMaxMessageSize = 104'857'600;

// Port of the authorization server unless configured otherwise.
inline constexpr std::uint16_t kAuthServerPort = 7250;

} // namespace tw::net
