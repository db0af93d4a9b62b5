#include "platform/posix/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "testing/TempFolder.h"

namespace atomic_file_test {

TEST(AtomicFileTest, ReplacesTheFileWholeWithItsMode)
{
    tw::testsupport::TempFolder folder("tw-atomic");
    const std::string file = folder.file("target");
    folder.write("target", "old text that is longer");
    ASSERT_TRUE(tw::writeFileAtomically(file, "new", 0640));
    EXPECT_EQ(folder.read("target"), "new");
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Names as long as a folder entry may be, in ASCII and in two-byte UTF-8
// characters, are replaced whole and leave no temporary file.
TEST(AtomicFileTest, NamesOfTheLongestLengthAreReplaced)
{
    std::string twoByteName = "x";
    for (int i = 0; i < 127; ++i)
        twoByteName += "\xC3\xA9";
    for (const std::string& name : { std::string(255, 'n'), twoByteName }) {
        tw::testsupport::TempFolder folder("tw-atomic");
        folder.write(name, "old");
        ASSERT_TRUE(tw::writeFileAtomically(folder.file(name), "new", 0600)) << name.size();
        EXPECT_EQ(folder.read(name), "new");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

TEST(AtomicFileTest, FailureNamesTheErrno)
{
    tw::testsupport::TempFolder folder("tw-atomic");
    const tw::Status status = tw::writeFileAtomically(folder.file("missing/target"), "text", 0600);
    EXPECT_EQ(status.code(), ENOENT);
    EXPECT_NE(status.message().find("missing/target"), std::string::npos);
}

} // namespace atomic_file_test
