/*
 * Counts through the defragmentation library for a present file, a missing file and a hidden
 * library, and checks the number and the text of each answer. The fixture points the loader at the
 * libraries, and the last test takes them away before its first call.
 */
#include "agentmodule/src/helperlibs/DefragCalls.h"

#include <gtest/gtest.h>
#include <string>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "testing/TempFolder.h"

namespace defrag_calls_test {

using namespace tw::quenra;
using DefragCallsTest = helperlibs::testing::HelperLibrariesTest;

TEST_F(DefragCallsTest, CountsThroughTheLibraryLoadedAtEveryCall)
{
    const tw::testsupport::TempFolder folder("tw-defrag");
    folder.write("file", std::string(10000, 'x'));
    for (int call = 0; call < 2; ++call) {
        const auto counted = helperlibs::DefragCount(m_libraries, folder.file("file"));
        // 1 where the file system keeps extent maps; -1 where it refuses them.
        EXPECT_TRUE(counted.result == 1 || counted.result == -1) << counted.result;
        // The text is filled for 1 as well as for -1, so only the number tells success from
        // failure.
        EXPECT_FALSE(counted.error.empty());
    }
    const auto missing = helperlibs::DefragCount(m_libraries, folder.file("missing"));
    EXPECT_EQ(missing.result, -1);
    EXPECT_EQ(missing.error, "The system cannot find the file specified.");
}

TEST_F(DefragCallsTest, WithoutTheLibraryTheLoadingFailureIsTheText)
{
    HideLibraries();
    const auto counted = helperlibs::DefragCount(m_libraries, "/etc/hostname");
    EXPECT_EQ(counted.result, -1);
    // A find that must end at position 0 is a prefix test; the reason after it is left open.
    EXPECT_EQ(counted.error.rfind("Loading QUENRA_Defrag.dll: ", 0), 0u) << counted.error;
    EXPECT_EQ(m_libraries.defragEntry(), nullptr);
}

} // namespace defrag_calls_test
