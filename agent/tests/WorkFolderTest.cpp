// The files of a connection: what a write that fails part way leaves.

#include "agent/WorkFolder.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tw::agent {
namespace work_folder_test {

// More than the few bytes a limited write gets through.
const std::vector<std::string> kOldScript { "echo 'the script stored first'", "exit 0" };
const std::vector<std::string> kNewScript { "rm -rf \"$HOME/cache/of/the/new/script\"", "exit 0" };

TEST(WorkFolderTest, AFailedStoreKeepsTheStoredScriptWhole)
{
    testsupport::TempFolder work("tw-work-folder");
    Result<ConnectionFolder> files = ConnectionFolder::Create(work.path().string());
    ASSERT_TRUE(files.isOk()) << files.status().message();
    const std::string script = std::filesystem::path(files->Path()).filename().string() + "/script.sh";
    ASSERT_TRUE(files->StoreLines("script.sh", kOldScript));
    const std::string before = work.read(script);

    const std::optional<bool> stored
        = testsupport::WritesWithFileSizeLimit(10, [&] { return bool(files->StoreLines("script.sh", kNewScript)); });

    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(*stored);
    EXPECT_EQ(work.read(script), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files->Path()), {}), 1) << "no temporary file is left";
    ASSERT_TRUE(files->StoreLines("script.sh", kNewScript));
    EXPECT_EQ(work.read(script), kNewScript[0] + "\n" + kNewScript[1] + "\n");
}

// A second agent started on the same work folder leaves the folders of the
// connections a running agent holds.
TEST(WorkFolderTest, PreparingKeepsTheFoldersOfLiveConnections)
{
    testsupport::TempFolder work("tw-work-folder");
    Result<ConnectionFolder> live = ConnectionFolder::Create(work.path().string());
    ASSERT_TRUE(live.isOk()) << live.status().message();
    ASSERT_TRUE(live->StoreLines("script.sh", kOldScript));

    ASSERT_TRUE(PrepareWorkFolder(work.path().string()));
    EXPECT_TRUE(std::filesystem::exists(live->FilePath("script.sh")));
}

} // namespace work_folder_test
} // namespace tw::agent
