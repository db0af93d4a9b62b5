/*
 * Holds a SID as a 48-bit authority and a list of 32-bit sub-authorities, and converts it to and
 * from bytes and text. Both readers check the count and ranges before they construct, so they
 * reject bad input, while the constructor cuts down whatever it is given. The writers rely on
 * those limits: the count must fit one byte and the authority six.
 */
#include "platform/security/Sid.h"

#include "platform/security/ByteOrder.h"

#include <charconv>

namespace tw::secdesc {

namespace {

// Takes the text only if the number uses up all of it: "12x" fails, as do an empty text, a sign, a
// space or a value too large for T.
template <typename T> std::optional<T> parseNumber(std::string_view text)
{
    T value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// Excess is dropped silently: higher authority bits are masked off and sub-authorities after the
// fifteenth are cut.
Sid::Sid(std::uint64_t authority, std::vector<std::uint32_t> subAuthorities)
    : m_authority(authority & kMaxAuthority)
    , m_subAuthorities(std::move(subAuthorities))
{
    if (m_subAuthorities.size() > kMaxSubAuthorities)
        m_subAuthorities.resize(kMaxSubAuthorities);
}

std::optional<Sid> Sid::decode(std::string_view bytes)
{
    if (bytes.size() < 8 || static_cast<std::uint8_t>(bytes[0]) != 1)
        return std::nullopt;
    const std::size_t count = static_cast<std::uint8_t>(bytes[1]);
    // Bytes beyond the counted sub-authorities are allowed, so a SID can be read from the front of
    // a longer buffer.
    if (count > kMaxSubAuthorities || bytes.size() < 8 + 4 * count)
        return std::nullopt;
    std::uint64_t authority = 0;
    // The authority is big-endian, unlike the sub-authorities: bytes 00 00 00 00 00 16 give 22.
    for (std::size_t i = 2; i < 8; ++i)
        authority = (authority << 8) | static_cast<std::uint8_t>(bytes[i]);
    std::vector<std::uint32_t> subs;
    for (std::size_t i = 0; i < count; ++i)
        subs.push_back(readLe32(bytes, 8 + 4 * i));
    return Sid(authority, std::move(subs));
}

std::optional<Sid> Sid::fromString(std::string_view text)
{
    if (!text.starts_with("S-1-"))
        return std::nullopt;
    text.remove_prefix(4);
    std::vector<std::string_view> parts;
    // Splits at each dash, so `parts` has at least one element: "22-1-1000" gives three. A
    // trailing or doubled dash leaves an empty part, which parseNumber then refuses.
    for (;;) {
        const std::size_t dash = text.find('-');
        parts.push_back(text.substr(0, dash));
        if (dash == std::string_view::npos)
            break;
        text.remove_prefix(dash + 1);
    }
    const auto authority = parseNumber<std::uint64_t>(parts.front());
    if (!authority || *authority > kMaxAuthority || parts.size() - 1 > kMaxSubAuthorities)
        return std::nullopt;
    std::vector<std::uint32_t> subs;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto value = parseNumber<std::uint32_t>(parts[i]);
        if (!value)
            return std::nullopt;
        subs.push_back(*value);
    }
    return Sid(*authority, std::move(subs));
}

std::string Sid::encode() const
{
    std::string bytes;
    bytes.reserve(size());
    bytes.push_back(1);
    bytes.push_back(static_cast<char>(m_subAuthorities.size()));
    for (int shift = 40; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((m_authority >> shift) & 0xFF));
    for (const std::uint32_t value : m_subAuthorities)
        appendLe32(bytes, value);
    return bytes;
}

std::string Sid::toString() const
{
    std::string text = "S-1-" + std::to_string(m_authority);
    for (const std::uint32_t value : m_subAuthorities)
        text += "-" + std::to_string(value);
    return text;
}

} // namespace tw::secdesc
