/*
 * Cuts, trims, searches and rewrites UTF-8 strings. Work on exact text is done on bytes: a
 * character is encoded and then found as a byte sequence, and the functions that replace or remove
 * characters all end in ReplaceAll. Work that ignores case goes through UTF-16 copies from
 * ToLowerUtf16, and tests of character classes go through code points. The cut functions return
 * views of their argument, which must outlive the result.
 */
#include "common/text/StringUtilities.h"

#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"

namespace tw::text {
namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The number of bytes of the sequence `lead` starts by its form; 1 for ASCII
// and for the bytes that start none.
std::size_t sequenceBytes(char lead)
{
    // Each mask also covers the 0 bit that ends the run of leading ones, so no byte passes two
    // tests: 0xC3, the lead byte of "é", gives 0xC0 under the first mask and returns 2.
    const auto byte = static_cast<unsigned char>(lead);
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

// Returns the longest start of the text within `maxBytes` that splits no character. "aé" is 61 C3
// A9; with a limit of 2 the cut falls before A9, the byte before it starts a sequence of 2, more
// than the 1 byte kept, and the result is "a".
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // A character has at most three continuation bytes, so its start lies at
    // most three bytes before the cut. The cut moves there only when the
    // sequence started there runs past it; a run of continuation bytes that
    // belongs to no character (invalid UTF-8 from outside) is cut at the
    // limit, never to nothing.
    if (!isContinuation(text[maxBytes]))
        return text.substr(0, maxBytes);
    // The second bound keeps the index from passing the start of the text; with a limit of 0 the
    // loop does not run and the result is empty.
    for (std::size_t back = 1; back <= 3 && back <= maxBytes; ++back) {
        const char byte = text[maxBytes - back];
        if (!isContinuation(byte))
            return text.substr(0, sequenceBytes(byte) > back ? maxBytes - back : maxBytes);
    }
    return text.substr(0, maxBytes);
}

std::u16string_view cutUtf16(std::u16string_view text, std::size_t maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    // The cut moves back one unit only between a high surrogate and the low one after it: "a" and
    // a pair cut at 2 units gives "a". A high surrogate without its partner is kept.
    const bool splitsPair = maxUnits > 0 && text[maxUnits - 1] >= 0xD800 && text[maxUnits - 1] <= 0xDBFF
        && text[maxUnits] >= 0xDC00 && text[maxUnits] <= 0xDFFF;
    return text.substr(0, splitsPair ? maxUnits - 1 : maxUnits);
}

std::string CutAtCharacter(std::string text, std::size_t limit)
{
    // The cut is a prefix of the same text, so its size alone is enough to shorten the string in
    // place.
    text.resize(cutUtf8(text, limit).size());
    return text;
}

// The set is matched byte by byte, so it must hold ASCII only: bytes of a longer character in it
// could be trimmed off the edge of a different character.
std::string_view TrimAscii(std::string_view text, std::string_view characters)
{
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return TrimAsciiEnd(text.substr(first), characters);
}

std::string_view TrimAsciiEnd(std::string_view text, std::string_view characters)
{
    const std::size_t last = text.find_last_not_of(characters);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty `from` would match at `start` again and again without advancing, and the loop below
    // would not end.
    if (from.empty())
        return 0;
    std::size_t pos = text.find(from);
    if (pos == std::string::npos)
        return 0;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    std::size_t count = 0;
    // The search goes on behind the match in the old text and never sees inserted text, so
    // replacing "a" by "aa" ends. Matches do not overlap: "aaa" with "aa" replaced by "b" gives
    // "ba" and a count of 1.
    for (; pos != std::string::npos; pos = text.find(from, start)) {
        out.append(text, start, pos - start);
        out += to;
        start = pos + from.size();
        ++count;
    }
    out.append(text, start);
    // `text` is replaced only here, so `from` and `to` may be views into it.
    text = std::move(out);
    return count;
}

bool ContainsNoCase(std::string_view text, std::string_view part)
{
    return ToLowerUtf16(text).find(ToLowerUtf16(part)) != std::u16string::npos;
}

std::string AsciiUpper(std::string text)
{
    for (char& c : text) {
        // Bytes of non-ASCII characters lie outside this range, so the text stays valid UTF-8.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool IsAlphanumeric(std::string_view text)
{
    for (const char32_t c : ToCodePoints(text)) {
        if (!IsLetterOrDigit(c))
            return false;
    }
    // An empty text gets here too and gives true.
    return true;
}

std::size_t CountChar(std::string_view text, char32_t c)
{
    // In valid UTF-8 an encoded character is never found inside another one, so a byte search
    // counts whole characters.
    const std::string needle = EncodeUtf8(c);
    std::size_t count = 0;
    for (std::size_t pos = text.find(needle); pos != std::string_view::npos;
         pos = text.find(needle, pos + needle.size()))
        ++count;
    return count;
}

void ReplaceChar(std::string& text, char32_t c, char32_t replacement)
{
    ReplaceAll(text, EncodeUtf8(c), EncodeUtf8(replacement));
}

void ReplaceCharWithText(std::string& text, char32_t c, std::string_view replacement)
{
    ReplaceAll(text, EncodeUtf8(c), replacement);
}

void RemoveChar(std::string& text, char32_t c)
{
    ReplaceAll(text, EncodeUtf8(c), {});
}

std::size_t RemoveCharacters(std::string& text, std::string_view characters)
{
    const std::u32string set = ToCodePoints(characters);
    for (const char32_t c : set)
        RemoveChar(text, c);
    // This is the number of characters in the set, repeated ones included, not the number removed
    // from the text.
    return set.size();
}

void RemoveInvalidFileChars(std::string& text)
{
    // These are the characters Windows forbids in file names. Path separators are among them, so
    // this takes a name, not a path: "C:\a\b.txt" would become "Cab.txt".
    RemoveCharacters(text, "\\/:*?\"<>|");
}

bool ReplaceNoCase(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty())
        return false;
    const std::u16string search16 = codec::utf8ToUtf16(search);
    const std::size_t pos = ToLowerUtf16(text).find(search16);
    if (pos == std::u16string::npos)
        return false;
    // ReplaceAll compares exactly, so it gets the match as the text spells it: searching "Ab c Ab"
    // for "ab" yields "Ab", and both places are replaced. The position comes from the lower-case
    // copy, so lowering must keep the number of UTF-16 units before and within the match.
    const std::string spelling = codec::utf16ToUtf8(codec::utf8ToUtf16(text).substr(pos, search16.size()));
    ReplaceAll(text, spelling, replacement);
    return true;
}

} // namespace tw::text
