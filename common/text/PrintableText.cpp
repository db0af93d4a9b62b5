/*
 * Filters a UTF-8 text by decoding it to code points, testing them with IsPrintable and encoding
 * what is kept or shown. The text is set in the constructor and changed by neither method, so the
 * copy that KeepPrintableChars stores stays valid for the object's life.
 */
#include "common/text/PrintableText.h"

#include "common/text/Format.h"
#include "platform/codec/CharClass.h"

#include <algorithm>

namespace tw::text {

CPrintableText::CPrintableText(std::string text)
    : m_text(std::move(text))
{
}

const std::string& CPrintableText::KeepPrintableChars()
{
    // The optional, not an empty string, marks the copy as built, so a text with nothing printable
    // is not filtered again.
    if (!m_printable) {
        std::u32string kept;
        for (const char32_t c : ToCodePoints(m_text)) {
            if (IsPrintable(c))
                kept += c;
        }
        m_printable = FromCodePoints(kept);
    }
    return *m_printable;
}

std::string CPrintableText::ShowControlChars() const
{
    const auto isShown = [](char32_t c) { return c != U'\t' && !IsPrintable(c); };
    std::u32string codePoints = ToCodePoints(m_text);
    if (std::none_of(codePoints.begin(), codePoints.end(), isShown))
        return m_text;
    std::string shown;
    for (const char32_t c : codePoints) {
        if (c == U'\r')
            shown += "\\r";
        else if (c == U'\n')
            shown += "\\n";
        else if (isShown(c))
            shown += FormatText("\\x%02X", static_cast<unsigned>(c));
        else
            shown += EncodeUtf8(c);
    }
    return shown;
}

} // namespace tw::text
