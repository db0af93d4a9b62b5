/*
 * Builds a pattern's node tree by recursive descent: ParsePattern() fills the token window,
 * alternation calls sequence, sequence calls quantified atom, and that picks the kind of atom from
 * the current operator. A parsing method starts with Current() at the first token of its construct
 * and leaves it at the first token it did not use. The pattern owns the nodes and the tree links
 * them by raw pointer, so a node left out of the tree still lives as long as the pattern. Repeats
 * and backreferences by name are also listed in the pattern for the work that follows parsing.
 */
#include "console/core/regex/compile/RegExpParser.h"

#include "console/core/regex/RegExpChars.h"
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/compile/RegExpNumberText.h"
#include "console/core/regex/nodes/RegExpAlternationNode.h"
#include "console/core/regex/nodes/RegExpAssertionNode.h"
#include "console/core/regex/nodes/RegExpBackrefNode.h"
#include "console/core/regex/nodes/RegExpClassNode.h"
#include "console/core/regex/nodes/RegExpLiteralNode.h"
#include "console/core/regex/nodes/RegExpRepeatNode.h"
#include "console/core/regex/nodes/RegExpSearchStartNode.h"
#include "console/core/regex/nodes/RegExpSequenceNode.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace tw {

namespace {

// Stands for "no upper limit". Being the largest value, it leaves maximum - minimum in range for
// any count that can be read.
constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max();

bool IsQuantifier(const CRegExpToken& token)
{
    // The kind is tested as well because a literal token may carry the same character.
    return token.kind == CRegExpToken::Operator
        && (token.ch == u'{' || token.ch == u'?' || token.ch == u'*' || token.ch == u'+');
}

} // namespace

CRegExpParser::CRegExpParser(CRegExpPattern& pattern, std::u16string_view text, std::uint32_t flags)
    : m_pattern(pattern)
    , m_tokens(text, (flags & REX_EXTENDED) != 0)
    , m_flags(flags)
{
}

const CRegExpNode* CRegExpParser::ParsePattern()
{
    // Three steps fill Current(), Next() and AfterNext(); parsing before that would look at tokens
    // not yet read.
    for (int i = 0; i < 3; ++i)
        Advance();
    // Parsing ends at the end or at a ")" that closes nothing; the rest is ignored.
    const CRegExpNode* root = ParseAlternation(m_flags);
    return m_tooDeep ? nullptr : root;
}

// `flags` is a copy, so modifiers met inside end with this alternation and do not reach the
// caller.
const CRegExpNode* CRegExpParser::ParseAlternation(std::uint32_t flags)
{
    if (Current().IsEnd())
        return Empty();
    // One flags value for all alternatives: a modifier in one stays in force for the later ones.
    std::vector<const CRegExpNode*> alternatives { ParseSequence(flags) };
    while (Current().IsOperator(u'|')) {
        Advance();
        alternatives.push_back(ParseSequence(flags));
    }
    if (alternatives.size() == 1)
        return alternatives.front();
    return New<CRegExpAlternationNode>(std::move(alternatives));
}

// The loop ends because an atom that starts at a token other than the three tested here takes at
// least that token. Leaving "|" and ")" unread lets the callers decide what they close.
const CRegExpNode* CRegExpParser::ParseSequence(std::uint32_t& flags)
{
    std::vector<const CRegExpNode*> items;
    while (!Current().IsEnd() && !Current().IsOperator(u'|') && !Current().IsOperator(u')'))
        items.push_back(ParseQuantified(flags));
    if (items.empty())
        return Empty();
    if (items.size() == 1)
        return items.front();
    return New<CRegExpSequenceNode>(std::move(items), (flags & REX_RIGHTTOLEFT) != 0);
}

