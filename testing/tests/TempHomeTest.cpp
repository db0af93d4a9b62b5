/*
 * Checks two scoped helpers that point environment variables into private folders: TempHome for
 * the home, XDG and temporary folders, PrivateRegistry for the two registry roots. The tests note
 * the state first, create the helper in an inner block and compare after it, since the restoring
 * happens when the object ends.
 */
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
    const auto home = environmentValue("HOME");
    const auto tmp = environmentValue("TMPDIR");
    std::filesystem::path root;
    {
        const TempHome temp;
        // Copied, because the path is needed after the object is gone, to see that the folder went
        // with it.
        root = temp.root().path();
        EXPECT_EQ(environmentValue("HOME"), temp.home());
        EXPECT_EQ(environmentValue("XDG_DATA_HOME"), temp.home() + "/.local/share");
        EXPECT_EQ(environmentValue("XDG_CONFIG_HOME"), temp.home() + "/.config");
        EXPECT_EQ(environmentValue("XDG_CACHE_HOME"), temp.home() + "/.cache");
        EXPECT_EQ(environmentValue("TMPDIR"), temp.root().file("tmp"));
        // An unset variable becomes an empty path, which is no directory, so it fails the check
        // under its name.
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR" })
            EXPECT_TRUE(std::filesystem::is_directory(environmentValue(name).value_or(""))) << name;
        struct stat info { };
        ASSERT_EQ(::stat(environmentValue("XDG_RUNTIME_DIR").value_or("").c_str(), &info), 0);
        // The XDG rules want the runtime folder open to its owner alone. The mask drops the file
        // type bits that st_mode holds as well.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(environmentValue("HOME"), home);
    EXPECT_EQ(environmentValue("TMPDIR"), tmp);
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(TempHomeTest, PutsBackTheCurrentFolderThatTheTestMovedIntoTheHome)
{
    const std::filesystem::path before = std::filesystem::current_path();
    {
        const TempHome temp;
        // Moves into a folder that is about to be deleted. Without the way back, the process would
        // stay in a folder that no longer exists, and asking for the current path would fail.
        std::filesystem::current_path(temp.home());
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(TempHomeTest, APrivateRegistryPointsBothRootsIntoItsFolder)
{
    const auto machine = environmentValue("TARNWELL_REGISTRY_MACHINE");
    {
        const PrivateRegistry registry;
        EXPECT_EQ(environmentValue("TARNWELL_REGISTRY_MACHINE"), registry.machineRoot());
        EXPECT_EQ(environmentValue("TARNWELL_REGISTRY_USER"), registry.userRoot());
        EXPECT_TRUE(std::filesystem::is_directory(registry.machineRoot()));
        EXPECT_TRUE(std::filesystem::is_directory(registry.userRoot()));
    }
    EXPECT_EQ(environmentValue("TARNWELL_REGISTRY_MACHINE"), machine);
}

} // namespace temp_home_test
} // namespace tw::testsupport
