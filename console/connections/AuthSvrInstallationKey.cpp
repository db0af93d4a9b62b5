// Obtaining a domain key with an installation key (opcode 20).
//
// The request names the key by its first half and carries a random nonce;
// the server seals the domain key under the second half, which never
// travels. Sealed record, after decryption: byte 0 = length n of the key
// text, bytes 1-4 = the nonce, most significant byte first, then the n
// characters of the key, one byte each (Latin-1), then fill up to a multiple
// of 8 bytes.

#include "AuthSvrClient.h"

#include "AuthSvrOpcodes.h"

#include "Blowfish.h"
#include "InstallationKey.h"
#include "SecurityKeyStore.h"

namespace tw::connections {

namespace {

constexpr std::uint32_t kComponentSlot = 4; // UINT
constexpr std::uint32_t kNonceSlot = 6; // UINT, also the key slot of the reply
constexpr std::uint32_t kDomainIdSlot = 5; // UINT
constexpr std::uint32_t kDomainNameSlot = 7; // String
constexpr std::uint32_t kKeyIdBlob = 3;
constexpr std::uint32_t kSealedKeyBlob = 1;
constexpr std::size_t kSealHeader = 5;

// A random nonce other than 0 (0 is what servers see from old components).
bool drawNonce(std::uint32_t& nonce)
{
    do {
        if (!security::CSecurityKeyStore::FillRandom(&nonce, sizeof nonce))
            return false;
    } while (nonce == 0);
    return true;
}

// The key text of a sealed record, when it opens under `cipherHalf` and
// carries `nonce`.
bool unseal(std::vector<std::uint8_t> record, const security::CInstallationKey::Half& cipherHalf, std::uint32_t nonce,
    QString& keyText)
{
    net::CBlowfish cipher;
    cipher.SetKey(cipherHalf.data(), cipherHalf.size());
    if (record.size() < kSealHeader || !cipher.Decrypt(record.data(), record.size()))
        return false;
    const std::uint32_t sealedNonce = static_cast<std::uint32_t>(record[1]) << 24
        | static_cast<std::uint32_t>(record[2]) << 16 | static_cast<std::uint32_t>(record[3]) << 8 | record[4];
    const std::size_t length = record[0];
    if (sealedNonce != nonce || kSealHeader + length > record.size())
        return false;
    keyText = QString::fromLatin1(
        reinterpret_cast<const char*>(record.data() + kSealHeader), static_cast<qsizetype>(length));
    return true;
}

} // namespace

bool CAuthSvrClient::RequestInstallationKey(const QString& address, const QString& port, const QString& installationKey,
    QString& keyText, std::uint32_t& keySlot, std::uint32_t& domainId, QString& domainName, QString& error) const
{
    const security::CInstallationKey key(installationKey.toStdString());
    if (!key.IsValid()) {
        error = QStringLiteral("The given installation key is not in a valid format.");
        return false;
    }
    std::uint32_t nonce = 0;
    if (!drawNonce(nonce)) {
        error = QStringLiteral("No random challenge could be made.");
        return false;
    }

    // A connection of its own: the console's link stays as it is.
    CAuthSvrClient client(m_host, m_keys);
    client.SetCommsPreferences(m_preferences);
    if (!client.Connect(address, port, error))
        return false;
    net::CAuthSvrMessage& request = client.BeginRequest(opcode::kUseInstallationKey);
    request.PutUInt(kNonceSlot, nonce);
    request.PutBlob(kKeyIdBlob, key.KeyId().data(), key.KeyId().size());
    request.PutUInt(kComponentSlot, kComponentConsole);
    if (!client.Transact(error))
        return false;

    const net::CAuthSvrMessage& reply = client.m_message;
    if (reply.GetUInt(net::CAuthSvrMessage::kStatusSlot) == 0) {
        error = QString::fromStdString(reply.GetString(net::CAuthSvrMessage::kErrorTextSlot));
        if (error.isEmpty())
            error = QStringLiteral("The specified Authorization Server does not support installation keys.");
        return false;
    }
    keySlot = reply.GetUInt(kNonceSlot);
    domainId = reply.GetUInt(kDomainIdSlot);
    domainName = QString::fromStdString(reply.GetString(kDomainNameSlot));
    if (!unseal(reply.GetBlob(kSealedKeyBlob), key.CipherHalf(), nonce, keyText)) {
        error = QStringLiteral("Security error - please ensure the Authorization Server is the latest version.");
        return false;
    }
    return true;
}

} // namespace tw::connections