// Takes one quantifier with its optional suffix: "a{2,5}?" becomes a lazy repeat with minimum 2
// and 3 optional rounds. A further quantifier is not applied to the repeat; in "a**" the second
// "*" begins the next atom and is read as a literal.
const CRegExpNode* CRegExpParser::ParseQuantified(std::uint32_t& flags)
{
    const CRegExpNode* atom = ParseAtom(flags);
    if (!IsQuantifier(Current()))
        return atom;
    std::int32_t minimum = 0;
    std::int32_t maximum = kUnbounded;
    switch (Current().ch) {
    case u'+':
        minimum = 1;
        Advance();
        break;
    case u'?':
        maximum = 1;
        Advance();
        break;
    case u'{':
        ReadCount(minimum, maximum);
        break;
    default: // "*"
        Advance();
        break;
    }
    // Reached by "{0}" and by a count that does not begin with a number. The atom has been parsed
    // already, so any groups in it still count, but it is not linked into the tree.
    if (maximum == 0)
        return Empty();
    auto behaviour = CRegExpRepeatNode::Behaviour::Greedy;
    // With equal bounds there is no choice between more and fewer rounds, so a "?" or "+" suffix
    // is consumed without effect.
    if (minimum == maximum) {
        if (Current().IsOperator(u'?') || Current().IsOperator(u'+'))
            Advance();
        behaviour = CRegExpRepeatNode::Behaviour::Exact;
    } else if (Current().IsOperator(u'?')) {
        Advance();
        behaviour = CRegExpRepeatNode::Behaviour::Lazy;
    } else if (Current().IsOperator(u'+')) {
        Advance();
        behaviour = CRegExpRepeatNode::Behaviour::Possessive;
    }
    auto* repeat = New<CRegExpRepeatNode>(atom, minimum, maximum - minimum, behaviour);
    m_pattern.m_repeats.push_back(repeat);
    return repeat;
}

// Readings: "{3}" gives 3 and 3, "{3,}" gives 3 and no limit, "{2,5}" gives 2 and 5, "{5,2}" gives
// 5 and 5 because the maximum is raised to the minimum, and "{,5}" drops the atom.
void CRegExpParser::ReadCount(std::int32_t& minimum, std::int32_t& maximum)
{
    Advance(); // "{"
    std::u16string text;
    bool textEnded = false;
    while (!Current().IsEnd() && !Current().IsOperator(u'}')) {
        // The count is 8-bit text: a character 0 or one above 255 ends it.
        const char16_t c = Current().ch;
        // Once the text has ended, the tokens are still consumed up to the "}", so that they do
        // not turn into literals after the atom.
        textEnded = textEnded || c == 0 || c > 255;
        if (!textEnded)
            text += c;
        Advance();
    }
    if (Current().IsOperator(u'}'))
        Advance();

    std::size_t pos = 0;
    const std::optional<std::int32_t> first = rex::ReadNumber(text, pos);
    if (!first) {
        minimum = maximum = 0; // the atom is dropped
        return;
    }
    minimum = maximum = *first;
    if (pos < text.size() && text[pos] == u',') {
        ++pos;
        const std::optional<std::int32_t> second = rex::ReadNumber(text, pos);
        maximum = second ? std::max(*second, minimum) : kUnbounded;
    }
}

// Only groups receive `flags` by reference, since a modifier among them may change the flags for
// what follows. Operators without a case here, such as a stray "}" or "*", share the path of
// literals.
const CRegExpNode* CRegExpParser::ParseAtom(std::uint32_t& flags)
{
    const CRegExpToken& token = Current();
    if (token.kind == CRegExpToken::Operator) {
        switch (token.ch) {
        case u'(':
            return ParseGroup(flags);
        case u'[':
        case u'.':
        case u'd':
        case u'D':
        case u's':
        case u'S':
        case u'w':
        case u'W':
            return ParseClass(flags);
        case u'^':
        case u'$':
        case u'A':
        case u'Z':
        case u'z':
        case u'b':
        case u'B':
        case u'G':
            return ParseAssertion(flags);
        case u'\\':
        case u'k':
        case u'g':
            return ParseBackref(flags);
        default:
            break;
        }
    }
    return ParseLiteralRun(flags);
}

// Collects characters until an operator or a quantified character: "abc*" gives the run "ab", and
// the next call returns "c" alone for the "*".
const CRegExpNode* CRegExpParser::ParseLiteralRun(std::uint32_t flags)
{
    std::u16string run;
    for (;;) {
        const CRegExpToken& token = Current();
        // Another operator (such as "*" or "}") is a literal only where it would begin the run.
        const bool literal = token.IsLiteral()
            || (run.empty() && !token.IsEnd() && !token.IsOperator(u')') && !token.IsOperator(u'|'));
        if (!literal)
            break;
        if (IsQuantifier(Next())) {
            // The quantifier takes the last character alone.
            if (run.empty()) {
                run += token.ch;
                Advance();
            }
            break;
        }
        run += token.ch;
        Advance();
    }
    if (run.empty())
        return Empty();
    if (run.size() == 1) {
        // One character is a class of it (and its other case), so that repeats of it run as counted loops.
        auto* single = New<CRegExpClassNode>((flags & REX_RIGHTTOLEFT) != 0, true);
        single->AddSingle(run[0]);
        // Under no-case "a" also gets "A"; a character without another case maps to itself and is
        // not added twice.
        const char16_t other = rex::IsUpper(run[0]) ? rex::ToLower(run[0]) : rex::ToUpper(run[0]);
        if ((flags & REX_NOCASE) != 0 && other != run[0])
            single->AddSingle(other);
        return single;
    }
    return New<CRegExpLiteralNode>(std::move(run), (flags & REX_RIGHTTOLEFT) != 0, (flags & REX_NOCASE) != 0);
}

