/*
 * Checks the control-character test at the edges of its range, on bytes of UTF-8 sequences and on
 * whole texts.
 */
#include "base/ControlCharacters.h"

#include <gtest/gtest.h>

namespace control_characters_test {

TEST(ControlCharactersTest, BytesBelowBlankAndDeleteOnly)
{
    EXPECT_TRUE(tw::IsControlCharacter('\0'));
    EXPECT_TRUE(tw::IsControlCharacter('\n'));
    EXPECT_TRUE(tw::IsControlCharacter('\x1F'));
    EXPECT_TRUE(tw::IsControlCharacter('\x7F'));
    EXPECT_FALSE(tw::IsControlCharacter(' '));
    EXPECT_FALSE(tw::IsControlCharacter('~'));
    // Where char is signed this byte is negative; the cast to unsigned char keeps it from counting
    // as below 0x20.
    EXPECT_FALSE(tw::IsControlCharacter('\xC3')) << "a byte of a UTF-8 sequence";
    EXPECT_TRUE(tw::HasControlCharacter("line\r\nbreak"));
    EXPECT_FALSE(tw::HasControlCharacter("J\xC3\xB6rg's share"));
    EXPECT_FALSE(tw::HasControlCharacter(""));
}

} // namespace control_characters_test
