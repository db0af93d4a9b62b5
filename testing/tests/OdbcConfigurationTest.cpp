/*
 * Checks that an OdbcConfiguration redirects ODBCSYSINI and ODBCINI while it lives, and that both
 * are as before once it ends.
 */
#include "testing/OdbcConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::testsupport {
namespace odbc_configuration_test {

TEST(OdbcConfigurationTest, PointsTheDriverManagerAtPrivateFilesAndRestoresIt)
{
    // Kept as optionals, so that a variable unset before must be unset again and not merely empty.
    const auto systemFolder = environmentValue("ODBCSYSINI");
    const auto userFile = environmentValue("ODBCINI");
    {
        const OdbcConfiguration configuration("[Driver]\nDriver=/lib/driver.so\n");
        EXPECT_EQ(environmentValue("ODBCSYSINI"), configuration.folder().path().string());
        EXPECT_EQ(environmentValue("ODBCINI"), configuration.userDataSources());
        // HOME is read inside the block, so the expected path follows the value in force while the
        // configuration lives.
        EXPECT_EQ(configuration.userDataSources(), environmentValue("HOME").value_or("") + "/.odbc.ini");
        EXPECT_EQ(configuration.folder().read("odbcinst.ini"), "[Driver]\nDriver=/lib/driver.so\n");
        EXPECT_EQ(configuration.systemDataSources(), configuration.folder().file("odbc.ini"));
        EXPECT_EQ(configuration.folder().read("odbc.ini"), "");
    }
    EXPECT_EQ(environmentValue("ODBCSYSINI"), systemFolder);
    EXPECT_EQ(environmentValue("ODBCINI"), userFile);
}

} // namespace odbc_configuration_test
} // namespace tw::testsupport
