#include "common/text/PrintableText.h"

#include "platform/codec/CharClass.h"

namespace tw::text {

CPrintableText::CPrintableText(std::string text)
    : m_text(std::move(text))
{
}

const std::string& CPrintableText::KeepPrintableChars()
{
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

} // namespace tw::text
