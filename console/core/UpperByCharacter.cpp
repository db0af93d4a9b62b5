/*
 * Decodes UTF-16 into code points, maps each to its simple capital and encodes it again.
 */
#include "console/core/UpperByCharacter.h"

namespace tw {

QString UpperByCharacter(QStringView text)
{
    QString upper;
    upper.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // The pair's second unit is consumed here by ++i; a surrogate without its partner goes on
        // alone as its own code point.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        const char32_t capital = QChar::toUpper(c);
        if (QChar::requiresSurrogates(capital)) {
            upper += QChar(QChar::highSurrogate(capital));
            upper += QChar(QChar::lowSurrogate(capital));
        } else {
            upper += QChar(char16_t(capital));
        }
    }
    return upper;
}

} // namespace tw
