/*
 * Changes case one code point at a time: the two public functions hand their QChar mapping to
 * mapped, which decodes the UTF-16, maps and encodes again.
 */
#include "console/core/CaseByCharacter.h"

namespace tw {
namespace case_by_character {

// `text` with `map` applied to each code point.
QString mapped(QStringView text, char32_t (*map)(char32_t))
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A pair is joined only when a low surrogate follows; ++i then steps over that second
        // half. A lone one goes through map by its own value.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        const char32_t cased = map(c);
        if (QChar::requiresSurrogates(cased)) {
            result += QChar(QChar::highSurrogate(cased));
            result += QChar(QChar::lowSurrogate(cased));
        } else {
            result += QChar(char16_t(cased));
        }
    }
    return result;
}

} // namespace case_by_character

QString UpperByCharacter(QStringView text)
{
    return case_by_character::mapped(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString LowerByCharacter(QStringView text)
{
    return case_by_character::mapped(text, [](char32_t c) { return QChar::toLower(c); });
}

} // namespace tw
