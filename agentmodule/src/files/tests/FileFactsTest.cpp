/*
 * Exercises the checksum, the attribute, size and time texts, and the folder listing against real
 * files. Every test builds its own temporary folder, so no test depends on another or on their
 * order. Output arguments are often filled with stale text first, which shows that a failed call
 * empties them. Two tests lean on the system: one skips itself where the file system cannot store
 * far-off times, and one walks a deep tree under a lowered descriptor limit.
 */
#include "agentmodule/src/files/FileFacts.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "testing/LimitedChild.h"
#include "testing/TempFolder.h"

namespace tw::quenra::files {
namespace file_facts_test {

TEST(FileFactsTest, ChecksumRows)
{
    testsupport::TempFolder folder;
    // The common CRC-32 of "abc" is 352441C2, not the text expected here, so replacing the routine
    // with a stock one fails this row. A null expectation means the text is computed in the loop.
    const std::pair<std::string, const char*> rows[] = {
        { "", "00000000" }, { "abc", "CA6598D0" },
        { std::string(262144 + 5, 'x'), nullptr }, // crosses a block: same as one update
    };
    for (const auto& [content, expected] : rows) {
        folder.write("f", content);
        std::string checksum = "old";
        ASSERT_TRUE(ChecksumFile(folder.file("f"), checksum));
        // Eight hexadecimal digits and the terminator.
        char text[9];
        // One update over the whole content is the reference: for the 262149-byte row, a file read
        // in pieces must carry its state on from piece to piece to match it.
        std::snprintf(text, sizeof text, "%08X", Crc32Update(0, content));
        EXPECT_EQ(checksum, expected != nullptr ? expected : text);
    }
}

TEST(FileFactsTest, ChecksumFailures)
{
    testsupport::TempFolder folder;
    std::string checksum = "old";
    EXPECT_FALSE(ChecksumFile(folder.file("missing"), checksum));
    EXPECT_EQ(checksum, "");
    // Filled again, because the first failure left it empty and the next check would otherwise
    // prove nothing.
    checksum = "old";
    EXPECT_FALSE(ChecksumFile(folder.path().string(), checksum)); // a folder is no file to read
    EXPECT_EQ(checksum, "");
}

TEST(FileFactsTest, SizesRoundUpToKilobytes)
{
    testsupport::TempFolder folder;
    // The rows sit on both sides of the rounding step: 1024 bytes are exactly 1KB and one byte
    // more starts the second, while an empty file stays at 0KB.
    const std::pair<std::size_t, const char*> rows[] = { { 0, "0KB" }, { 1, "1KB" }, { 1024, "1KB" }, { 1025, "2KB" } };
    for (const auto& [size, text] : rows) {
        folder.write("f", std::string(size, 'a'));
        FileFacts facts;
        ASSERT_TRUE(FileAttributes(folder.file("f"), facts));
        EXPECT_EQ(facts.size, text) << size;
        EXPECT_FALSE(facts.lastWrite.empty());
    }
}

// Past 4 TiB the kilobytes no longer fit 32 bits; the count is given whole.
// The files are sparse and take no room on the disk.
TEST(FileFactsTest, SizesPastFourTerabytesAreGivenWhole)
{
    testsupport::TempFolder folder;
    // 5 GiB is 5 * 2^20 = 5242880 kilobytes. One byte past 4 TiB is 2^32 kilobytes and a started
    // one, 4294967297, which cut to 32 bits would read as 1KB.
    const std::pair<std::uintmax_t, const char*> rows[]
        = { { 5ull << 30, "5242880KB" }, { (4ull << 40) + 1, "4294967297KB" }, { (5ull << 40) + 1, "5368709121KB" } };
    for (const auto& [size, text] : rows) {
        // resize_file needs an existing file, so an empty one is written before it is stretched.
        folder.write("f", "");
        std::filesystem::resize_file(folder.file("f"), size);
        FileFacts facts;
        ASSERT_TRUE(FileAttributes(folder.file("f"), facts));
        EXPECT_EQ(facts.size, text) << size;
    }
}

// tmpfs and btrfs keep seconds up to 2^63, past the last a file time holds
// (the year 30828): such a time reads as "error", not as a wrapped date.
TEST(FileFactsTest, TimesPastFileTimesReadAsError)
{
    testsupport::TempFolder folder;
    folder.write("f", "x");
    // File times count 100-nanosecond steps in 64 bits. The first value times 10^7 is 2 * 10^19,
    // already too large for them; the second is the largest a 64-bit count of seconds can be.
    const std::int64_t seconds[] = { 2000000000000, std::numeric_limits<std::int64_t>::max() };
    for (const std::int64_t second : seconds) {
        const timespec times[2] = { { second, 0 }, { second, 0 } };
        struct stat facts { };
        // The time is read back because a file system may report success and yet store a time cut
        // to its own range. Without the comparison the checks below would run on another time than
        // the one meant.
        if (::utimensat(AT_FDCWD, folder.file("f").c_str(), times, 0) != 0
            || ::stat(folder.file("f").c_str(), &facts) != 0 || facts.st_mtim.tv_sec != second)
            GTEST_SKIP() << "the temporary folder's file system keeps no time past the year 30828";
        FileFacts read;
        ASSERT_TRUE(FileAttributes(folder.file("f"), read));
        EXPECT_EQ(read.lastWrite, "error") << second;
        EXPECT_EQ(read.lastAccess, "error") << second;
    }
}

TEST(FileFactsTest, AttributeWords)
{
    testsupport::TempFolder folder;
    folder.write("plain", "x");
    folder.write(".hidden", "x");
    folder.write("locked", "x");
    ::chmod(folder.file("locked").c_str(), 0444);
    folder.makeFolder("sub");
    // The target is relative to the link's own folder. The expected words describe the link
    // itself: "archive", which its target has, must not appear.
    std::filesystem::create_symlink("plain", folder.file("link"));
    // A space follows every word, the last one too, so the texts compare equal only with that
    // trailing space.
    const std::pair<const char*, const char*> rows[] = {
        { "plain", "archive " },
        { ".hidden", "archive hidden " },
        { "locked", "archive read-only " },
        { "sub", "directory " },
        { "link", "reparse-point " },
    };
    for (const auto& [name, words] : rows) {
        FileFacts facts;
        ASSERT_TRUE(FileAttributes(folder.file(name), facts));
        EXPECT_EQ(facts.attributes, words) << name;
    }
    FileFacts facts { "x", "x", "x", "x", "x" };
    EXPECT_FALSE(FileAttributes(folder.file("missing"), facts));
    // The joined text is empty only if all five fields are, so a single stale "x" fails the check.
    EXPECT_EQ(facts.attributes + facts.creation + facts.lastAccess + facts.lastWrite + facts.size, "");
    // Thirteen bits are set but twelve words are expected, so at least one bit adds no word of its
    // own. The words come in alphabetical order.
    EXPECT_EQ(AttributeWords(0x1FFF),
        "archive compressed directory encrypted hidden normal offline read-only "
        "reparse-point sparse-file system temporary ");
}

TEST(FileFactsTest, FileListSuffixesAndOrder)
{
    testsupport::TempFolder folder;
    folder.write("a.log", "");
    folder.write("b.Log", "");
    folder.write("log", "");
    folder.write("sub/c.LOG", "");
    folder.write("sub/d.txt", "");
    const std::string root = folder.path().string();

    // Suffixes match without regard to case, and the file "log" stays out because it lacks the
    // dot. The result is sorted since a folder's own order is not fixed.
    std::vector<std::string> logs = BuildFileList(root, true, { ".LOG" });
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, (std::vector<std::string> { root + "/a.log", root + "/b.Log", root + "/sub/c.LOG" }));
    // The only match lies in "sub", so a listing that does not descend finds nothing.
    EXPECT_EQ(BuildFileList(root, false, { "txt" }).size(), 0U);
    EXPECT_EQ(BuildFileList(root, true, { "txt" }), (std::vector<std::string> { root + "/sub/d.txt" }));

