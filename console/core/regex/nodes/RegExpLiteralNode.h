#pragma once
// A run of literal characters, compared exactly or, with no-case, after
// converting ASCII letters to upper case. Right to left it compares the
// characters that end at the position and moves left.

#include "console/core/regex/nodes/RegExpNode.h"

#include <string>

namespace tw {

class CRegExpLiteralNode final : public CRegExpNode {
public:
    CRegExpLiteralNode(std::u16string text, bool rightToLeft, bool noCase);

    const std::u16string& GetText() const { return m_text; }
    bool IsRightToLeft() const { return m_rightToLeft; }
    bool IsNoCase() const { return m_noCase; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    std::u16string m_text;
    bool m_rightToLeft;
    bool m_noCase;
};

} // namespace tw
