/*
 * Encrypts short texts with AES-256-GCM under a key hashed from a key text. Seal writes the marker
 * followed by the Base64 form of nonce, ciphertext and tag, in that order; Open takes the same
 * layout apart and needs a SealedSecret made from the same key text.
 */
#include "console/core/SealedSecret.h"

#include "console/core/InstalledSetting.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QCryptographicHash>

#include <memory>

namespace tw {
namespace {

// Twelve bytes is GCM's default nonce length in OpenSSL, so neither direction sets it. Changing
// either size makes stored values unreadable.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

} // namespace

// SHA-256 yields the 32 bytes AES-256 needs, whatever the length of the text.
SealedSecret::SealedSecret(const QString& keyText)
    : m_key(QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256))
{
}

SealedSecret SealedSecret::Installed(const registry::Registry& machine)
{
    return SealedSecret(InstalledText(machine, kKeyName, QString::fromLatin1(kDefaultKeyText)));
}

QString SealedSecret::Seal(const QString& clear) const
{
    if (clear.isEmpty())
        return {};
    const QByteArray plain = clear.toUtf8();
    // A 5-byte text takes 12 + 5 + 16 = 33 bytes, or 44 Base64 characters after the marker.
    QByteArray sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The nonce is drawn anew for each call, since GCM must not reuse one under the same key;
    // sealing a text twice therefore gives different results. A failure ends the program.
    if (!context || RAND_bytes(bytes(sealed), kNonceBytes) != 1
        || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(m_key), bytes(sealed)) != 1
        || EVP_EncryptUpdate(context.get(), bytes(sealed) + kNonceBytes, &length, bytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(context.get(), bytes(sealed) + kNonceBytes + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl(
               context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(sealed) + kNonceBytes + plain.size())
            != 1)
        qFatal("The settings secret could not be sealed.");
    return QLatin1String(kMarker) + QString::fromLatin1(sealed.toBase64());
}

QString SealedSecret::Open(const QString& stored) const
{
    // A value without the seal is handed back as it stands.
    if (!IsSealed(stored))
        return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(qsizetype(qstrlen(kMarker))).toLatin1());
    // Fewer than 28 bytes cannot hold nonce and tag, and plainSize would become negative.
    if (sealed.size() < kNonceBytes + kTagBytes)
        return {};
    const qsizetype plainSize = sealed.size() - kNonceBytes - kTagBytes;
    QByteArray plain(plainSize, '\0');
    QByteArray tag = sealed.right(kTagBytes);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The tag has to be set before the final call, which verifies it. Until that succeeds the
    // bytes in `plain` are unverified, so a wrong key or altered data gives an empty text.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(m_key), bytes(sealed)) != 1
        || EVP_DecryptUpdate(context.get(), bytes(plain), &length, bytes(sealed) + kNonceBytes, int(plainSize)) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) != 1
        || EVP_DecryptFinal_ex(context.get(), bytes(plain) + length, &finalLength) != 1)
        return {};
    return QString::fromUtf8(plain);
}

} // namespace tw
