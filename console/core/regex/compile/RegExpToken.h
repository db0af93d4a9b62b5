#pragma once
// One lexical unit of a pattern. The end of the pattern is the operator
// token with character 0.

#include <cstdint>

namespace tw {

struct CRegExpToken {
    enum Kind : std::int32_t { Literal = 0, Operator = 1 };

    char16_t ch = 0;
    std::int32_t kind = Literal;
    std::int32_t position = 0; // index of its first pattern character
    std::int32_t length = 0; // pattern characters it covers

    bool IsOperator(char16_t c) const { return kind == Operator && ch == c; }
    bool IsLiteral() const { return kind == Literal; }
    bool IsEnd() const { return IsOperator(0); }
};

} // namespace tw
