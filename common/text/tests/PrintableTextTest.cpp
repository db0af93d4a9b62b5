#include "common/text/PrintableText.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace printable_text_test {

TEST(PrintableTextTest, DropsControlCharacters)
{
    CPrintableText text("a\tb\r\n\xC3\xA9 c\x7F");
    EXPECT_EQ(text.KeepPrintableChars(), "ab\xC3\xA9 c");
    EXPECT_EQ(text.GetText(), "a\tb\r\n\xC3\xA9 c\x7F");
}

} // namespace printable_text_test
} // namespace tw::text
