#include "testing/OdbcConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::testsupport {
namespace odbc_configuration_test {

TEST(OdbcConfigurationTest, PointsTheDriverManagerAtPrivateFilesAndRestoresIt)
{
    const auto systemFolder = EnvironmentValue("ODBCSYSINI");
    const auto userFile = EnvironmentValue("ODBCINI");
    {
        const OdbcConfiguration configuration("[Driver]\nDriver=/lib/driver.so\n");
        EXPECT_EQ(EnvironmentValue("ODBCSYSINI"), configuration.Folder().Path().string());
        EXPECT_EQ(EnvironmentValue("ODBCINI"), configuration.UserDataSources());
        EXPECT_EQ(configuration.UserDataSources(), EnvironmentValue("HOME").value_or("") + "/.odbc.ini");
        EXPECT_EQ(configuration.Folder().Read("odbcinst.ini"), "[Driver]\nDriver=/lib/driver.so\n");
        EXPECT_EQ(configuration.SystemDataSources(), configuration.Folder().File("odbc.ini"));
        EXPECT_EQ(configuration.Folder().Read("odbc.ini"), "");
    }
    EXPECT_EQ(EnvironmentValue("ODBCSYSINI"), systemFolder);
    EXPECT_EQ(EnvironmentValue("ODBCINI"), userFile);
}

} // namespace odbc_configuration_test
} // namespace tw::testsupport
