// Character classes: ".", the escapes \d \D \s \S \w \W, POSIX classes and
// bracket classes.
#include "console/core/regex/compile/RegExpParser.h"

#include "console/core/regex/RegExpChars.h"
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/nodes/RegExpClassNode.h"
#include "console/core/regex/nodes/RegExpPosixClassNode.h"

#include <bitset>
#include <string>
#include <vector>

namespace tw {

namespace {

struct PosixName {
    std::string_view name; // compared on these characters, the closing ":" included
    CRegExpPosixClassNode::Test test;
};

const PosixName kPosixNames[] = {
    { "alnum:", [](char16_t c) { return rex::IsAlnum(c); } },
    { "alpha:", [](char16_t c) { return rex::IsAlpha(c); } },
    { "ascii:", [](char16_t c) { return c < 128; } },
    { "cntrl:", [](char16_t c) { return rex::IsControl(c); } },
    { "digit:", [](char16_t c) { return rex::IsDigit(c); } },
    { "graph:", [](char16_t c) { return rex::IsGraph(c); } },
    { "lower:", [](char16_t c) { return rex::IsLower(c); } },
    { "print:", [](char16_t c) { return rex::IsPrint(c); } },
    { "punct:", [](char16_t c) { return rex::IsPunct(c); } },
    { "space:", [](char16_t c) { return rex::IsSpace(c); } },
    { "upper:", [](char16_t c) { return rex::IsUpper(c); } },
    { "xdigit:", [](char16_t c) { return rex::IsHexDigit(c); } },
    { "blank:", [](char16_t c) { return c == u' ' || c == u'\t'; } },
};

// Compares only the entry's length, so text after the closing ":" is ignored: "alpha:x" finds
// "alpha:", but "alpha" without the colon finds nothing. An unknown name gives null, which goes to
// the node as it is.
CRegExpPosixClassNode::Test FindPosixTest(std::string_view name)
{
    for (const PosixName& entry : kPosixNames) {
        if (name.substr(0, entry.name.size()) == entry.name)
            return entry.test;
    }
    return nullptr;
}

bool IsPredefinedEscape(const CRegExpToken& token)
{
    // A plain letter "d" has the same character as the escape; only the token kind tells them
    // apart.
    if (token.kind != CRegExpToken::Operator)
        return false;
    const std::u16string_view escapes = u"dDsSwW";
    return escapes.find(token.ch) != std::u16string_view::npos;
}

// With no-case a bracket class also holds the other case of the letters it
// was written with. Sub-nodes, POSIX classes among them, stay as they are.
void WidenCase(CRegExpClassNode& cls)
{
    // Copies, because the class's own lists grow while the loops below run over what was written.
    const std::vector<CRegExpClassNode::Range> ranges = cls.GetRanges();
    const std::vector<char16_t> singles = cls.GetSingles();
    // The ASCII characters present so far, used to avoid adding a single that the class already
    // holds.
    std::bitset<128> held;
    for (const auto& [low, high] : ranges) {
        // The bound of 128 also ends the loop before `c` could wrap round at a range that reaches
        // 0xFFFF.
        for (char16_t c = low; c <= high && c < 128; ++c)
            held.set(c);
    }
    for (const char16_t c : singles) {
        if (c < 128)
            held.set(c);
    }
    // Cuts the range down to the letters `from` to `to` and adds that part shifted by `delta`. For
    // "Z-b" the upper-case pass adds "z" and the lower-case pass adds "A-B".
    const auto addFolded = [&cls](char16_t low, char16_t high, char16_t from, char16_t to, int delta) {
        const char16_t overlapLow = std::max(low, from);
        const char16_t overlapHigh = std::min(high, to);
        // No letters of this case in the range; a reversed range ends here too.
        if (overlapLow > overlapHigh)
            return;
        const auto foldedLow = char16_t(overlapLow + delta);
        const auto foldedHigh = char16_t(overlapHigh + delta);
        // A range such as "A-z" already contains the folded part, so nothing is added.
        if (!(low <= foldedLow && foldedHigh <= high))
            cls.AddRange(foldedLow, foldedHigh);
    };
    for (const auto& [low, high] : ranges) {
        addFolded(low, high, u'A', u'Z', u'a' - u'A');
        addFolded(low, high, u'a', u'z', u'A' - u'a');
    }
    for (const char16_t c : singles) {
        const char16_t other = rex::IsUpper(c) ? rex::ToLower(c) : rex::ToUpper(c);
        // bitset::test() throws above 127, but `other` differs from `c` only for ASCII letters.
        // For "aA" nothing is added, and for "aa" the "A" is added once.
        if (other != c && !held.test(other)) {
            cls.AddSingle(other);
            held.set(other);
        }
    }
}

} // namespace

const CRegExpNode* CRegExpParser::ParseClass(std::uint32_t flags)
{
    // A copy, since Advance() replaces the current token while its character is still needed.
    const CRegExpToken begin = Current();
    Advance();
    // Picks a cached node: 1 with dot-all, 2 without, plus 8 for right to left, so a plain "."
    // read right to left is node 10.
    if (begin.ch == u'.')
        return m_pattern.GetCachedNode(((flags & REX_DOTALL) ? 1 : 2) + ((flags & REX_RIGHTTOLEFT) ? 8 : 0));
    if (begin.ch != u'[')
        return PredefinedClass(begin.ch, flags);
    // Here the POSIX class is the whole atom, as in "[:alpha:]". In "[[:alpha:]]" the token after
    // the first "[" is another "[", so the bracket class takes it as a sub-node.
    if (Current().IsOperator(u':'))
        return ParsePosixClass(flags);
    return ParseBracketClass(flags);
}

// The order of the indexes must follow that of the pattern's cached nodes; "\d" is 7, or 15 when
// matching right to left.
const CRegExpCharNode* CRegExpParser::PredefinedClass(char16_t escape, std::uint32_t flags)
{
    std::size_t index = 0;
    switch (escape) {
    case u'w':
        index = 3;
        break;
    case u'W':
        index = 4;
        break;
    case u's':
        index = 5;
        break;
    case u'S':
        index = 6;
        break;
    case u'd':
        index = 7;
        break;
    default: // "D"
        index = 8;
        break;
    }
    // The cached nodes from 1 up are classes.
    return static_cast<const CRegExpCharNode*>(m_pattern.GetCachedNode(index + ((flags & REX_RIGHTTOLEFT) ? 8 : 0)));
}

// Starts at the ":", which stays in the text: "[:^alpha:]" gives ":^alpha:", so the "^" at index 1
// negates and the name "alpha:" starts at index 2. Without "^" the name starts at index 1.
const CRegExpCharNode* CRegExpParser::ParsePosixClass(std::uint32_t flags)
{
    // The text from the ":" up to the "]", as 8-bit characters (those above 255 become 0).
    std::string text;
    while (!Current().IsEnd() && !Current().IsOperator(u']') && Current().ch != 0) {
        const char16_t c = Current().ch;
        text += c > 255 ? '\0' : char(c);
        Advance();
    }
    if (Current().IsOperator(u']'))
        Advance();
    const bool positive = !(text.size() > 1 && text[1] == '^');
    const std::string_view name = std::string_view(text).substr(std::min<std::size_t>(text.size(), positive ? 1 : 2));
    return New<CRegExpPosixClassNode>(FindPosixTest(name), (flags & REX_RIGHTTOLEFT) != 0, positive);
}

// A "^" negates only as the first token; later it is a member like any other. A class that is
// never closed runs to the end of the pattern.
const CRegExpNode* CRegExpParser::ParseBracketClass(std::uint32_t flags)
{
    bool positive = true;
    if (Current().IsOperator(u'^')) {
        positive = false;
        Advance();
    }
    auto* cls = New<CRegExpClassNode>((flags & REX_RIGHTTOLEFT) != 0, positive);
    while (!Current().IsEnd() && !Current().IsOperator(u']')) {
        const CRegExpToken token = Current();
        // The order of these tests matters. Escapes come before ranges, so in "[\d-z]" the "-"
        // does not form a range from "d" but becomes a member, as does "z". In "[a-c-]" the first
        // three tokens form a range and the last "-" stands alone.
        if (token.IsOperator(u'[') && Next().IsOperator(u':')) {
            Advance();
            cls->AddSubNode(ParsePosixClass(flags));
        } else if (IsPredefinedEscape(token)) {
            Advance();
            cls->AddSubNode(PredefinedClass(token.ch, flags));
        } else if (Next().IsOperator(u'-') && AfterNext().IsLiteral()) {
            // A range in the order written; a reversed one holds nothing.
            cls->AddRange(token.ch, AfterNext().ch);
            // Three steps pass the low end, the "-" and the high end.
            Advance();
            Advance();
            Advance();
        } else {
            // Covers a "-" at either end and escapes such as "\A", which stand for their own character here.
            cls->AddSingle(token.ch);
            Advance();
        }
    }
    if (Current().IsOperator(u']'))
        Advance();
    // Runs after the last member is read, so that it sees which other cases were written out.
    if (flags & REX_NOCASE)
        WidenCase(*cls);
    return cls;
}

} // namespace tw
