#include "common/security/InstallationKeyExchange.h"

#include "common/net/AuthSvrFields.h"
#include "common/net/NetMessage.h"
#include "common/security/SealedKey.h"
#include "common/security/SecurityKeyStore.h"
#include "common/security/SystemRandom.h"
#include "common/text/Format.h"

namespace tw::security {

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
    namespace fields = net::authsvr::installation_key;
    message.PutUInt(fields::kNonce.index, nonce);
    message.PutBlob(fields::kKeyId.index, key.KeyId().data(), key.KeyId().size());
    message.PutUInt(fields::kComponent.index, component);
}

Result<InstalledDomainKey> OpenInstallationKeyReply(
    const net::CNetMessage& reply, const CInstallationKey& key, std::uint32_t nonce)
{
    namespace fields = net::authsvr::installation_key;
    if (reply.GetUInt(net::authsvr::reply::kStatus.index) == 0) {
        const std::string& text = reply.GetString(net::authsvr::reply::kErrorText.index);
        return Status::error(text.empty()
                ? std::string("The specified Authorization Server does not support installation keys.")
                : text);
    }
    // A record that is damaged opens no better than one sealed for another
    // request: both mean the reply is not from a server that sealed for us.
    auto keyText = UnsealKeyText(reply.GetBlob(fields::kSealedKey.index), true, nonce, key.CipherHalf());
    if (!keyText)
        return Status::error("Security error - please ensure the Authorization Server is the latest version.");
    // A slot past the store's last would be written where no link reads it,
    // while the key was reported as installed.
    const std::uint32_t slot = reply.GetUInt(fields::kKeyNumber.index);
    if (slot >= kKeySlots)
        return UnknownKeySlot(slot);
    InstalledDomainKey installed;
    installed.keyText = std::move(*keyText);
    installed.keySlot = slot;
    installed.domainId = reply.GetUInt(fields::kDomainId.index);
    installed.domainName = reply.GetString(fields::kDomainName.index);
    return installed;
}

Status UnknownKeySlot(std::uint32_t slot)
{
    return Status::error(text::FormatText("The Authorization Server named key slot %u, which does not exist.", slot));
}

} // namespace tw::security
