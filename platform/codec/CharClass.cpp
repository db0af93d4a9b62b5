/*
 * Classifies, lower-cases, measures and compares characters through one shared C.UTF-8 locale
 * object, created on first use and handed to the C library's locale-taking functions. When that
 * locale cannot be created its handle is null, and each character function falls back to a simple
 * rule of its own. The text functions decode UTF-8 to code points through the codec, apply the
 * character functions to each one, and encode again by way of UTF-16.
 */
#include "platform/codec/CharClass.h"

#include "platform/codec/TextCodec.h"

#include <algorithm>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>

namespace tw::text {
namespace {

// The C.UTF-8 classification, freed again when the program ends or the
// library holding this code is unloaded (helper libraries are loaded and
// closed by name, over and over).
class UnicodeLocale {
public:
    // newlocale returns null when the system has no C.UTF-8; the null is kept and tells callers to
    // use their fallback.
    UnicodeLocale()
        : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t {}))
    {
    }
    ~UnicodeLocale()
    {
        if (m_locale)
            freelocale(m_locale);
    }
    // A copy would free the same locale twice.
    UnicodeLocale(const UnicodeLocale&) = delete;
    UnicodeLocale& operator=(const UnicodeLocale&) = delete;

    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

locale_t unicodeLocale()
{
    // A function-local static is initialised once even when several threads arrive together. A
    // failed creation is kept too and not tried again.
    static const UnicodeLocale locale;
    return locale.get();
}

bool isAscii(char32_t c)
{
    return c < 0x80;
}

std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::u16string toUtf16(std::u32string_view codePoints)
{
    std::u16string units;
    units.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D and its lower ten bits
        // 0x200 give 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            // Values above U+10FFFF have no UTF-16 form and become U+FFFD. A surrogate value
            // passes through here and is dealt with by utf16ToUtf8 if it stands unpaired.
            units += static_cast<char16_t>(c > 0xFFFF ? 0xFFFD : c);
        }
    }
    return units;
}

} // namespace

bool IsLetterOrDigit(char32_t c)
{
    if (const locale_t locale = unicodeLocale())
        return iswalnum_l(static_cast<wint_t>(c), locale) != 0;
    return isAscii(c) && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

bool IsWhiteSpace(char32_t c)
{
    if (const locale_t locale = unicodeLocale())
        return iswspace_l(static_cast<wint_t>(c), locale) != 0;
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsPrintable(char32_t c)
{
    if (const locale_t locale = unicodeLocale())
        return iswprint_l(static_cast<wint_t>(c), locale) != 0;
    return c >= 0x20 && c != 0x7F;
}

char32_t ToLower(char32_t c)
{
    if (const locale_t locale = unicodeLocale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b)
{
    // The four-iterator form of std::equal gives false for different lengths instead of reading
    // past the shorter text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

int ColumnWidth(char32_t c)
{
    const locale_t locale = unicodeLocale();
    if (!locale)
        return 1;
    // wcwidth has no form that takes a locale; the C.UTF-8 one is put in
    // place for this thread alone and the thread's own one restored.
    const locale_t previous = uselocale(locale);
    const int width = wcwidth(static_cast<wchar_t>(c));
    // Without this the calling thread would go on using C.UTF-8 for its own character handling.
    uselocale(previous);
    // wcwidth gives -1 for a character it cannot print, which would otherwise reduce the sum of a
    // text's columns; 0 is kept for combining marks.
    return width < 0 ? 1 : width;
}

std::size_t ColumnWidth(std::u32string_view codePoints)
{
    std::size_t columns = 0;
    for (const char32_t c : codePoints)
        columns += static_cast<std::size_t>(ColumnWidth(c));
    return columns;
}

std::u32string ToCodePoints(std::string_view utf8)
{
    const std::u16string units = codec::utf8ToUtf16(utf8);
    std::u32string codePoints;
    codePoints.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // utf8ToUtf16 only writes well-formed pairs.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
            codePoints += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half has been used and must not be read as a character of its own.
            ++i;
        } else {
            codePoints += unit;
        }
    }
    return codePoints;
}

std::string FromCodePoints(std::u32string_view codePoints)
{
    return codec::utf16ToUtf8(toUtf16(codePoints));
}

std::string EncodeUtf8(char32_t c)
{
    return FromCodePoints(std::u32string_view(&c, 1));
}

std::u16string ToLowerUtf16(std::string_view utf8)
{
    std::u32string codePoints = ToCodePoints(utf8);
    for (char32_t& c : codePoints)
        c = ToLower(c);
    return toUtf16(codePoints);
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    // Because units are compared and not code points, a character above U+FFFF, whose units start
    // at 0xD800, sorts before U+FF41.
    return ToLowerUtf16(a).compare(ToLowerUtf16(b));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Identical bytes are settled without decoding either text.
    return a == b || CompareNoCase(a, b) == 0;
}

// Blanks are counted in decoded text but cut from the original bytes. The counts agree because a
// white-space character only comes from its one well-formed encoding: malformed bytes decode as
// U+FFFD, which is no white space and stops either loop.
std::string_view TrimWhiteSpace(std::string_view utf8)
{
    const std::u32string codePoints = ToCodePoints(utf8);
    std::size_t first = 0;
    std::size_t front = 0;
    while (first < codePoints.size() && IsWhiteSpace(codePoints[first]))
        front += utf8Length(codePoints[first++]);
    std::size_t last = codePoints.size();
    std::size_t back = 0;
    // Stopping at `first` keeps a text of blanks from being counted from both ends: " \t " gives
    // front 3 and back 0, so an empty view.
    while (last > first && IsWhiteSpace(codePoints[last - 1]))
        back += utf8Length(codePoints[--last]);
    return utf8.substr(front, utf8.size() - front - back);
}

} // namespace tw::text
