// Everything that begins with "(": capture and named groups, look-arounds,
// atomic groups, conditionals, recursions and inline modifiers.
#include "console/core/regex/compile/RegExpParser.h"

#include "console/core/regex/RegExpChars.h"
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/compile/RegExpNumberText.h"
#include "console/core/regex/nodes/RegExpAtomicNode.h"
#include "console/core/regex/nodes/RegExpConditionalNode.h"
#include "console/core/regex/nodes/RegExpGroupMarkerNode.h"
#include "console/core/regex/nodes/RegExpGroupNode.h"
#include "console/core/regex/nodes/RegExpLookaroundNode.h"
#include "console/core/regex/nodes/RegExpRecursionNode.h"

#include <vector>

namespace tw {

namespace {

// Group number of a recursion that only knows its group's name.
constexpr std::int32_t kPendingName = -3;

// Reads from the start of `text`; a failed read gives 0, the number that stands for the whole
// pattern in a recursion. The end position is dropped, so text after the number goes unchecked.
std::int32_t NumberOrZero(std::u16string_view text)
{
    std::size_t pos = 0;
    return rex::ReadNumber(text, pos).value_or(0);
}

} // namespace

// Called with Current on "(" and leaves it behind the matching ")". `flags` is a reference because
// "(?i)" must change the caller's flags for what follows the group.
const CRegExpNode* CRegExpParser::ParseGroup(std::uint32_t& flags)
{
    // This exit comes before the increment, so the depth counter stays balanced.
    if (m_groupDepth >= CRegExpPattern::kMaxGroupDepth) {
        // Too deep to parse safely: stop here; the pattern will never match.
        m_tooDeep = true;
        // With only end tokens ahead, the enclosing ParseGroup calls all see IsEnd and unwind
        // normally.
        m_tokens.SkipToEnd();
        return Empty();
    }
    ++m_groupDepth;
    Advance(); // "("
    const CRegExpNode* node = ParseGroupKind(flags);
    // A group left open at the end of the pattern is accepted. Advancing there does no harm, as
    // the tokenizer keeps delivering end tokens.
    if (Current().IsOperator(u')') || Current().IsEnd())
        Advance();
    --m_groupDepth;
    return node;
}

// Entered just behind "(". The kind is chosen by looking ahead, and each case then advances
// exactly past its own prefix, so the body or name starts at Current. The closing ")" is left to
// ParseGroup.
const CRegExpNode* CRegExpParser::ParseGroupKind(std::uint32_t& flags)
{
    if (!Current().IsOperator(u'?'))
        return ParseCaptureGroup(flags);
    // A copy, because Advance moves the window and `next.ch` is still read afterwards.
    const CRegExpToken next = Next();
    const char16_t afterNext = AfterNext().ch;
    switch (next.ch) {
    case u'=':
    case u'!':
        Advance();
        Advance();
        // A look-ahead reads forwards even inside a look-behind, so the inherited right-to-left
        // flag is removed.
        return New<CRegExpLookaroundNode>(ParseAlternation(flags & ~REX_RIGHTTOLEFT), next.ch == u'=');
    case u'<':
        if (afterNext == u'=' || afterNext == u'!') {
            Advance();
            Advance();
            Advance();
            // A look-behind's body matches leftwards from the position, so it may have any length.
            return New<CRegExpLookaroundNode>(ParseAlternation(flags | REX_RIGHTTOLEFT), afterNext == u'=');
        }
        Advance();
        Advance();
        return ParseNamedGroup(flags, u'>');
    case u'\'':
        Advance();
        Advance();
        return ParseNamedGroup(flags, u'\'');
    case u'P':
        // Only "(?P<name>" is a group here; any other "P" goes on to ParseModifiers, which skips
        // the letter.
        if (afterNext != u'<')
            break;
        Advance();
        Advance();
        Advance();
        return ParseNamedGroup(flags, u'>');
    case u'>':
        Advance();
        Advance();
        return New<CRegExpAtomicNode>(ParseAlternation(flags));
    case u'(':
        // An escaped "\(" is a literal token with the same character and must not start a
        // conditional.
        if (next.kind != CRegExpToken::Operator)
            break;
        // One step only: ParseConditional expects Current on the condition's own "(".
        Advance();
        return ParseConditional(flags);
    case u'R':
        Advance();
        Advance();
        return ParseRecursion();
    default:
        break;
    }
    // Must be asked while Current is still "?", since the check scans the text from the end of
    // that token.
    const bool subroutine = StartsSubroutineCall();
    Advance(); // "?"
    return subroutine ? ParseSubroutineCall() : ParseModifiers(flags);
}

// The number is taken before the body is parsed, so in "((a)b)" the outer group is 1 and the inner
// 2. `flags` is a copy: a modifier inside the group ends with it.
const CRegExpNode* CRegExpParser::ParseCaptureGroup(std::uint32_t flags)
{
    // Numbered in the order of the opening parentheses.
    const std::int32_t number = ++m_plainGroups;
    const CRegExpNode* body = ParseAlternation(flags);
    return MakeContainer(body, number, {}, false);
}

// A name that yields no number is stored with -1. Named groups do not touch `m_plainGroups`, and
// they are registered after their body, so an inner one comes before its outer one.
const CRegExpNode* CRegExpParser::ParseNamedGroup(std::uint32_t flags, char16_t delimiter)
{
    std::u16string name;
    const std::int32_t number = ReadGroupReference(delimiter, name).value_or(-1);
    const CRegExpNode* body = ParseAlternation(flags);
    return MakeContainer(body, number, std::move(name), true);
}

// Wraps the body between two markers held by the pattern and registers the group. A plain group
// needs a number of at least 1, because its slot is number - 1.
CRegExpGroupNode* CRegExpParser::MakeContainer(
    const CRegExpNode* body, std::int32_t number, std::u16string name, bool named)
{
    // The name is copied here and moved on the next line, so the two lines cannot change places.
    auto* opening = m_pattern.AdoptMarker(std::make_unique<CRegExpGroupMarkerNode>(number, false, name));
    auto* closing = m_pattern.AdoptMarker(std::make_unique<CRegExpGroupMarkerNode>(number, true, std::move(name)));
    auto* container = New<CRegExpGroupNode>(opening, body, closing);
    const CRegExpPattern::Group group { container, opening, closing };
    if (named) {
        m_pattern.m_namedGroups.push_back(group);
    } else {
        // Inner groups finish first: for "((a)b)" group 2 grows the list to two slots, and group 1
        // fills slot 0 later.
        if (m_pattern.m_plainGroups.size() < std::size_t(number))
            m_pattern.m_plainGroups.resize(std::size_t(number));
        m_pattern.m_plainGroups[std::size_t(number) - 1] = group;
    }
    return container;
}

const CRegExpNode* CRegExpParser::ParseConditional(std::uint32_t flags)
{
    std::int32_t number = -1;
    std::u16string name;
    const CRegExpNode* condition = nullptr;
    bool byName = false;
    // Current is the condition's "(", so a "?" behind it means a group with its own syntax.
    // ParseGroup consumes both of its parentheses, and the flags copy keeps its modifiers out of
    // the branches.
    if (Next().IsOperator(u'?')) {
        std::uint32_t conditionFlags = flags;
        condition = ParseGroup(conditionFlags); // a look-around
    } else {
        // "(text)": a group number, a group name or a pattern tried as a look-ahead.
        Advance(); // "("
        // Taken before the body is parsed, because the condition's raw text is cut out between two
        // token positions. For "(?(1)a|b)" that text is "1", so `number` is 1 and the parsed body
        // goes unused.
        const std::int32_t from = Current().position;
        const CRegExpNode* body = ParseAlternation(flags & ~REX_RIGHTTOLEFT);
        name = std::u16string(m_tokens.Text().substr(std::size_t(from), std::size_t(Current().position - from)));
        if (Current().IsOperator(u')'))
            Advance();
        if (const std::optional<std::int32_t> numeric = rex::WholeNumber(name)) {
            number = *numeric;
        } else {
            condition = New<CRegExpLookaroundNode>(body, true);
            byName = true;
        }
    }
    // ParseSequence stops at the first "|", which separates the branches: "(?(1)a|b|c)" has yes
    // "a" and no "b|c". The copy keeps a "(?i)" in the yes branch from reaching the no branch.
    std::uint32_t yesFlags = flags;
    const CRegExpNode* yes = ParseSequence(yesFlags);
    const CRegExpNode* no = nullptr;
    if (Current().IsOperator(u'|')) {
        Advance();
        no = ParseAlternation(flags); // further "|" belong to the no branch
    }
    // `no` stays null when there is no "|".
    auto* node = New<CRegExpConditionalNode>(number, std::move(name), condition, yes, no);
    m_pattern.m_hasConditionals = true;
    if (byName)
        m_pattern.m_namedConditionals.push_back(node);
    return node;
}

const CRegExpNode* CRegExpParser::ParseRecursion()
{
    while (Current().IsLiteral() && rex::IsSpace(Current().ch))
        Advance();
    std::int32_t number = 0;
    std::u16string name;
    const char16_t c = Current().ch;
    if (c == u'<' || c == u'\'') {
        Advance();
        // A reference by name alone gets a negative marker, since 0 would mean the whole pattern.
        number = ReadGroupReference(c == u'<' ? u'>' : u'\'', name).value_or(kPendingName);
    } else {
        number = NumberOrZero(ReadUpToClose()); // 0 is the whole pattern
    }
    auto* node = New<CRegExpRecursionNode>(number, std::move(name));
    m_pattern.m_recursions.push_back(node);
    return node;
}

bool CRegExpParser::StartsSubroutineCall() const
{
    // "(?" followed by optional white space and a digit, read from the pattern text itself.
    const std::u16string_view text = m_tokens.Text();
    // The index just behind "?"; for "(? 12)" the loop skips the blank and finds "1".
    std::size_t pos = std::size_t(Current().position) + std::size_t(Current().length);
    while (pos < text.size() && rex::IsSpace(text[pos]))
        ++pos;
    return pos < text.size() && rex::IsDigit(text[pos]);
}

// "(?1)" builds the same kind of node as "(?R1)" and joins the same list.
const CRegExpNode* CRegExpParser::ParseSubroutineCall()
{
    auto* node = New<CRegExpRecursionNode>(NumberOrZero(ReadUpToClose()), std::u16string());
    m_pattern.m_recursions.push_back(node);
    return node;
}

// The result depends on what ends the letters: ":" or "(" limits the new flags to this group's
// body, while ")" or the end passes them to the caller.
const CRegExpNode* CRegExpParser::ParseModifiers(std::uint32_t& flags)
{
    std::uint32_t changed = flags;
    bool clearing = false;
    for (;;) {
        const CRegExpToken& token = Current();
        // ":" is compared by character alone, because outside a class the tokenizer delivers it as
        // a literal.
        if (token.IsEnd() || token.ch == u':' || token.IsOperator(u')') || token.IsOperator(u'('))
            break;
        std::uint32_t bit = 0;
        switch (token.ch) {
        case u'i':
        case u'I':
            bit = REX_NOCASE;
            break;
        case u'm':
        case u'M':
            bit = REX_MULTILINE;
            break;
        case u's':
        case u'S':
            bit = REX_DOTALL;
            break;
        case u'g':
        case u'G':
            bit = REX_SEARCHSTART;
            break;
        case u'-':
            // Stays on for the remaining letters: "(?i-sm)" sets one flag and clears two.
            clearing = true;
            break;
        default: // other characters are skipped
            break;
        }
        // "-" and skipped characters leave `bit` at 0, which changes nothing in either direction.
        changed = clearing ? changed & ~bit : changed | bit;
        Advance();
    }
    if (Current().ch == u':') {
        Advance();
        return ParseAlternation(changed);
    }
    // The "(" is not consumed, so it opens a nested group at the start of the body.
    if (Current().IsOperator(u'('))
        return ParseAlternation(changed);
    // "(?i)": the flags change for the rest of the enclosing alternation.
    flags = changed;
    return Empty();
}

} // namespace tw
