#pragma once
// The nodes that match exactly one character (the one at the position, or
// the one before it right to left) and keep no choices: classes, POSIX
// classes and single literal characters. Membership of ASCII characters is
// a table filled while the node is built; the rest asks the node.
//
// Repeats of such a node run as a counted loop, and the search driver reads
// the table to skip start positions that cannot begin a match.

#include "console/core/regex/nodes/RegExpNode.h"

#include <array>
#include <cstdint>

namespace tw {

class CRegExpCharNode : public CRegExpNode {
public:
    // Whether the node takes `c`, negation included.
    bool Accepts(char16_t c) const { return (c < 128 ? IsAsciiMember(c) : IsWideMember(c)) == m_positive; }
    // False only when no character from 128 up is taken.
    bool MayTakeWide() const { return !m_positive || HasWideMembers(); }
    bool IsRightToLeft() const { return m_rightToLeft; }

    // Match and Backtrack without the call around them, for callers that count the step themselves.
    bool TakeOne(CRegExpMatchState& state) const
    {
        const std::int32_t position = state.Position();
        if (m_rightToLeft ? position <= 0 : position >= state.Length())
            return false;
        if (!Accepts(state.At(m_rightToLeft ? position - 1 : position)))
            return false;
        state.Move(m_rightToLeft ? -1 : 1);
        return true;
    }
    void GiveBackOne(CRegExpMatchState& state) const { state.Move(m_rightToLeft ? 1 : -1); }

    // How many characters from the position on (right to left: before it), at most `most`, the node takes in a row.
    std::int32_t CountRun(const CRegExpMatchState& state, std::int32_t most) const;

protected:
    CRegExpCharNode(bool rightToLeft, bool positive);

    // Members from `low` to `high` below 128, before negation.
    void AddAsciiMembers(char16_t low, char16_t high);
    void AddAsciiMembers(const CRegExpCharNode& other);

private:
    bool DoMatch(CRegExpMatchState& state) const final { return TakeOne(state); }
    bool DoBacktrack(CRegExpMatchState& state) const final
    {
        GiveBackOne(state);
        return false;
    }

    bool IsAsciiMember(char16_t c) const { return ((m_ascii[c >> 6] >> (c & 63)) & 1) != 0; }
    // Membership of a character from 128 up, before negation.
    virtual bool IsWideMember(char16_t c) const = 0;
    virtual bool HasWideMembers() const = 0;

    std::array<std::uint64_t, 2> m_ascii {};
    bool m_rightToLeft;
    bool m_positive;
};

} // namespace tw
