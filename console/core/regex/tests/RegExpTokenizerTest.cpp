/*
 * Checks how pattern text is split into tokens: which characters come out as operators, which as
 * literals, and which stretch of the pattern each token covers. A helper runs the tokenizer to its
 * end and collects plain records, so each test compares one whole list. The same character can
 * change its kind with its surroundings, and skipped text shows up only as a gap between
 * positions.
 */
#include "console/core/regex/compile/RegExpTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace reg_exp_tokenizer_test {

struct Lexeme {
    char16_t ch;
    bool op;
    int position;
    int length;
    bool operator==(const Lexeme&) const = default;
};

// Lets a failed comparison print readable tokens; the character goes out as its numeric code,
// since streams don't print char16_t as text.
std::ostream& operator<<(std::ostream& out, const Lexeme& l)
{
    return out << '{' << int(l.ch) << (l.op ? " op " : " lit ") << l.position << '+' << l.length << '}';
}

// All tokens of `pattern` up to, not including, the end token.
std::vector<Lexeme> Tokens(std::u16string_view pattern, bool extended = false)
{
    CRegExpTokenizer tokens(pattern, extended);
    // The first token of the pattern reaches Current() only with the third call.
    for (int i = 0; i < 3; ++i)
        tokens.NextToken();
    std::vector<Lexeme> out;
    while (!tokens.Current().IsEnd()) {
        const CRegExpToken& t = tokens.Current();
        out.push_back({ t.ch, t.kind == CRegExpToken::Operator, t.position, t.length });
        tokens.NextToken();
    }
    return out;
}

TEST(RegExpTokenizer, EscapesCoverTheirCharacters)
{
    // "\x" without hex digits falls back to a literal "x" that covers both characters, and "Z"
    // stays a token of its own.
    EXPECT_EQ(Tokens(u"\\x41\\xZ"),
        (std::vector<Lexeme> { { u'A', false, 0, 4 }, { u'x', false, 4, 2 }, { u'Z', false, 6, 1 } }));
    EXPECT_EQ(Tokens(u"\\x{263A}b"), (std::vector<Lexeme> { { 0x263A, false, 0, 8 }, { u'b', false, 8, 1 } }));
    EXPECT_EQ(Tokens(u"\\u00e9\\u"), (std::vector<Lexeme> { { 0xE9, false, 0, 6 }, { u'u', false, 6, 2 } }));
    // Before a digit the backslash is an operator alone, and the digits follow one by one as
    // literals.
    EXPECT_EQ(
        Tokens(u"\\12"), (std::vector<Lexeme> { { u'\\', true, 0, 1 }, { u'1', false, 1, 1 }, { u'2', false, 2, 1 } }));
    EXPECT_EQ(Tokens(u"\\d\\b\\q"),
        (std::vector<Lexeme> { { u'd', true, 0, 2 }, { u'b', true, 2, 2 }, { u'q', false, 4, 2 } }));
}

TEST(RegExpTokenizer, ClassContextChangesOperators)
{
    // Inside the brackets "*" is a literal and "\b" is the character with code 8; after "]" the
    // "*" is an operator again.
    EXPECT_EQ(Tokens(u"[^*-\\b]*"),
        (std::vector<Lexeme> { { u'[', true, 0, 1 }, { u'^', true, 1, 1 }, { u'*', false, 2, 1 }, { u'-', true, 3, 1 },
            { 8, false, 4, 2 }, { u']', true, 6, 1 }, { u'*', true, 7, 1 } }));
    // The ":" after the inner "[" is an operator, the closing one a literal.
    EXPECT_EQ(Tokens(u"[[:^a:]]"),
        (std::vector<Lexeme> { { u'[', true, 0, 1 }, { u'[', true, 1, 1 }, { u':', true, 2, 1 }, { u'^', true, 3, 1 },
            { u'a', false, 4, 1 }, { u':', false, 5, 1 }, { u']', true, 6, 1 }, { u']', true, 7, 1 } }));
    EXPECT_EQ(Tokens(u"a^-]"),
        (std::vector<Lexeme> {
            { u'a', false, 0, 1 }, { u'^', true, 1, 1 }, { u'-', false, 2, 1 }, { u']', false, 3, 1 } }));
}

TEST(RegExpTokenizer, QuotesCommentsAndSpaceProduceNoTokens)
{
    EXPECT_EQ(Tokens(u"\\Qa(\\E)"),
        (std::vector<Lexeme> { { u'a', false, 2, 1 }, { u'(', false, 3, 1 }, { u')', true, 6, 1 } }));
    // "\U" upper-cases up to "\E", so "a" arrives as "A" while its position still points at the
    // source character.
    EXPECT_EQ(Tokens(u"\\Ua\\Eb"), (std::vector<Lexeme> { { u'A', false, 2, 1 }, { u'b', false, 5, 1 } }));
    EXPECT_EQ(Tokens(u"(?#x)a"), (std::vector<Lexeme> { { u'a', false, 5, 1 } }));
    // In extended mode the space and the comment through its line feed, positions 1 to 4, vanish.
    EXPECT_EQ(Tokens(u"a #c\nb", true), (std::vector<Lexeme> { { u'a', false, 0, 1 }, { u'b', false, 5, 1 } }));
    EXPECT_EQ(Tokens(u"a #", false),
        (std::vector<Lexeme> { { u'a', false, 0, 1 }, { u' ', false, 1, 1 }, { u'#', false, 2, 1 } }));
}

} // namespace reg_exp_tokenizer_test
} // namespace tw
