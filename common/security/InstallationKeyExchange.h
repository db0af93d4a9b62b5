#pragma once
// The requesting side of opcode 20 for consoles, agents and proxy servers:
// the request that names an installation key, and the reply that carries
// the domain key sealed under the key's second half (SealedKey.h).
//
//   request  UINT 4   the requesting component (kComponent*)
//            UINT 6   nonce: random, not 0
//            blob 3   key id: the key's first half (8 bytes); the second
//                     half never travels
//   reply    UINT 1   1
//            blob 1   the sealed domain key
//            UINT 6   the key's slot (0-9)
//            UINT 5   the domain id
//            String 7 the domain name
//   refusal  UINT 1 = 0, String 5 = the server's text
// A cloning server (component 4) gets another reply, not read here.
//
// Plain functions without state; safe from any thread.

#include <cstdint>
#include <string>

#include "base/Result.h"
#include "common/security/InstallationKey.h"

namespace tw::net {
class CNetMessage;
}

namespace tw::security {

inline constexpr std::uint32_t kUseInstallationKeyOpcode = 20;

// Components an installation key may serve (a key's mask of these bits).
inline constexpr std::uint32_t kComponentConsoles = 1;
inline constexpr std::uint32_t kComponentAgents = 2;
inline constexpr std::uint32_t kComponentAuthServer = 4;
inline constexpr std::uint32_t kComponentProxies = 8;

// What a usable installation key delivers.
struct InstalledDomainKey {
    std::string keyText; // a secret: never shown or logged
    std::uint32_t keySlot = 0;
    std::uint32_t domainId = 0;
    std::string domainName;
};

// A random nonce other than 0 (0 is what servers see from components that
// predate it); fails with "No random challenge could be made.".
Result<std::uint32_t> DrawInstallationNonce();

// Puts the request's fields on a message the caller has reset to
// kUseInstallationKeyOpcode.
void PutInstallationKeyRequest(
    net::CNetMessage& message, const CInstallationKey& key, std::uint32_t component, std::uint32_t nonce);

// Reads the reply to that request. Fails with the server's text, or "The
// specified Authorization Server does not support installation keys." when
// a refusal carries none, or "Security error - please ensure the
// Authorization Server is the latest version." when the sealed key does not
// open under the key's second half with the request's nonce, or "The
// Authorization Server named key slot <n>, which does not exist." when the
// key's slot is not below kKeySlots.
Result<InstalledDomainKey> OpenInstallationKeyReply(
    const net::CNetMessage& reply, const CInstallationKey& key, std::uint32_t nonce);

// The refusal of a key slot a server named that is not below kKeySlots.
Status UnknownKeySlot(std::uint32_t slot);

} // namespace tw::security
