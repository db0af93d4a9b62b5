#pragma once
// CMd5Digest: the system's salted digest. MD5 (RFC 1321) over the two fixed
// digest phrases (kDigestPhrase1, kDigestPhrase2) followed by the entries'
// UTF-16LE code units, without terminators or separators, so ["ab", "c"] and
// ["abc"] digest alike.
//
// Digest text: the 16 digest bytes read as eight little-endian 16-bit words,
// each as four upper-case hexadecimal digits, joined by "-" (39 characters):
// bytes 01 23 ... give "2301-...".
//
// The MD5 steps are OpenSSL's. Every step and static function throws
// DigestUnavailable when OpenSSL refuses MD5 (a system that offers only
// FIPS-approved algorithms), never giving a digest it did not compute; its
// text says so, for the refusal a caller sends its peer.
// One object is used by one thread at a time; the static functions are
// thread-safe.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct evp_md_ctx_st;

namespace tw::net {

class DigestUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CMd5Digest {
public:
    using Bytes = std::array<std::uint8_t, 16>;
    static constexpr std::size_t kTextLength = 39;

    // Digest text of one UTF-8 text.
    static std::string DigestText(std::string_view text);
    // Digest text of the first `count` entries (all of them when fewer).
    static std::string DigestLines(const std::vector<std::string>& lines, std::size_t count);
    // Digest text of the first `count` entries of a block string array (any
    // type with GetCount and GetChars, such as CBlockStringArray).
    template <typename Block> static std::string DigestBlock(const Block& block, std::size_t count);
    // The digest text of 16 digest bytes.
    static std::string FormatText(const Bytes& digest);

    CMd5Digest();
    ~CMd5Digest();
    CMd5Digest(const CMd5Digest&) = delete;
    CMd5Digest& operator=(const CMd5Digest&) = delete;

    // Plain MD5 steps. Init starts a digest (no phrases); Final ends it and
    // clears the context; Clear drops a digest in progress.
    void Init();
    void Update(const void* bytes, std::size_t length);
    Bytes Final();
    void Clear();

    // Init followed by both phrases: the start of every salted digest.
    void InitSalted();
    // Absorbs one entry as UTF-16LE code units.
    void UpdateEntry(std::string_view utf8);

private:
    evp_md_ctx_st* m_context;
};

template <typename Block> std::string CMd5Digest::DigestBlock(const Block& block, std::size_t count)
{
    CMd5Digest md5;
    md5.InitSalted();
    for (std::size_t i = 0; i < count && i < block.GetCount(); ++i)
        md5.UpdateEntry(block.GetChars(i));
    return FormatText(md5.Final());
}

} // namespace tw::net
