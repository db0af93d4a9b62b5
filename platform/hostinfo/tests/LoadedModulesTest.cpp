/*
 * Checks the list of files mapped into the test process itself and the report made from such a
 * list. The process supplies known members: its own executable and the C library.
 */
#include "platform/hostinfo/LoadedModules.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace tw::hostinfo {
namespace loaded_modules_test {

TEST(LoadedModulesTest, ListsTheProgramAndItsLibrariesOnceInOrder)
{
    const std::vector<std::string> files = loadedModuleFiles();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_NE(std::find(files.begin(), files.end(), program), files.end());
    // Searching for the start of the file name accepts a version suffix, as in "libc.so.6", and
    // whatever folder holds the library.
    EXPECT_TRUE(std::any_of(
        files.begin(), files.end(), [](const std::string& f) { return f.find("/libc.so") != std::string::npos; }));
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    // Equal neighbours are enough to look for, because the order checked above puts duplicates
    // side by side.
    EXPECT_EQ(std::adjacent_find(files.begin(), files.end()), files.end());
    for (const std::string& file : files)
        EXPECT_EQ(file.front(), '/') << file;
}

TEST(LoadedModulesTest, ReportHasTitleUnderlineFilesAndAnEmptyLine)
{
    // The files are given out of order to show that the report keeps the order it receives.
    EXPECT_EQ(loadedModuleReport({ "/b", "/a" }),
        (std::vector<std::string> {
            "DLLs and EXEs currently loaded", "==============================", "/b", "/a", "" }));
    EXPECT_TRUE(loadedModuleReport({}).empty());
}

} // namespace loaded_modules_test
} // namespace tw::hostinfo
