#include "common/security/InstallationKeyExchange.h"

#include "common/net/NetMessage.h"
#include "common/security/SealedKey.h"
#include "common/security/SystemRandom.h"

namespace tw::security {
namespace {

constexpr std::uint32_t kComponentSlot = 4; // UINT
constexpr std::uint32_t kNonceSlot = 6; // UINT; the key's slot in the reply
constexpr std::uint32_t kKeyIdBlob = 3;
constexpr std::uint32_t kStatusSlot = 1; // UINT
constexpr std::uint32_t kErrorTextSlot = 5; // String
constexpr std::uint32_t kSealedKeyBlob = 1;
constexpr std::uint32_t kDomainIdSlot = 5; // UINT
constexpr std::uint32_t kDomainNameSlot = 7; // String

} // namespace

Result<std::uint32_t> DrawInstallationNonce()
{
    std::uint32_t nonce = 0;
    while (nonce == 0) {
        if (!FillSystemRandom(&nonce, sizeof nonce))
            return Status::error("No random challenge could be made.");
    }
    return nonce;
}

void PutInstallationKeyRequest(
    net::CNetMessage& message, const CInstallationKey& key, std::uint32_t component, std::uint32_t nonce)
{
    message.PutUInt(kNonceSlot, nonce);
    message.PutBlob(kKeyIdBlob, key.KeyId().data(), key.KeyId().size());
    message.PutUInt(kComponentSlot, component);
}

Result<InstalledDomainKey> OpenInstallationKeyReply(
    const net::CNetMessage& reply, const CInstallationKey& key, std::uint32_t nonce)
{
    if (reply.GetUInt(kStatusSlot) == 0) {
        const std::string& text = reply.GetString(kErrorTextSlot);
        return Status::error(text.empty()
                ? std::string("The specified Authorization Server does not support installation keys.")
                : text);
    }
    // A record that is damaged opens no better than one sealed for another
    // request: both mean the reply is not from a server that sealed for us.
    auto keyText = UnsealKeyText(reply.GetBlob(kSealedKeyBlob), true, nonce, key.CipherHalf());
    if (!keyText)
        return Status::error("Security error - please ensure the Authorization Server is the latest version.");
    InstalledDomainKey installed;
    installed.keyText = std::move(*keyText);
    installed.keySlot = reply.GetUInt(kNonceSlot);
    installed.domainId = reply.GetUInt(kDomainIdSlot);
    installed.domainName = reply.GetString(kDomainNameSlot);
    return installed;
}

} // namespace tw::security
