#pragma once
// A compiled regular expression: a tree of nodes plus the tables of its
// capture groups. The syntax is Perl-style, read leniently: every pattern
// text compiles, and malformed constructs take fixed readings (an unclosed
// group runs to the end, a ")" that closes nothing ends the pattern, ...).
// The one exception is a pattern that nests groups deeper than 250 levels:
// it compiles to a pattern that never matches, and GetCompileStatus() says so.
//
// Patterns and subjects are UTF-16; positions are UTF-16 indexes. Case
// folding and the character classes know only ASCII.
//
// A compiled pattern is immutable: any number of threads may search with it
// at once, each with its own CRegExpMatchState.

#include "base/Result.h"
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpResult.h"
#include "console/core/regex/compile/RegExpStartInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

class CRegExpNode;
class CRegExpGroupMarkerNode;
class CRegExpRecursionNode;
class CRegExpRepeatNode;
class CRegExpBackrefNode;
class CRegExpConditionalNode;
class CRegExpMatchState;

class CRegExpPattern {
public:
    // Groups may nest this deep; a deeper pattern never matches.
    static constexpr int kMaxGroupDepth = 250;

    // A pattern without a root: it never matches.
    CRegExpPattern();
    // Compiles `text` up to its NUL; a null text gives a pattern that never matches.
    CRegExpPattern(const char16_t* text, std::uint32_t flags);
    ~CRegExpPattern();
    CRegExpPattern(const CRegExpPattern&) = delete;
    CRegExpPattern& operator=(const CRegExpPattern&) = delete;

    // Replaces what was compiled before. A null `text` gives a pattern that never matches.
    void Compile(const char16_t* text, std::size_t length, std::uint32_t flags);

    // Finds the first start position (from `start`, -1 for the beginning, or the end when right to left)
    // where the pattern matches. `subject` must outlive the call. Without a state a fresh one is used;
    // with one, it holds the search's status and limits afterwards.
    //
    // A forward search skips start positions where the pattern cannot match (see CRegExpStartInfo): an
    // anchored pattern is tried at its anchor only, a pattern that begins with a literal text is tried
    // where that text stands, a position whose character cannot begin a match is passed over, and after
    // a failure at a run of the pattern's leading repeat the rest of the run is.
    CRegExpResult Search(
        std::u16string_view subject, std::int32_t start = -1, CRegExpMatchState* state = nullptr) const;

    // The number of the first named group whose name equals `name` (ASCII letters without case), else -3.
    std::int32_t FindGroupByName(std::u16string_view name) const;

    std::int32_t GetGroupCount() const { return m_groupCount; }
    std::uint32_t GetFlags() const { return m_flags; }
    bool HasRoot() const { return m_root != nullptr; }
    // Ok, or why the pattern was compiled to one that never matches.
    const Status& GetCompileStatus() const { return m_status; }

private:
    friend class CRegExpParser;

    // A capture group's container with its two markers.
    struct Group {
        const CRegExpNode* container;
        CRegExpGroupMarkerNode* opening;
        CRegExpGroupMarkerNode* closing;
    };

    static constexpr std::size_t kCachedNodes = 17;

    void Clear();
    // The predefined node at `index` (0 empty, 1-8 forward classes, 9-16 right-to-left classes).
    const CRegExpNode* GetCachedNode(std::size_t index);
    // Takes ownership of a node the compiler made.
    void Adopt(std::unique_ptr<CRegExpNode> node);
    CRegExpGroupMarkerNode* AdoptMarker(std::unique_ptr<CRegExpGroupMarkerNode> marker);
    CRegExpResult SearchForward(std::u16string_view subject, std::int32_t position, CRegExpMatchState& search) const;
    void NumberNamedGroups();
    void ResolveReferences();
    // Gives a memo slot to each repeat that can keep a failure memo (see CRegExpRepeatNode).
    void NumberMemoRepeats();

    const CRegExpNode* m_root = nullptr;
    std::uint32_t m_flags = 0;
    std::int32_t m_groupCount = 0;
    bool m_hasBackrefs = false;
    bool m_hasConditionals = false;
    std::int32_t m_memoSlots = 0;
    CRegExpStartInfo m_startInfo;
    Status m_status;
    std::vector<std::unique_ptr<CRegExpNode>> m_nodes;
    std::vector<std::unique_ptr<CRegExpGroupMarkerNode>> m_markers;
    std::vector<Group> m_plainGroups; // index n - 1 holds plain group n
    std::vector<Group> m_namedGroups; // in order of appearance
    std::vector<CRegExpRecursionNode*> m_recursions;
    std::vector<CRegExpRepeatNode*> m_repeats;
    std::vector<CRegExpBackrefNode*> m_namedBackrefs;
    std::vector<CRegExpConditionalNode*> m_namedConditionals;
    std::unordered_map<std::u16string, std::int32_t> m_numberByName; // lower-case name, first group's number
    std::array<const CRegExpNode*, kCachedNodes> m_cache {};
};

} // namespace tw
