/*
 * Checks the malloc'ed copy and the buffer writes, including the cut and the calls that must write
 * nothing.
 */
#include "agentlibs/common/ExportText.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace export_text_test {

using namespace tw::agentlibs;

TEST(ExportTextTest, CopiesAndBufferTextsKeepTheirNul)
{
    char* copy = AllocateText("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    std::free(copy);
    char buffer[4] = "xyz";
    // Four bytes of room: three of "longer" and the NUL.
    WriteBufferText(buffer, sizeof buffer, "longer");
    EXPECT_STREQ(buffer, "lon");
    WriteBufferText(buffer, sizeof buffer, "");
    EXPECT_STREQ(buffer, "");
    // Both calls must return without touching memory.
    WriteBufferText(nullptr, 4, "ignored");
    WriteBufferText(buffer, 0, "ignored");
}

} // namespace export_text_test
