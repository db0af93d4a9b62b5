#include "agentlibs/secure/QuenraSecure.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "common/net/Blowfish.h"
#include "common/net/HexValueCodec.h"
#include "common/net/Md5Digest.h"

namespace {

constexpr std::size_t kMaxKeyCharacters = 511;

// The key text's bytes and a zero byte, so even the empty key is one byte.
void setKey(tw::net::CBlowfish& cipher, const char* key)
{
    std::string bytes(std::string_view(key).substr(0, kMaxKeyCharacters));
    bytes.push_back('\0');
    (void)cipher.SetKey(bytes.data(), bytes.size());
}

std::size_t store(std::string_view result, char* output, std::size_t capacity)
{
    if (capacity == 0)
        return result.size() + 1;
    if (result.size() >= capacity) {
        output[0] = '\0';
        return result.size() + 1;
    }
    // An empty result may have no data pointer at all.
    std::copy(result.begin(), result.end(), output);
    output[result.size()] = '\0';
    return result.size() + 1;
}

} // namespace

extern "C" {

size_t EncryptBlowfishBounded(const char* key, const char* plain, char* output, size_t capacity)
{
    // The text's own NUL is the first padding byte.
    std::string bytes(plain, std::strlen(plain) + 1);
    tw::net::CBlowfish cipher;
    setKey(cipher, key);
    return store(tw::text::EncryptToHex(std::move(bytes), cipher), output, capacity);
}

size_t DecryptBlowfishBounded(const char* key, const char* cipher, char* output, size_t capacity)
{
    tw::net::CBlowfish blowfish;
    setKey(blowfish, key);
    const std::string bytes = tw::text::DecryptFromHex(cipher, blowfish);
    return store(std::string_view(bytes.c_str()), output, capacity);
}

size_t EncryptMD5Bounded(const char* text, char* output, size_t capacity)
{
    // Nothing thrown may cross into the caller's C.
    try {
        tw::net::CMd5Digest md5;
        md5.InitSalted();
        md5.Update(text, std::strlen(text));
        return store(tw::net::CMd5Digest::FormatText(md5.Final()), output, capacity);
    } catch (const std::exception&) {
        return store({}, output, capacity);
    }
}

void EncryptBlowfish(const char* key, const char* plain, char* output)
{
    (void)EncryptBlowfishBounded(key, plain, output, QUENRA_SECURE_BLOWFISH_OUTPUT);
}

void DecryptBlowfish(const char* key, const char* cipher, char* output)
{
    (void)DecryptBlowfishBounded(key, cipher, output, QUENRA_SECURE_BLOWFISH_OUTPUT);
}

void EncryptMD5(const char* text, char* output)
{
    (void)EncryptMD5Bounded(text, output, QUENRA_SECURE_MD5_OUTPUT);
}

} // extern "C"