const CRegExpNode* CRegExpParser::ParseAssertion(std::uint32_t flags)
{
    using Kind = CRegExpAssertionNode::Kind;
    // Copied before Advance(), which moves another token into Current().
    const char16_t c = Current().ch;
    Advance();
    // Outside multi-line mode "^" builds the same node as "\A", and "$" the same as "\z". "\b" and
    // "\B" differ only in the second argument.
    const bool multiLine = (flags & REX_MULTILINE) != 0;
    switch (c) {
    case u'^':
        return New<CRegExpAssertionNode>(multiLine ? Kind::LineStart : Kind::SubjectStart, true);
    case u'$':
        return New<CRegExpAssertionNode>(multiLine ? Kind::LineEnd : Kind::SubjectEnd, true);
    case u'A':
        return New<CRegExpAssertionNode>(Kind::SubjectStart, true);
    case u'z':
        return New<CRegExpAssertionNode>(Kind::SubjectEnd, true);
    case u'Z':
        return New<CRegExpAssertionNode>(Kind::SubjectEndOrBreak, true);
    case u'b':
        return New<CRegExpAssertionNode>(Kind::WordBoundary, true);
    case u'B':
        return New<CRegExpAssertionNode>(Kind::WordBoundary, false);
    default: // "\G"
        if (flags & REX_SEARCHSTART)
            return New<CRegExpSearchStartNode>();
        // Without the flag "\G" places no condition on the position.
        return Empty();
    }
}

const CRegExpNode* CRegExpParser::ParseBackref(std::uint32_t flags)
{
    Advance(); // the backslash, "k" or "g"
    std::int32_t number = 0;
    std::u16string name;
    const char16_t c = Current().ch;
    if (c == u'<' || c == u'\'') {
        Advance();
        // A number read from text has no sign, so -1 cannot clash with one and marks a reference
        // by name.
        number = ReadGroupReference(c == u'<' ? u'>' : u'\'', name).value_or(-1);
    } else {
        // Up to 3 digits; none refers to group 0, the text matched so far.
        for (int digits = 0; digits < 3 && Current().IsLiteral() && rex::IsDigit(Current().ch); ++digits) {
            number = number * 10 + (Current().ch - u'0');
            Advance();
        }
    }
    m_pattern.m_hasBackrefs = true;
    // Decided from the number, because the name is moved into the node below.
    const bool byName = number < 0;
    auto* node
        = New<CRegExpBackrefNode>(number, (flags & REX_RIGHTTOLEFT) != 0, (flags & REX_NOCASE) != 0, std::move(name));
    // Such a reference has to wait for numbering, as the group it names may stand later in the
    // pattern.
    if (byName)
        m_pattern.m_namedBackrefs.push_back(node);
    return node;
}

// The delimiter ends the name whatever its token kind. Without one, the name takes the rest of the
// pattern.
std::u16string CRegExpParser::ReadName(char16_t delimiter)
{
    std::u16string name;
    while (!Current().IsEnd() && Current().ch != delimiter) {
        name += Current().ch;
        Advance();
    }
    if (!Current().IsEnd())
        Advance();
    return name;
}

// "12" comes back as 12 with `name` cleared, while "1a" is not a whole number and stays in `name`.
std::optional<std::int32_t> CRegExpParser::ReadGroupReference(char16_t delimiter, std::u16string& name)
{
    name = ReadName(delimiter);
    const std::optional<std::int32_t> number = rex::WholeNumber(name);
    if (number)
        name.clear();
    return number;
}

// Unlike in ReadName(), only a ")" operator stops the reading; a literal ")" becomes part of the
// text.
std::u16string CRegExpParser::ReadUpToClose()
{
    std::u16string text;
    while (!Current().IsEnd() && !Current().IsOperator(u')')) {
        text += Current().ch;
        Advance();
    }
    return text;
}

// Lives here because the header only forward-declares the pattern, so the New() template cannot
// call it directly.
void CRegExpParser::Adopt(std::unique_ptr<CRegExpNode> node)
{
    m_pattern.Adopt(std::move(node));
}

// The shared predefined node, so empty constructs need no node of their own.
const CRegExpNode* CRegExpParser::Empty()
{
    return m_pattern.GetCachedNode(0);
}

} // namespace tw
