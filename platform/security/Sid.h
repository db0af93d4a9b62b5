#pragma once
// A security identifier (SID) and its binary and text forms.
//
// Binary layout (as stored in descriptors and entries):
//   offset 0  1 byte   revision, always 1
//   offset 1  1 byte   number of sub-authorities n, at most 15
//   offset 2  6 bytes  identifier authority, big-endian
//   offset 8  4*n      sub-authorities, each 32-bit little-endian
// Text form: "S-1-<authority>-<sub 1>-...-<sub n>", the authority in decimal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::secdesc {

class Sid {
public:
    static constexpr std::size_t kMaxSubAuthorities = 15;
    static constexpr std::uint64_t kMaxAuthority = 0xFFFFFFFFFFFFULL;

    // `authority` must not exceed kMaxAuthority, `subAuthorities` not kMaxSubAuthorities entries.
    Sid(std::uint64_t authority, std::vector<std::uint32_t> subAuthorities);

    // The SID at the start of `bytes`; nothing when the bytes are too short,
    // the revision is not 1 or there are more than 15 sub-authorities.
    static std::optional<Sid> decode(std::string_view bytes);
    // "S-1-..." text; nothing when it is malformed or a number is out of range.
    static std::optional<Sid> fromString(std::string_view text);

    std::uint64_t authority() const { return m_authority; }
    const std::vector<std::uint32_t>& subAuthorities() const { return m_subAuthorities; }

    // The number of bytes of the binary form.
    std::size_t size() const { return 8 + 4 * m_subAuthorities.size(); }
    std::string encode() const;
    std::string toString() const;

    bool operator==(const Sid&) const = default;

private:
    std::uint64_t m_authority;
    std::vector<std::uint32_t> m_subAuthorities;
};

} // namespace tw::secdesc
