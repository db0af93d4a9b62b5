/*
 * Checks that known codes give one line without its line break and that a code without a text
 * gives its number.
 */
#include "agentlibs/common/SystemErrorText.h"

#include <gtest/gtest.h>

namespace system_error_text_test {

using tw::agentlibs::SystemErrorText;

TEST(SystemErrorTextTest, FirstLineOfTheSystemsTextOrTheCode)
{
    EXPECT_EQ(SystemErrorText(0), "The operation completed successfully.");
    EXPECT_EQ(SystemErrorText(2), "The system cannot find the file specified.");
    EXPECT_EQ(SystemErrorText(1332), "No mapping between account names and security IDs was done.");
    // The number is unsigned decimal: 0xC0000023 is 3221225507, with no minus sign.
    EXPECT_EQ(SystemErrorText(0xC0000023u), "Error 3221225507");
    EXPECT_FALSE(tw::agentlibs::SystemMessageLine(0xC0000023u).has_value());
}

} // namespace system_error_text_test
