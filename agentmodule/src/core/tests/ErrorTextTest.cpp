/*
 * Checks how an error code becomes a line of text: the context if there is one, then the system's
 * message and the code in parentheses, or "unknown error" and the code when no message is found.
 */
#include "agentmodule/src/core/ErrorText.h"

#include "platform/winerror/MessageTable.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace error_text_test {

struct ErrorCase {
    std::uint32_t code;
    const char* context;
    const char* text;
    bool known;
};

class ErrorTextTest : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ErrorTextTest, FramesTheSystemsText)
{
    const ErrorCase& c = GetParam();
    const ErrorText result = FormatErrorText(c.code, c.context);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.known, c.known);
}

INSTANTIATE_TEST_SUITE_P(Codes, ErrorTextTest,
    ::testing::Values(ErrorCase { 5, "NetShareDel()", "NetShareDel(): Access is denied.  (5)", true },
        ErrorCase { 5, "", "Access is denied.  (5)", true },
        ErrorCase { 2221, "NetUserGetInfo()", "NetUserGetInfo(): The user name could not be found.  (2221)", true },
        ErrorCase { 2202, "", "The specified username is invalid.  (2202)", true },
        ErrorCase { 305419896, "RegOpenKeyEx()", "RegOpenKeyEx(): unknown error 305419896", false },
        ErrorCase { 2999, "", "unknown error 2999", false }));

TEST(ErrorTextTest, OnlyPairsOfLineEndsBecomeOneBlank)
{
    // Each \r\n or \n\r turns into one blank while a lone \r or \n stays. The pair that ends the
    // message gives one of the two blanks before "(7)".
    const winerror::MessageTable module { { 7, "one\r\ntwo\n\rthree\rfour\nfive\r\n" } };
    EXPECT_EQ(FormatErrorTextFrom(7, &module, "X()").text, "X(): one two three\rfour\nfive  (7)");
    EXPECT_EQ(FormatErrorTextFrom(5, &module, "").text, "Access is denied.  (5)") << "the system's table as well";
}

TEST(ErrorTextTest, ALongTextIsCutOnACharacterBoundary)
{
    // The context alone is 1024 bytes. The result keeps 1022 of them and ends after the first
    // two-byte character, since a half of the second would be broken UTF-8.
    std::string context(1020, 'x');
    context += "\xC3\xA9\xC3\xA9";
    const ErrorText result = FormatErrorText(5, context);
    std::string expected(1020, 'x');
    expected += "\xC3\xA9";
    EXPECT_EQ(result.text, expected);
}

} // namespace error_text_test
} // namespace tw::quenra
