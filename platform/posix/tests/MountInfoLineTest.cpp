#include "platform/posix/MountInfoLine.h"

#include <gtest/gtest.h>

namespace tw {
namespace mount_info_line_test {

std::string line(
    const std::string& device, const std::string& point, const std::string& type, const std::string& source)
{
    return "36 35 " + device + " / " + point + " rw,noatime master:1 - " + type + " " + source + " rw\n";
}

TEST(MountInfoLineTest, ReadsTheFieldsAndDecodesEscapes)
{
    const std::string text = line("8:1", "/", "ext4", "/dev/sda1")
        + line("0:50", "/mnt/my\\040disk", "xfs", "/dev/sdb1") + "short line\n" + "1 2 3:4 / /x rw no-separator\n";
    const std::vector<MountInfoLine> mounts = mountInfoLines(text);
    ASSERT_EQ(mounts.size(), 2U);
    EXPECT_EQ(mounts[0].device, "8:1");
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].fileSystem, "ext4");
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/my disk");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
}

// The kernel escapes only blanks, tabs, line ends and backslashes; a form
// feed, vertical tab or carriage return in a path stands in it as it is, so
// only blanks part the fields.
TEST(MountInfoLineTest, ControlCharactersOtherThanBlanksStayInTheirField)
{
    for (const std::string odd : { "\f", "\v", "\r" }) {
        const std::vector<MountInfoLine> mounts
            = mountInfoLines(line("8:17", "/media/a" + odd + "b", "vfat", "/dev/sdb" + odd + "1"));
        ASSERT_EQ(mounts.size(), 1U);
        EXPECT_EQ(mounts[0].mountPoint, "/media/a" + odd + "b");
        EXPECT_EQ(mounts[0].fileSystem, "vfat");
        EXPECT_EQ(mounts[0].source, "/dev/sdb" + odd + "1");
    }
}

// A mount point with a tab and a blank, written as escapes, and a form feed
// and a carriage return, written as they are, beside a mount without
// optional fields.
TEST(MountInfoLineTest, AMountPointWithATabFormFeedCarriageReturnAndBlank)
{
    const std::string text = "22 1 0:21 / /sys/fs/cgroup rw - cgroup2 none rw\n"
        + line("0:40", "/tmp/run\\011a\fb\rc\\040d", "cgroup2", "none");
    const std::vector<MountInfoLine> mounts = mountInfoLines(text);
    ASSERT_EQ(mounts.size(), 2U);
    EXPECT_EQ(mounts[0].mountPoint, "/sys/fs/cgroup");
    EXPECT_EQ(mounts[0].fileSystem, "cgroup2");
    EXPECT_EQ(mounts[1].mountPoint, "/tmp/run\ta\fb\rc d");
    EXPECT_EQ(mounts[1].fileSystem, "cgroup2");
    EXPECT_EQ(mounts[1].source, "none");
}

} // namespace mount_info_line_test
} // namespace tw
