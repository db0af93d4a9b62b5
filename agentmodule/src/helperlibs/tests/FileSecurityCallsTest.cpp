/*
 * Asks the file security library for a user's rights on a file and for the validity of account
 * names, with the library present and hidden. The mask comes back as text, so the tests can tell a
 * mask of zero from no mask at all.
 */
#include "agentmodule/src/helperlibs/FileSecurityCalls.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "testing/TempFolder.h"

namespace file_security_calls_test {

using namespace tw::quenra;
using FileSecurityCallsTest = helperlibs::testing::HelperLibrariesTest;

TEST_F(FileSecurityCallsTest, MaskAsHexadecimalWhateverTheResult)
{
    const tw::testsupport::TempFolder folder("tw-rights");
    folder.write("file", "data");
    // Mode 0604 lets the owner read and write, the group do nothing and others only read, so an
    // account outside owner and group gets read rights alone.
    ASSERT_EQ(chmod(folder.file("file").c_str(), 0604), 0);
    const auto granted
        = helperlibs::FileSecurityGetRightsForUser(m_libraries.fileSecurity(), folder.file("file"), "nobody");
    EXPECT_TRUE(granted.result) << granted.error;
    EXPECT_EQ(granted.mask, "00120089");
    EXPECT_EQ(granted.rights.rfind("READ_CONTROL,", 0), 0u);
    const auto missing
        = helperlibs::FileSecurityGetRightsForUser(m_libraries.fileSecurity(), folder.file("missing"), "nobody");
    EXPECT_FALSE(missing.result);
    // A failed query still gives eight digits; only without the library, as in the next test, is
    // the mask empty.
    EXPECT_EQ(missing.mask, "00000000");
    EXPECT_EQ(missing.rights, "");
    EXPECT_EQ(missing.error, "The system cannot find the file specified.");
    EXPECT_TRUE(helperlibs::FileSecurityCheckValidAccountName(m_libraries.fileSecurity(), "nobody").result);
    EXPECT_FALSE(helperlibs::FileSecurityCheckValidAccountName(m_libraries.fileSecurity(), "no-such-account").result);
}

TEST_F(FileSecurityCallsTest, WithoutTheLibraryTheLoaderText)
{
    HideLibraries();
    const auto check = helperlibs::FileSecurityCheckValidAccountName(m_libraries.fileSecurity(), "nobody");
    EXPECT_FALSE(check.result);
    EXPECT_EQ(check.error, "Cannot load library QUENRA_FileSecurity.dll");
    EXPECT_EQ(helperlibs::FileSecurityGetRightsForUser(m_libraries.fileSecurity(), "/", "nobody").mask, "");
}

} // namespace file_security_calls_test
