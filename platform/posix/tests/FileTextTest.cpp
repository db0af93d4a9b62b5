/*
 * Reads files of known content, and things that cannot be read, through readFileText(), where a
 * failure and an empty file both give an empty string.
 */
#include "platform/posix/FileText.h"

#include <gtest/gtest.h>

#include "testing/TempFolder.h"

namespace tw {
namespace file_text_test {

TEST(FileTextTest, ReadsAFileWholeAndNothingOfWhatCannotBeRead)
{
    const testsupport::TempFolder folder("tw-filetext");
    // The text after the 200 KiB shows a read that stopped early.
    const std::string large(200 * 1024, 'x');
    folder.write("large", large + "\nend");
    folder.write("empty", "");
    EXPECT_EQ(readFileText(folder.file("large")), large + "\nend");
    EXPECT_EQ(readFileText(folder.file("empty")), "");
    EXPECT_EQ(readFileText(folder.file("missing")), "");
    EXPECT_EQ(readFileText(folder.path()), "");
}

TEST(FileTextTest, ReadsProcEntriesThatStateNoSize)
{
    // Its stated size is 0, so the text must come from reading to the end.
    const std::string status = readFileText("/proc/self/status");
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
}

} // namespace file_text_test
} // namespace tw
