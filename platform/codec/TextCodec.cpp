/*
 * Converts text between UTF-8, UTF-16, Windows-1252 and Latin-1. The conversions from 8-bit text
 * share one driver, which copies stretches of ASCII whole and hands each other position to a small
 * converter that reads one character, advances the position and appends the result. Decoding goes
 * through a code point, so each encoding needs only a step to it and a step from it. A strict
 * decoder built on the lenient one tells real U+FFFD characters from malformed input, for the
 * validity check and the Latin-1 fallback.
 */
#include "platform/codec/TextCodec.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

namespace tw::codec {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from UTF-8 at `pos`, advancing it. Overlong forms,
// surrogates and values above U+10FFFF decode as U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& pos)
{
    // Reads without a check, so `pos` must be inside the text. It always moves on by at least one
    // byte, which lets the callers' loops end.
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. The bytes C0 80 decode to 0, below 0x80, and are
    // refused as overlong.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte with no lead, or a lead of F8 and above, uses up just this one byte.
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size())
            return kReplacement;
        const auto c = static_cast<unsigned char>(s[pos]);
        // `pos` stays on the byte that broke the sequence, so it is decoded afresh: C3 followed by
        // "A" gives U+FFFD and then "A".
        if ((c & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

// One code point as one UTF-16 unit, or as a surrogate pair above U+FFFF.
void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        out += static_cast<char16_t>(0xD800 + (v >> 10));
        out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Takes any value as it is, so callers must have replaced surrogates beforehand. U+20AC falls in
// the three-byte range and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The end of the run of ASCII bytes that starts at `pos`. ASCII is the same
// in every encoding here, so a run is copied whole; eight bytes are tested at once.
size_t asciiRunEnd(std::string_view s, size_t pos)
{
    constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080u;
    for (std::uint64_t word; pos + sizeof word <= s.size(); pos += sizeof word) {
        // memcpy lets the word be read from any address, aligned or not. The mask is the same for
        // every byte, so the machine's byte order does not matter.
        std::memcpy(&word, s.data() + pos, sizeof word);
        if (word & kHighBits)
            break;
    }
    // Finds the exact end inside the word that failed the test, and covers the last bytes that do
    // not fill a word.
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80)
        ++pos;
    return pos;
}

// Appends `in` to `out` run by run: ASCII runs are appended whole, every
// other position goes through `convert(in, pos, out)`, which advances `pos`.
template <typename Out, typename Convert> void appendRuns(std::string_view in, Out& out, Convert convert)
{
    out.reserve(out.size() + in.size());
    for (size_t pos = 0; pos < in.size();) {
        const size_t end = asciiRunEnd(in, pos);
        // A std::string takes the run as one block; for UTF-16 the iterator range widens each char
        // to a unit, which is exact for ASCII.
        if constexpr (std::is_same_v<Out, std::string>)
            out.append(in.data() + pos, end - pos);
        else
            out.append(in.begin() + static_cast<std::ptrdiff_t>(pos), in.begin() + static_cast<std::ptrdiff_t>(end));
        pos = end;
        if (pos < in.size())
            convert(in, pos, out);
    }
}

template <typename Out, typename Convert> Out convertRuns(std::string_view in, Convert convert)
{
    Out out;
    appendRuns(in, out, convert);
    return out;
}

void appendLatin1AsUtf8(std::string_view in, size_t& pos, std::string& out)
{
    appendUtf8(out, static_cast<unsigned char>(in[pos++]));
}

// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned bytes,
// which map to the C1 control of the same value as Windows itself does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

char32_t windows1252ToCodePoint(unsigned char b)
{
    if (b < 0x80 || b >= 0xA0)
        return b;
    const char16_t mapped = kCp1252High[b - 0x80];
    // Byte 0x80 gives U+20AC, while the unassigned 0x81 gives U+0081.
    return mapped ? mapped : b;
}

char codePointToWindows1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        // Reads the table as windows1252ToCodePoint does, so unassigned bytes survive a round
        // trip: U+0081 becomes 0x81 again. U+0080 matches no entry, since its slot holds U+20AC,
        // and becomes '?'.
        const char32_t mapped = kCp1252High[i] ? kCp1252High[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8)
{
    return convertRuns<std::u16string>(utf8, [](std::string_view in, size_t& pos, std::u16string& out) {
        const char32_t cp = decodeUtf8(in, pos);
        appendUtf16(out, cp);
    });
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    // At least one byte is needed for each unit; text outside ASCII makes the string grow further.
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        // A run of ASCII units is written whole.
        size_t end = i;
        while (end < utf16.size() && utf16[end] < 0x80)
            ++end;
        if (end > i) {
            const size_t at = out.size();
            out.resize(at + (end - i));
            for (size_t k = i; k < end; ++k)
                out[at + (k - i)] = static_cast<char>(utf16[k]);
            i = end;
            // Without this a text that ends in ASCII would be read one unit past its end below.
            if (i == utf16.size())
                break;
        }
        char32_t cp = utf16[i];
        // A high half counts only with a low half right after it. Any other surrogate is replaced
        // alone, and the unit after it is read in its own right.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

namespace text_codec {

// Decodes one code point from UTF-8 at `pos` as decodeUtf8 does, but a
// malformed sequence gives nullopt with `pos` just after its first byte.
std::optional<char32_t> decodeWellFormedUtf8(std::string_view s, size_t& pos)
{
    const size_t start = pos;
    const char32_t cp = decodeUtf8(s, pos);
    // U+FFFD is also what a correctly encoded EF BF BD decodes to, so the bytes consumed decide
    // whether it was text or an error.
    if (cp == kReplacement && s.substr(start, pos - start) != "\xEF\xBF\xBD") {
        // decodeUtf8 may have taken several bytes. Going back to the second lets callers judge
        // each one separately: E2 82 "x" fails at E2 and again at 82.
        pos = start + 1;
        return std::nullopt;
    }
    return cp;
}

} // namespace text_codec

bool isWellFormedUtf8(std::string_view utf8)
{
    // Only positions outside ASCII are decoded; the run is skipped both at the start and after
    // each character.
    for (size_t pos = asciiRunEnd(utf8, 0); pos < utf8.size(); pos = asciiRunEnd(utf8, pos)) {
        if (!text_codec::decodeWellFormedUtf8(utf8, pos))
            return false;
    }
    return true;
}

std::string_view withoutUtf8Mark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.starts_with(kMark))
        text.remove_prefix(kMark.size());
    return text;
}

bool startsWithUtf16Mark(std::string_view text)
{
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

std::u16string utf8OrLatin1ToUtf16(std::string_view bytes)
{
    return convertRuns<std::u16string>(bytes, [](std::string_view in, size_t& pos, std::u16string& out) {
        const size_t start = pos;
        // A final E9 byte, as in Latin-1 "café", has no continuation bytes, so it is malformed and
        // read as U+00E9.
        const char32_t cp = text_codec::decodeWellFormedUtf8(in, pos).value_or(static_cast<unsigned char>(in[start]));
        appendUtf16(out, cp);
    });
}

std::string utf16ToLeBytes(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 2);
    for (const char16_t u : utf16) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::u16string utf16FromLeBytes(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // Needing both bytes of a pair is what drops an odd last byte.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i]);
        const auto hi = static_cast<unsigned char>(bytes[i + 1]);
        out += static_cast<char16_t>(lo | (hi << 8));
    }
    return out;
}

std::string utf16MarkedToUtf8(std::string_view bytes)
{
    if (!startsWithUtf16Mark(bytes))
        return std::string(bytes);
    std::string units(bytes.substr(2));
    // FE first means the high byte leads. Swapping each pair makes it little-endian: 00 41 becomes
    // 41 00, the letter "A". An odd last byte is not swapped and is dropped by utf16FromLeBytes.
    if (bytes[0] == '\xFE') {
        for (size_t i = 0; i + 1 < units.size(); i += 2)
            std::swap(units[i], units[i + 1]);
    }
    return utf16ToUtf8(utf16FromLeBytes(units));
}

std::string utf8ToUtf16LeBytes(std::string_view utf8)
{
    return utf16ToLeBytes(utf8ToUtf16(utf8));
}

std::string utf8ToWindows1252(std::string_view utf8)
{
    // A malformed sequence arrives as U+FFFD, which Windows-1252 lacks, and so becomes a single
    // '?'.
    return convertRuns<std::string>(utf8,
        [](std::string_view in, size_t& pos, std::string& out) { out += codePointToWindows1252(decodeUtf8(in, pos)); });
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    return convertRuns<std::string>(bytes, [](std::string_view in, size_t& pos, std::string& out) {
        appendUtf8(out, windows1252ToCodePoint(static_cast<unsigned char>(in[pos++])));
    });
}

std::string utf8ToLatin1(std::string_view utf8)
{
    return convertRuns<std::string>(utf8, [](std::string_view in, size_t& pos, std::string& out) {
        const char32_t cp = decodeUtf8(in, pos);
        // The first 256 code points are Latin-1 itself, so the value is the byte.
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    });
}

std::string latin1ToUtf8(std::string_view bytes)
{
    return convertRuns<std::string>(bytes, appendLatin1AsUtf8);
}

void latin1ToUtf8(std::string_view bytes, std::string& out)
{
    // `bytes` must not be a view into `out`, whose contents are discarded here before they are
    // read.
    out.clear();
    appendRuns(bytes, out, appendLatin1AsUtf8);
}

} // namespace tw::codec
