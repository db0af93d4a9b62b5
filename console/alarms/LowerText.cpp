/*
 * Walks UTF-16 texts by code point and lowers each one as it is compared, so no lowered copy is
 * built. ContainsInLowered tries startsWith at successive code points and leaves the item
 * unlowered: "error" is found in "Disk ERROR", but "Error" is not.
 */
#include "console/alarms/LowerText.h"

namespace tw::alarms {
namespace lower_text {

// The code point at `i`, advancing `i` past it; a lone surrogate stands for
// itself.
char32_t next(QStringView text, qsizetype& i)
{
    // Reads without a bounds check, so callers make sure that `i` is inside the text.
    const char16_t unit = text[i++].unicode();
    if (QChar::isHighSurrogate(unit) && i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
        return QChar::surrogateToUcs4(unit, text[i++].unicode());
    return unit;
}

char32_t lowered(char32_t codePoint)
{
    return QChar::toLower(codePoint);
}

// The lowered text from `from` on begins with `item`.
bool startsWith(QStringView text, qsizetype from, QStringView item)
{
    qsizetype i = from;
    qsizetype j = 0;
    while (j < item.size()) {
        if (i >= text.size())
            return false;
        if (lowered(next(text, i)) != next(item, j))
            return false;
    }
    return true;
}

} // namespace lower_text

bool EqualsLowered(QStringView text, QStringView other)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < text.size() && j < other.size()) {
        if (lower_text::lowered(lower_text::next(text, i)) != lower_text::lowered(lower_text::next(other, j)))
            return false;
    }
    // Both must be used up: "disk" against "disk1" stops with one character left over and is
    // unequal.
    return i == text.size() && j == other.size();
}

bool ContainsInLowered(QStringView text, QStringView item)
{
    if (item.isEmpty())
        return true;
    qsizetype from = 0;
    while (from < text.size()) {
        if (lower_text::startsWith(text, from, item))
            return true;
        lower_text::next(text, from);
    }
    return false;
}

} // namespace tw::alarms
