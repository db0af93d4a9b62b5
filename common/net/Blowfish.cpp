#include "common/net/Blowfish.h"

#include "common/net/BlowfishKeyCache.h"
#include "common/net/ProtocolConstants.h"
#include "platform/codec/TextCodec.h"

#include <string>

// The low-level Blowfish calls need no provider, which matters because every
// message body gets a key of its own. OpenSSL 3 marks them deprecated; the
// cipher itself is unchanged.
#include <openssl/crypto.h>

namespace tw::net {

struct CBlowfish::Schedule {
    BF_KEY key;
    ~Schedule() { OPENSSL_cleanse(&key, sizeof key); }
};

CBlowfish::CBlowfish() = default;
CBlowfish::~CBlowfish() = default;

bool CBlowfish::SetKey(const void* bytes, std::size_t length)
{
    if (length == 0) {
        m_schedule.reset();
        return false;
    }
    // Each thread keeps the schedules of its last few keys: bodies of equal
    // size and opcode share a key, and a schedule costs more than ciphering a
    // small body.
    thread_local BlowfishKeyCache cache;
    const BF_KEY& schedule
        = cache.schedule(static_cast<const unsigned char*>(bytes), length < kMaxKeyBytes ? length : kMaxKeyBytes);
    if (!m_schedule)
        m_schedule = std::make_unique<Schedule>();
    m_schedule->key = schedule;
    return true;
}

void CBlowfish::SetKeyText(std::string_view text)
{
    std::string ansi = codec::utf8ToWindows1252(text);
    if (ansi.size() > kMaxKeyTextBytes - 1)
        ansi.resize(kMaxKeyTextBytes - 1);
    SetKey(ansi.c_str(), ansi.size() + 1);
    OPENSSL_cleanse(ansi.data(), ansi.size());
}

bool CBlowfish::IsKeyed() const
{
    return m_schedule != nullptr;
}

bool CBlowfish::Encrypt(void* buffer, std::size_t length) const
{
    return crypt(buffer, length, BF_ENCRYPT);
}

bool CBlowfish::Decrypt(void* buffer, std::size_t length) const
{
    return crypt(buffer, length, BF_DECRYPT);
}

bool CBlowfish::crypt(void* buffer, std::size_t length, int direction) const
{
    if (length % 8 != 0 || !m_schedule)
        return false;
    if (length == 0)
        return true;
    unsigned char iv[8];
    for (std::size_t i = 0; i < sizeof iv; ++i)
        iv[i] = kBlowfishIv[i];
    auto* bytes = static_cast<unsigned char*>(buffer);
    BF_cbc_encrypt(bytes, bytes, static_cast<long>(length), &m_schedule->key, iv, direction);
    return true;
}

} // namespace tw::net
