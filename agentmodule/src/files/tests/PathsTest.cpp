/*
 * Checks the path helpers against the live system: real files, the running program's own location,
 * the working folder and a temporary home. Besides the results, the tests pin down what happens to
 * output arguments on success and on failure.
 */
#include "agentmodule/src/files/Paths.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"
#include "testing/TempHome.h"

namespace tw::quenra::files {
namespace paths_test {

TEST(PathsTest, ShortNamesAreThePathsThemselves)
{
    testsupport::TempFolder folder;
    folder.write("a file.txt", "x");
    std::string out = "old";
    // A success must leave the error text as it was.
    std::string error = "kept";
    EXPECT_TRUE(GetShortPathName(folder.file("a file.txt"), out, error));
    EXPECT_EQ(out, folder.file("a file.txt"));
    EXPECT_EQ(error, "kept");

    EXPECT_FALSE(GetShortPathName(folder.file("missing"), out, error));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(error.starts_with("::GetShortPathName(): ")) << error;
    // Error number 2 is the system's "file not found".
    EXPECT_NE(error.find("(2)"), std::string::npos) << error;
}

TEST(PathsTest, ExpandsKnownNamesAndCountsTheTerminator)
{
    testsupport::EnvironmentOverride environment;
    environment.set("TW_EXPAND_TEST", "value");
    environment.set("TW_EXPAND_LONG", std::string(5000, 'x'));
    std::string output;
    // The unknown name stays as written: 8 characters for "a value " and 16 for the name with its
    // percent signs make 24, and the terminator makes 25.
    EXPECT_EQ(ExpandEnvironmentStrings("a %TW_EXPAND_TEST% %TW_EXPAND_NONE%", output), 25);
    EXPECT_EQ(output, "a value %TW_EXPAND_NONE%");
    // The returned count is the full need, 5000 + 1, though the output stops at 4095; a count
    // above the output's size plus one shows a cut text.
    EXPECT_EQ(ExpandEnvironmentStrings("%TW_EXPAND_LONG%", output), 5001);
    EXPECT_EQ(output.size(), 4095U);
}

TEST(PathsTest, ProgramAndCurrentFolders)
{
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(GetExecutableDirectory(), std::filesystem::path(program).parent_path().string());
    EXPECT_NE(GetExecutableDirectory().back(), '/');
    EXPECT_EQ(CurrentDirectory(), std::filesystem::current_path().string());
}

TEST(PathsTest, ApplicationFolderIsCreatedUnderTheDataFolder)
{
    testsupport::TempHome home;
    std::string path = "old";
    ASSERT_TRUE(GetApplicationPath("Company", "Product", path));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(path.ends_with("/Company/Product")) << path;
    // As a folder name, ".." would lead out of the data folder.
    EXPECT_FALSE(GetApplicationPath("..", "Product", path));
    EXPECT_EQ(path, "");
}

} // namespace paths_test
} // namespace tw::quenra::files
