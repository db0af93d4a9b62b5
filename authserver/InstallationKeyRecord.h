#pragma once
// CInstallationKeyRecord: one installation key as the server keeps it, and
// its place in a key file ("InstKey<n>.dat", see InstallationKeyList.h).
//
// Record in the file (28 bytes, little-endian):
//   0   8  key id       first half of the key; identifies the record
//   8   8  cipher half  second half; the Blowfish key of the opcode-20 reply
//   16  4  components   mask of kComponent* bits; 0 means no restriction
//   20  4  uses left    signed: -1 unlimited, 0 used up, n > 0 remaining
//   24  4  expiry       seconds since 1970 (UTC), 0 for none
// The halves make up the key's text (CInstallationKey), which is a secret:
// it is printed once, when the key is generated, and by the listing option.

#include <cstdint>
#include <ctime>

#include "common/security/InstallationKey.h"
#include "common/security/InstallationKeyExchange.h"

namespace tw::authserver {

using security::kComponentAgents;
using security::kComponentAuthServer;
using security::kComponentConsoles;
using security::kComponentProxies;

inline constexpr std::int32_t kUnlimitedUses = -1;

struct CInstallationKeyRecord {
    static constexpr std::size_t kFileBytes = 28;

    int keyNumber = 0;
    security::CInstallationKey::Half keyId {};
    security::CInstallationKey::Half cipherHalf {};
    std::uint32_t components = 0;
    std::int32_t usesLeft = 1;
    std::uint32_t expiry = 0;

    // False when the mask is not 0 and lacks `component`, or no use is left;
    // otherwise true unless the expiry has passed.
    bool IsUsable(std::uint32_t component, std::time_t now) const;
    // One use less, unless unlimited or used up.
    void UseOnce();
    // The shown key text.
    std::string Text() const;

    void Write(std::uint8_t* bytes) const;
    static CInstallationKeyRecord Read(const std::uint8_t* bytes, int keyNumber);
};

// Texts of a components mask for the generation summary ("Management
// Consoles and Agents", ..., "None") and the listing ("Con.,Agent", ...,
// "Unknown").
const char* ComponentsSummary(std::uint32_t mask);
const char* ComponentsListing(std::uint32_t mask);

} // namespace tw::authserver
