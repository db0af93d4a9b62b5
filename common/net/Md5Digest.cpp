/*
 * Computes MD5 digests through an OpenSSL context and writes them as dashed hex words. A digest
 * runs from Init or InitSalted through any number of updates to Final, which also resets the
 * context, so another digest needs a new start. Each OpenSSL step that reports a result is checked
 * and throws on failure. The static text functions run the whole sequence on a local object.
 */
#include "common/net/Md5Digest.h"

#include "common/net/ProtocolConstants.h"
#include "platform/codec/TextCodec.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace tw::net {
namespace md5_digest {

// A step OpenSSL refused leaves the digest unset (zero bytes), which must
// never pass for the digest of the text.
void require(int result, const char* step)
{
    // OpenSSL reports success as exactly 1, so zero and negative results both count as failures.
    if (result != 1)
        throw DigestUnavailable(std::string("MD5 is not available on this system (its ") + step + " failed).");
}

} // namespace md5_digest

CMd5Digest::CMd5Digest()
    : m_context(EVP_MD_CTX_new())
{
    if (!m_context)
        throw std::bad_alloc();
}

CMd5Digest::~CMd5Digest()
{
    EVP_MD_CTX_free(m_context);
}

void CMd5Digest::Init()
{
    md5_digest::require(EVP_DigestInit_ex(m_context, EVP_md5(), nullptr), "start");
}

void CMd5Digest::Update(const void* bytes, std::size_t length)
{
    md5_digest::require(EVP_DigestUpdate(m_context, bytes, length), "update");
}

CMd5Digest::Bytes CMd5Digest::Final()
{
    Bytes digest {};
    unsigned int length = 0;
    const int result = EVP_DigestFinal_ex(m_context, digest.data(), &length);
    // Runs before the check so that the context is reset even when the check throws.
    Clear();
    // Folds both conditions into the 1 that require expects; a digest of another length is refused
    // like a failed call.
    md5_digest::require(result == 1 && length == digest.size() ? 1 : 0, "end");
    return digest;
}

void CMd5Digest::Clear()
{
    EVP_MD_CTX_reset(m_context);
}

void CMd5Digest::InitSalted()
{
    // The phrases go in first and in this order; swapping them or adding an entry before them
    // changes every digest.
    Init();
    Update(kDigestPhrase1.data(), kDigestPhrase1.size());
    Update(kDigestPhrase2.data(), kDigestPhrase2.size());
}

void CMd5Digest::UpdateEntry(std::string_view utf8)
{
    // The UTF-16LE bytes are hashed without a terminator, so an empty entry adds nothing.
    const std::string units = codec::utf8ToUtf16LeBytes(utf8);
    Update(units.data(), units.size());
}

std::string CMd5Digest::FormatText(const Bytes& digest)
{
    char text[kTextLength + 1];
    char* out = text;
    for (std::size_t word = 0; word < 8; ++word) {
        // The second byte of each pair is the high one: bytes 01 02 print as "0201".
        const unsigned value = digest[2 * word] | (digest[2 * word + 1] << 8);
        out += std::snprintf(out, text + sizeof text - out, word == 0 ? "%04X" : "-%04X", value);
    }
    // Eight groups of four digits and seven dashes make 39 characters; the buffer's extra place
    // holds the NUL that snprintf writes, which is not returned.
    return std::string(text, kTextLength);
}

std::string CMd5Digest::DigestText(std::string_view text)
{
    CMd5Digest md5;
    md5.InitSalted();
    md5.UpdateEntry(text);
    return FormatText(md5.Final());
}

std::string CMd5Digest::DigestLines(const std::vector<std::string>& lines, std::size_t count)
{
    CMd5Digest md5;
    md5.InitSalted();
    // The min keeps a count beyond the list from running past its end. A count of 0 digests the
    // phrases alone, and a count of 1 gives the same text as DigestText on the first line.
    std::for_each_n(
        lines.begin(), std::min(count, lines.size()), [&](const std::string& line) { md5.UpdateEntry(line); });
    return FormatText(md5.Final());
}

} // namespace tw::net
