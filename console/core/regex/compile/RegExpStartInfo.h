#pragma once
// What a compiled forward pattern tells about where its matches can begin,
// so that the search skips start positions where the pattern cannot match.
// Each answer is a guarantee drawn from the node tree, never a guess: a
// skipped start position is one where trying the pattern would fail.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class CRegExpNode;
class CRegExpCharNode;

class CRegExpStartInfo {
public:
    enum class Anchor {
        None,
        SubjectStart, // every match begins at position 0 ("^" without multi-line, "\A" first)
        SearchStart, // every match begins where the search began ("\G" first)
    };

    // No shortcut: every start position is tried.
    CRegExpStartInfo() = default;
    // Reads the tree of a forward pattern; `hasBackrefs` when the pattern has a back-reference.
    CRegExpStartInfo(const CRegExpNode* root, bool hasBackrefs);
    // Only the characters a match of `node` can begin with, for a sub-pattern tried at many positions.
    static CRegExpStartInfo FirstCharsOf(const CRegExpNode* node);

    Anchor GetAnchor() const { return m_anchor; }
    // False when a match may begin with any character (or with none).
    bool HasFirstChars() const { return m_hasFirstChars; }
    // With first characters: whether a match may begin with `c`.
    bool MayStartWith(char16_t c) const
    {
        return c < 128 ? ((m_firstAscii[c >> 6] >> (c & 63)) & 1) != 0 : m_firstWide;
    }
    // Where from `from` on the text every match begins with (exactly, two characters or more) stands
    // first in `subject`, -1 when nowhere; `from` itself when there is no such text.
    std::int32_t FindPrefix(std::u16string_view subject, std::int32_t from) const;

    // A repeat of this node without upper bound begins the pattern, and what follows it does not depend on
    // where the match began: when the pattern fails at a position, it fails everywhere in the run of
    // characters the node takes from there, and at the end of that run.
    const CRegExpCharNode* GetLeadingRun() const { return m_leadingRun; }

private:
    enum class Begin { Consumes, MayBeEmpty, Unknown };
    // Adds what a match of `node` can begin with; whether it consumes a character first.
    Begin Collect(const CRegExpNode* node);
    void FindFirstChars(const CRegExpNode* node);
    void AddFirst(char16_t c);
    // The node that must match first at the start position (through sequences and groups).
    static const CRegExpNode* FirstNode(const CRegExpNode* node);

    Anchor m_anchor = Anchor::None;
    bool m_hasFirstChars = false;
    std::array<std::uint64_t, 2> m_firstAscii {};
    bool m_firstWide = false;
    const CRegExpCharNode* m_leadingRun = nullptr;
    std::u16string m_prefix;
    // How far the prefix may move on when the character under its last one has these low 8 bits.
    std::vector<std::uint8_t> m_prefixShifts;
};

} // namespace tw
