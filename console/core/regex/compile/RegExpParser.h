#pragma once
// Reads a pattern's tokens into the nodes of a CRegExpPattern: recursive
// descent over alternation, sequence, quantified atom and atom. The flags
// in force travel down by reference, so an inline modifier such as "(?i)"
// changes the flags of the rest of its enclosing alternation. Names and
// numbers of groups are resolved afterwards by the pattern.

#include "console/core/regex/compile/RegExpTokenizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tw {

class CRegExpNode;
class CRegExpCharNode;
class CRegExpPattern;
class CRegExpGroupNode;

class CRegExpParser {
public:
    // The pattern must have been cleared; `text` must outlive the parser.
    CRegExpParser(CRegExpPattern& pattern, std::u16string_view text, std::uint32_t flags);

    // The root node. Returns null when groups nest deeper than the pattern allows.
    const CRegExpNode* ParsePattern();
    // Plain capture groups begun so far.
    std::int32_t PlainGroupCount() const { return m_plainGroups; }

private:
    const CRegExpNode* ParseAlternation(std::uint32_t flags);
    const CRegExpNode* ParseSequence(std::uint32_t& flags);
    const CRegExpNode* ParseQuantified(std::uint32_t& flags);
    // Reads "{...}" up to and including its "}"; a count that does not begin with a number gives 0 and 0.
    void ReadCount(std::int32_t& minimum, std::int32_t& maximum);
    const CRegExpNode* ParseAtom(std::uint32_t& flags);
    const CRegExpNode* ParseLiteralRun(std::uint32_t flags);
    const CRegExpNode* ParseAssertion(std::uint32_t flags);
    const CRegExpNode* ParseBackref(std::uint32_t flags);

    // Classes (RegExpParserClass.cpp).
    const CRegExpNode* ParseClass(std::uint32_t flags);
    const CRegExpCharNode* ParsePosixClass(std::uint32_t flags);
    const CRegExpNode* ParseBracketClass(std::uint32_t flags);
    const CRegExpCharNode* PredefinedClass(char16_t escape, std::uint32_t flags);

    // Groups (RegExpParserGroup.cpp).
    const CRegExpNode* ParseGroup(std::uint32_t& flags);
    const CRegExpNode* ParseGroupKind(std::uint32_t& flags);
    const CRegExpNode* ParseCaptureGroup(std::uint32_t flags);
    const CRegExpNode* ParseNamedGroup(std::uint32_t flags, char16_t delimiter);
    const CRegExpNode* ParseConditional(std::uint32_t flags);
    const CRegExpNode* ParseRecursion();
    const CRegExpNode* ParseSubroutineCall();
    const CRegExpNode* ParseModifiers(std::uint32_t& flags);
    // The container of a capture group; its markers are numbered `number` (-1 until numbering).
    CRegExpGroupNode* MakeContainer(const CRegExpNode* body, std::int32_t number, std::u16string name, bool named);
    bool StartsSubroutineCall() const;

    // A name up to `delimiter` or the end; the delimiter is skipped.
    std::u16string ReadName(char16_t delimiter);
    // A group reference read as ReadName reads it: a whole number comes back
    // as the group's number with `name` left empty, anything else as nothing
    // with `name` holding it.
    std::optional<std::int32_t> ReadGroupReference(char16_t delimiter, std::u16string& name);
    // The characters of the tokens up to a ")" operator or the end, which is not skipped.
    std::u16string ReadUpToClose();

    const CRegExpToken& Current() const { return m_tokens.Current(); }
    const CRegExpToken& Next() const { return m_tokens.Next(); }
    const CRegExpToken& AfterNext() const { return m_tokens.AfterNext(); }
    void Advance() { m_tokens.NextToken(); }

    template <class T, class... Args> T* New(Args&&... args)
    {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = node.get();
        Adopt(std::move(node));
        return raw;
    }
    void Adopt(std::unique_ptr<CRegExpNode> node);
    const CRegExpNode* Empty();

    CRegExpPattern& m_pattern;
    CRegExpTokenizer m_tokens;
    std::uint32_t m_flags;
    std::int32_t m_plainGroups = 0;
    int m_groupDepth = 0;
    bool m_tooDeep = false;
};

} // namespace tw
