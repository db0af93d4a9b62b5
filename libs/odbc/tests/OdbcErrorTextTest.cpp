/*
 * Checks the helpers that turn database messages into one line and cut them to a limit without
 * breaking a character.
 */
#include "libs/odbc/src/OdbcErrorText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tw::odbc {
namespace odbc_error_text_test {

TEST(OdbcErrorTextTest, FlattensDatabaseMessages)
{
    // The first two put a blank between lines and drop what trails; the third deletes line feeds
    // without a replacement.
    EXPECT_EQ(FlattenErrorText("first\nsecond\n"), "first second");
    EXPECT_EQ(joinErrorLines("first\nsecond\n  "), "first second");
    EXPECT_EQ(removeLineFeeds("first\nsecond\n"), "firstsecond");
}

TEST(OdbcErrorTextTest, CutsWithoutSplittingCharacters)
{
    EXPECT_EQ(cutUtf8("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(cutUtf8("ab\xC3\xA9", 4), "ab\xC3\xA9");
    // The limit counts UTF-16 units: the emoji takes two, so with the "a" it needs 3.
    EXPECT_EQ(cutToUnits("a\xF0\x9F\x98\x80"
                         "b",
                  2),
        "a");
    EXPECT_EQ(cutToUnits("a\xF0\x9F\x98\x80"
                         "b",
                  3),
        "a\xF0\x9F\x98\x80");
}

TEST(OdbcErrorTextTest, FillsAtMostTheErrorBuffer)
{
    // The extra bytes hold a marker that reveals a write past the error buffer.
    char buffer[kErrorBufferSize + 8];
    std::memset(buffer, 'z', sizeof(buffer));
    std::string text(510, 'a');
    text += "\xC3\xA9tail";
    writeErrorText(buffer, text);
    EXPECT_EQ(std::strlen(buffer), 510u) << "the two-byte character would pass byte 511";
    EXPECT_EQ(buffer[kErrorBufferSize], 'z');
    writeErrorText(nullptr, "ignored");
}

} // namespace odbc_error_text_test
} // namespace tw::odbc
