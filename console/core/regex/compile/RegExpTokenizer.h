#pragma once
// Splits a pattern into tokens, lazily and two ahead of the parser, through
// a window of four: previous, current, next and after-next. Whether a
// character is an operator depends on where it stands: inside a bracket
// class most operators are literals and "-" is one, "\Q...\E" quotes, and
// with extended syntax white space and "#" comments vanish.

#include "console/core/regex/compile/RegExpToken.h"

#include <cstdint>
#include <string_view>

namespace tw {

class CRegExpTokenizer {
public:
    // `text` must outlive the tokenizer. The window is empty until the first NextToken.
    CRegExpTokenizer(std::u16string_view text, bool extended);

    // Moves the window one place and reads the next token into the after-next slot.
    void NextToken();
    // Ends the token stream here: the window ahead holds only end tokens.
    void SkipToEnd();

    const CRegExpToken& Current() const { return m_window[1]; }
    const CRegExpToken& Next() const { return m_window[2]; }
    const CRegExpToken& AfterNext() const { return m_window[3]; }
    std::u16string_view Text() const { return m_text; }

private:
    enum class CaseConversion { None, Lower, Upper };

    // False when the characters read produce no token (skipped white space, comments, "\Q", ...).
    bool Read(CRegExpToken& token);
    bool ReadEscape(CRegExpToken& token);
    void ReadHexEscape(CRegExpToken& token, char16_t letter);
    CRegExpToken EndToken() const;
    char16_t At(std::int64_t index) const;
    bool InClass() const { return m_classDepth > 0; }

    std::u16string_view m_text;
    bool m_extended;
    CRegExpToken m_window[4];
    std::int32_t m_position = 0;
    std::int32_t m_classDepth = 0;
    bool m_quoteMode = false;
    CaseConversion m_caseConversion = CaseConversion::None;
};

} // namespace tw
