/*
 * Checks character classes, case folding, code point conversion, trimming and column widths on
 * literal texts. The expectations outside ASCII need the C.UTF-8 locale on the machine, because
 * the fallback rules know only ASCII letters and blanks. Tests that must not depend on the process
 * locale first set it to "C".
 */
#include "platform/codec/CharClass.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tw::text {
namespace char_class_test {

TEST(CharClassTest, ClassesFollowUnicodeWhateverTheProcessLocale)
{
    // In the "C" locale the C library's plain functions would not take "é" for a letter, so a pass
    // shows that the process locale is not used.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(IsLetterOrDigit(U'\u00E9'));
    EXPECT_TRUE(IsLetterOrDigit(U'7'));
    EXPECT_FALSE(IsLetterOrDigit(U'_'));
    EXPECT_TRUE(IsWhiteSpace(U'\t'));
    EXPECT_TRUE(IsWhiteSpace(U'\u3000'));
    EXPECT_FALSE(IsWhiteSpace(U'x'));
    EXPECT_TRUE(IsPrintable(U' '));
    EXPECT_TRUE(IsPrintable(U'\U0001F600'));
    EXPECT_FALSE(IsPrintable(U'\n'));
    EXPECT_EQ(ToLower(U'\u00C9'), U'\u00E9');
    EXPECT_EQ(ToLower(U'\u0391'), U'\u03B1');
}

TEST(CharClassTest, CompareIgnoringCaseByUtf16Units)
{
    EXPECT_TRUE(EqualsNoCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"));
    EXPECT_FALSE(EqualsNoCase("a", "ab"));
    EXPECT_LT(CompareNoCase("apple", "Banana"), 0);
    // The first text is U+FF21, lower-cased to unit 0xFF41, which is above 0xD83D, the first unit
    // of U+1F600. By code point the order would be the reverse.
    EXPECT_GT(CompareNoCase("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"), 0); // U+FF41 after a surrogate pair
    // U+10400 has a lower case of its own, so folding must work on whole code points and not on
    // surrogate halves.
    EXPECT_EQ(ToLowerUtf16("A\xF0\x90\x90\x80"), u"a\U00010428");
}

TEST(CharClassTest, EqualIgnoringAsciiCaseOnly)
{
    EXPECT_TRUE(EqualsNoCaseAscii("Host.Example", "host.EXAMPLE"));
    // The two bytes of "ü" are the same on both sides and only the ASCII letters differ.
    EXPECT_TRUE(EqualsNoCaseAscii("m\xC3\xBCnchen", "M\xC3\xBCNCHEN"));
    EXPECT_FALSE(EqualsNoCaseAscii("m\xC3\xBCnchen", "M\xC3\x9CNCHEN")); // "ü" and "Ü" differ
    EXPECT_FALSE(EqualsNoCaseAscii("host", "hosts"));
}

TEST(CharClassTest, CodePointsAndTrimming)
{
    EXPECT_EQ(ToCodePoints("a\xC3\xA9\xF0\x9F\x98\x80"), U"a\u00E9\U0001F600");
    EXPECT_EQ(ToCodePoints("\xFF"), U"\uFFFD");
    EXPECT_EQ(FromCodePoints(U"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(EncodeUtf8(U'\u20AC'), "\xE2\x82\xAC");
    // The literal is split because a hexadecimal escape takes in all digits that follow, and the
    // "a" would join \x80. The leading blanks are one, one and three bytes long.
    EXPECT_EQ(TrimWhiteSpace(" \t\xE3\x80\x80"
                             "a b\r\n"),
        "a b");
    EXPECT_EQ(TrimWhiteSpace(" \t "), "");
    EXPECT_EQ(TrimWhiteSpace("\xC3\xA9"), "\xC3\xA9");
}

TEST(CharClassTest, ColumnsInAFixedWidthFontWhateverTheProcessLocale)
{
    std::setlocale(LC_ALL, "C");
    struct WidthCase {
        std::u32string_view text;
        std::size_t columns;
    };
    const WidthCase cases[] = {
        { U"Name", 4 },
        { U"Caf\u00E9", 4 }, // precomposed
        { U"Cafe\u0301", 4 }, // combining acute accent
        { U"\u65E5\u672C", 4 }, // wide
        { U"\U0001F600", 2 }, // emoji beyond the basic plane
        { U"\uFF21\u200B", 2 }, // full-width letter, zero-width space
        { U"a\tb", 3 }, // a control character shows as one box
        { U"", 0 },
    };
    // The text is printed on failure, since the loop would not otherwise show which case it was.
    for (const WidthCase& test : cases)
        EXPECT_EQ(ColumnWidth(test.text), test.columns) << FromCodePoints(test.text);
}

} // namespace char_class_test
} // namespace tw::text
