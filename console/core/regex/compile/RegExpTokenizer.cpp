/*
 * Turns pattern text into tokens one at a time, on demand. NextToken shifts the window and calls
 * Read until it delivers a token; Read hands a backslash to ReadEscape, which hands hexadecimal
 * forms to ReadHexEscape. The position, class depth and quote mode carry over between calls, and
 * some characters are classified by the tokens read just before them, so reading is strictly in
 * order. Three NextToken calls are needed before Current holds the first token.
 */
#include "console/core/regex/compile/RegExpTokenizer.h"

#include "console/core/regex/RegExpChars.h"

namespace tw {

namespace {

// Operators outside a class, literals inside.
constexpr std::u16string_view kPlainOperators = u"$)*+.?{|}";
// Escapes that are operators: classes, assertions and back-references.
constexpr std::u16string_view kOperatorEscapes = u"ABDSWZdgkswz";
// Escapes of control characters, and their values.
constexpr std::u16string_view kControlEscapes = u"aefnrtv";
// Matched to kControlEscapes by index, so both must change together: "n" is at index 3 and gives
// 10.
constexpr char16_t kControlValues[] = { 7, 27, 12, 10, 13, 9, 11 };

CRegExpToken Make(char16_t ch, std::int32_t kind, std::int32_t position, std::int32_t length)
{
    return { ch, kind, position, length };
}

} // namespace

CRegExpTokenizer::CRegExpTokenizer(std::u16string_view text, bool extended)
    : m_text(text)
    , m_extended(extended)
{
}

// The shift comes first because Read looks at slots 2 and 1 as the two latest tokens. The loop
// ends because each false result has moved the position, and the end of the text always yields a
// token.
void CRegExpTokenizer::NextToken()
{
    m_window[0] = m_window[1];
    m_window[1] = m_window[2];
    m_window[2] = m_window[3];
    while (!Read(m_window[3])) { }
}

void CRegExpTokenizer::SkipToEnd()
{
    // Moving the position as well makes later NextToken calls deliver end tokens too.
    m_position = std::int32_t(m_text.size());
    m_window[1] = m_window[2] = m_window[3] = EndToken();
}

// Its position is the text's size, so a substring cut up to this token stays in range.
CRegExpToken CRegExpTokenizer::EndToken() const
{
    return Make(0, CRegExpToken::Operator, std::int32_t(m_text.size()), 0);
}

// Gives 0 past the end, which lets callers look ahead without checking the length; the index must
// not be negative.
char16_t CRegExpTokenizer::At(std::int64_t index) const
{
    return index < std::int64_t(m_text.size()) ? m_text[std::size_t(index)] : 0;
}

// The order of the tests matters: quoting comes before extended syntax and operators, so in
// "\Qa+b\E" the "+" is a literal.
bool CRegExpTokenizer::Read(CRegExpToken& token)
{
    if (m_position >= std::int32_t(m_text.size())) {
        token = EndToken();
        return true;
    }
    const char16_t c = m_text[std::size_t(m_position)];
    const std::int32_t start = m_position;
    const CRegExpToken& latest = m_window[2];
    const CRegExpToken& beforeLatest = m_window[1];
    std::int32_t kind = CRegExpToken::Literal;

    if (m_quoteMode) {
        // Only "\E" ends quoting; a backslash before anything else is itself a literal here.
        if (c == u'\\' && At(start + 1) == u'E') {
            m_quoteMode = false;
            m_caseConversion = CaseConversion::None;
            m_position += 2;
            return false;
        }
        // "\L" and "\U" quote as well as convert: "\Ua.b" gives the literals "A", "." and "B".
        const char16_t converted = m_caseConversion == CaseConversion::Lower ? rex::ToLower(c)
            : m_caseConversion == CaseConversion::Upper                      ? rex::ToUpper(c)
                                                                             : c;
        token = Make(converted, CRegExpToken::Literal, start, 1);
        ++m_position;
        return true;
    }
    if (m_extended && rex::IsSpace(c)) {
        ++m_position;
        return false;
    }
    if (m_extended && c == u'#') {
        // The line break itself is left for the next Read.
        while (m_position < std::int32_t(m_text.size()) && At(m_position) != u'\n' && At(m_position) != u'\r')
            ++m_position;
        return false;
    }
    if (kPlainOperators.find(c) != std::u16string_view::npos) {
        token = Make(c, InClass() ? CRegExpToken::Literal : CRegExpToken::Operator, start, 1);
        ++m_position;
        return true;
    }
    switch (c) {
    case u'(':
        if (At(start + 1) == u'?' && At(start + 2) == u'#') {
            // The comment ends at the first ")", without nesting; unclosed, it swallows the rest
            // of the pattern.
            const std::size_t close = m_text.find(u')', std::size_t(start) + 3);
            m_position = close == std::u16string_view::npos ? std::int32_t(m_text.size()) : std::int32_t(close) + 1;
            return false;
        }
        kind = InClass() ? CRegExpToken::Literal : CRegExpToken::Operator;
        break;
    case u'-':
        kind = InClass() ? CRegExpToken::Operator : CRegExpToken::Literal;
        break;
    case u':':
        // Special only directly behind an opening "[", as in "[[:alpha:]]"; the second ":" there
        // is a literal.
        kind = latest.IsOperator(u'[') ? CRegExpToken::Operator : CRegExpToken::Literal;
        break;
    case u'[':
        // Inside a class "[" goes deeper only when ":" follows. In "[[:alpha:]x]" the depth runs
        // 1, 2, 1, 0; in "[a[b]" the second "[" is a literal.
        if (!InClass() || At(start + 1) == u':') {
            ++m_classDepth;
            kind = CRegExpToken::Operator;
        }
        break;
    case u']':
        // The depth drops only when above 0, so a stray "]" is a literal and the count never goes
        // negative.
        if (InClass()) {
            --m_classDepth;
            kind = CRegExpToken::Operator;
        }
        break;
    case u'^':
        // An operator as a negation in "[^a]" and "[[:^alpha:]]", but a literal in "[a^]".
        if (!InClass() || latest.IsOperator(u'[') || (beforeLatest.IsOperator(u'[') && latest.IsOperator(u':')))
            kind = CRegExpToken::Operator;
        break;
    case u'\\':
        return ReadEscape(token);
    default:
        break;
    }
    token = Make(c, kind, start, 1);
    ++m_position;
    return true;
}

// Same contract as Read: false means characters were consumed without producing a token.
bool CRegExpTokenizer::ReadEscape(CRegExpToken& token)
{
    const std::int32_t start = m_position;
    // A backslash at the very end stands for itself.
    if (start + 1 >= std::int32_t(m_text.size())) {
        token = Make(u'\\', CRegExpToken::Literal, start, 1);
        ++m_position;
        return true;
    }
    const char16_t x = m_text[std::size_t(start) + 1];
    if (rex::IsDigit(x)) {
        // A back-reference; its digits follow as literal tokens.
        token = Make(u'\\', CRegExpToken::Operator, start, 1);
        ++m_position;
        return true;
    }
    // The starting point for the cases below, and the final result for an escape none of them
    // handles: "\." is a literal "." covering two characters.
    token = Make(x, CRegExpToken::Literal, start, 2);
    // The token keeps the letter as its character, so only `kind` tells "\d" from "d".
    if (kOperatorEscapes.find(x) != std::u16string_view::npos) {
        token.kind = CRegExpToken::Operator;
        m_position += 2;
        return true;
    }
    if (const std::size_t control = kControlEscapes.find(x); control != std::u16string_view::npos) {
        token.ch = kControlValues[control];
        m_position += 2;
        return true;
    }
    switch (x) {
    case u'G':
        if (InClass()) {
            m_position += 2;
            return false;
        }
        token.kind = CRegExpToken::Operator;
        break;
    case u'b':
        // A backspace character inside a class, an operator outside.
        if (InClass())
            token.ch = 8;
        else
            token.kind = CRegExpToken::Operator;
        break;
    case u'x':
    case u'u':
        ReadHexEscape(token, x);
        break;
    case u'Q':
    case u'L':
    case u'U':
        // Takes effect from the next Read. "\Q" resets the conversion, so its text keeps its case.
        m_quoteMode = true;
        m_caseConversion = x == u'L' ? CaseConversion::Lower : x == u'U' ? CaseConversion::Upper : CaseConversion::None;
        m_position += 2;
        return false;
    case u'E':
        m_position += 2;
        return false;
    default:
        break;
    }
    // Uses the token's length because a hexadecimal escape may have changed it from 2.
    m_position += token.length;
    return true;
}

// Changes only the token; the caller moves the position by its length.
void CRegExpTokenizer::ReadHexEscape(CRegExpToken& token, char16_t letter)
{
    const std::int32_t start = token.position;
    std::int64_t index = start + 2;
    std::uint32_t value = 0;
    if (At(index) == u'{') {
        ++index;
        // Eight digits at most, so the value fits in 32 bits.
        for (int digits = 0; digits < 8 && rex::IsHexDigit(At(index)); ++digits, ++index)
            value = value * 16 + rex::HexValue(At(index));
        // Whatever stands between the digits and "}" is skipped. "\x{41}" gives "A" with length 6;
        // without a "}" the token covers the rest of the text.
        const std::size_t close = m_text.find(u'}', std::size_t(index));
        const std::int64_t end
            = close == std::u16string_view::npos ? std::int64_t(m_text.size()) : std::int64_t(close) + 1;
        token.ch = char16_t(value & 0xFFFF);
        token.length = std::int32_t(end - start);
        return;
    }
    const int maxDigits = letter == u'x' ? 2 : 4;
    int digits = 0;
    for (; digits < maxDigits && rex::IsHexDigit(At(index)); ++digits, ++index)
        value = value * 16 + rex::HexValue(At(index));
    // Without a digit the token stays the literal letter with length 2. "\x4g" gives the value 4
    // with length 3, and "g" is read next.
    if (digits > 0) {
        token.ch = char16_t(value);
        token.length = 2 + digits;
    }
}

} // namespace tw
