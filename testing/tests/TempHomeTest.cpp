#include "testing/TempHome.h"
#include "testing/PrivateRegistry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace tw::testsupport {
namespace temp_home_test {

TEST(TempHomeTest, PointsHomeXdgAndTmpdirIntoAPrivateFolderAndRestoresThem)
{
    const auto home = EnvironmentValue("HOME");
    const auto tmp = EnvironmentValue("TMPDIR");
    std::filesystem::path root;
    {
        const TempHome temp;
        root = temp.Root().Path();
        EXPECT_EQ(EnvironmentValue("HOME"), temp.Home());
        EXPECT_EQ(EnvironmentValue("XDG_DATA_HOME"), temp.Home() + "/.local/share");
        EXPECT_EQ(EnvironmentValue("XDG_CONFIG_HOME"), temp.Home() + "/.config");
        EXPECT_EQ(EnvironmentValue("XDG_CACHE_HOME"), temp.Home() + "/.cache");
        EXPECT_EQ(EnvironmentValue("TMPDIR"), temp.Root().File("tmp"));
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR" })
            EXPECT_TRUE(std::filesystem::is_directory(EnvironmentValue(name).value_or(""))) << name;
        struct stat info { };
        ASSERT_EQ(::stat(EnvironmentValue("XDG_RUNTIME_DIR").value_or("").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(EnvironmentValue("HOME"), home);
    EXPECT_EQ(EnvironmentValue("TMPDIR"), tmp);
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(TempHomeTest, APrivateRegistryPointsBothRootsIntoItsFolder)
{
    const auto machine = EnvironmentValue("TARNWELL_REGISTRY_MACHINE");
    {
        const PrivateRegistry registry;
        EXPECT_EQ(EnvironmentValue("TARNWELL_REGISTRY_MACHINE"), registry.MachineRoot());
        EXPECT_EQ(EnvironmentValue("TARNWELL_REGISTRY_USER"), registry.UserRoot());
        EXPECT_TRUE(std::filesystem::is_directory(registry.MachineRoot()));
        EXPECT_TRUE(std::filesystem::is_directory(registry.UserRoot()));
    }
    EXPECT_EQ(EnvironmentValue("TARNWELL_REGISTRY_MACHINE"), machine);
}

} // namespace temp_home_test
} // namespace tw::testsupport
