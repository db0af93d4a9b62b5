/*
 * Checks the two ways CPrintableText treats control characters: dropping them or writing them out
 * as visible escapes.
 */
#include "common/text/PrintableText.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace printable_text_test {

TEST(PrintableTextTest, DropsControlCharacters)
{
    CPrintableText text("a\tb\r\n\xC3\xA9 c\x7F");
    EXPECT_EQ(text.KeepPrintableChars(), "ab\xC3\xA9 c");
    // The object still holds the text as given; the cleaned text is a separate result.
    EXPECT_EQ(text.GetText(), "a\tb\r\n\xC3\xA9 c\x7F");
}

TEST(PrintableTextTest, ShowsControlCharactersOnOneLine)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tab stays as it is here, though KeepPrintableChars drops it. U+0085 is two bytes in UTF-8
    // but one character, so it is shown as a single \x85.
    for (const Case& c : {
             Case { "plain \xC3\xA9 text\twith tab", "plain \xC3\xA9 text\twith tab" },
             Case { "bob\r\nUser admin logged on", "bob\\r\\nUser admin logged on" },
             Case { "\x1B[2Jname\x7F", "\\x1B[2Jname\\x7F" },
             Case { "next\xC2\x85line", "next\\x85line" },
         })
        EXPECT_EQ(CPrintableText(c.text).ShowControlChars(), c.shown) << c.text;
}

} // namespace printable_text_test
} // namespace tw::text