    const std::vector<std::string> all = BuildFileList(root, true, {});
    // No suffixes means no filter: the five files and the folder "sub" are listed, but not the
    // root.
    EXPECT_EQ(all.size(), 6U);
    // Gives a path's position in the list, or the list's size when the path is absent.
    const auto at = [&](const std::string& path) { return std::find(all.begin(), all.end(), path) - all.begin(); };
    EXPECT_LT(at(root + "/sub/d.txt"), at(root + "/sub")); // a folder's contents before the folder
    EXPECT_EQ(BuildFileList(root + "/missing", true, {}).size(), 0U);
}

TEST(FileFactsTest, LinkedFoldersAreListedNotEntered)
{
    testsupport::TempFolder folder;
    folder.write("sub/f", "");
    // The link leads back to the root, so a walk that entered it would meet "sub" again and again.
    std::filesystem::create_directory_symlink(folder.path(), folder.file("sub/loop"));
    const std::vector<std::string> all = BuildFileList(folder.path().string(), true, {});
    // The three are "sub", "sub/f" and the link itself.
    EXPECT_EQ(all.size(), 3U);
}

TEST(FileFactsTest, FileListGoesDeeperThanTheOpenFileLimit)
{
    // Each level holds a file and the next folder: a walk that kept a
    // descriptor per level would stop where the limit runs out.
    constexpr int kDepth = 96;
    testsupport::TempFolder folder;
    std::string relative;
    for (int level = 0; level < kDepth; ++level) {
        relative += "d/";
        folder.write(relative + "f", "");
    }
    const std::string root = folder.path().string();
    // Room for 16 descriptors more than the child holds: new ones take the
    // lowest free numbers.
    const auto limit = [] {
        // Counting the entries of /proc/self/fd also counts the descriptor that the iteration
        // itself holds open.
        const auto held = std::distance(
            std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
        rlimit files {};
        ::getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = static_cast<rlim_t>(held) + 16;
        // The limit must lie below the depth, or a walk with one descriptor per level could pass.
        // With 80 or more descriptors held, the sum reaches 96 and the setup reports failure
        // instead.
        return files.rlim_cur < kDepth && ::setrlimit(RLIMIT_NOFILE, &files) == 0;
    };
    const auto run = [&] {
        const std::vector<std::string> all = BuildFileList(root, true, {});
        // Each of the 96 levels gives a folder and a file, 192 entries in all; the deepest file
        // must be among them exactly once.
        return all.size() == 2U * kDepth && std::count(all.begin(), all.end(), root + "/" + relative + "f") == 1;
    };
    // A lowered limit holds for the whole process, so it is set in a child and the other tests
    // keep theirs.
    EXPECT_EQ(testsupport::RunsInLimitedChild(limit, run), std::optional<bool>(true));
}

} // namespace file_facts_test
} // namespace tw::quenra::files
