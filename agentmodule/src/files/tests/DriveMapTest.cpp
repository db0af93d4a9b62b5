#include "agentmodule/src/files/DriveMap.h"
#include "agentmodule/src/files/Drives.h"

#include <gtest/gtest.h>

namespace tw::quenra::files {
namespace drive_map_test {

std::string line(
    const std::string& device, const std::string& point, const std::string& type, const std::string& source)
{
    return "36 35 " + device + " / " + point + " rw,noatime master:1 - " + type + " " + source + " rw\n";
}

TEST(DriveMapTest, ParsesMountInfoAndDecodesEscapes)
{
    const std::string text = line("8:1", "/", "ext4", "/dev/sda1")
        + line("0:50", "/mnt/my\\040disk", "xfs", "/dev/sdb1") + "short line\n" + "1 2 3:4 / /x rw no-separator\n";
    const std::vector<MountEntry> mounts = ParseMountInfo(text);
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
TEST(DriveMapTest, ControlCharactersOtherThanBlanksStayInTheirField)
{
    for (const std::string odd : { "\f", "\v", "\r" }) {
        const std::vector<MountEntry> mounts
            = ParseMountInfo(line("8:17", "/media/a" + odd + "b", "vfat", "/dev/sdb" + odd + "1"));
        ASSERT_EQ(mounts.size(), 1U);
        EXPECT_EQ(mounts[0].mountPoint, "/media/a" + odd + "b");
        EXPECT_EQ(mounts[0].fileSystem, "vfat");
        EXPECT_EQ(mounts[0].source, "/dev/sdb" + odd + "1");
    }
}

TEST(DriveMapTest, AssignsLettersAndTypesInMountOrder)
{
    const std::vector<MountEntry> mounts = {
        { "0:20", "/proc", "proc", "proc" },
        { "8:17", "/media/stick", "vfat", "/dev/sdb1" },
        { "8:1", "/", "ext4", "/dev/sda1" },
        { "0:30", "/run/user/0", "tmpfs", "tmpfs" },
        { "0:31", "/srv/data", "nfs4", "server:/data" },
        { "0:32", "/etc/hosts", "ext4", "/dev/sda1" },
        { "11:0", "/media/cd", "iso9660", "/dev/sr0" },
        { "0:33", "/scratch", "tmpfs", "tmpfs" },
        { "0:34", "/sys/fs/cgroup", "cgroup2", "cgroup2" },
        { "8:2", "/home", "ext4", "/dev/sda2" },
        { "8:3", "/home", "btrfs", "/dev/sda3" },
    };
    const DriveProbe probe { [](const std::string& device) { return device == "8:17"; },
        [](const std::string& path) { return path != "/etc/hosts"; } };
    const std::vector<Drive> drives = AssignDrives(mounts, probe);
    struct Row {
        char letter;
        const char* mountPoint;
        int type;
    };
    const Row expected[] = {
        { 'C', "/", kDriveFixed },
        { 'D', "/media/stick", kDriveRemovable },
        { 'E', "/srv/data", kDriveRemote },
        { 'F', "/media/cd", kDriveCdRom },
        { 'G', "/scratch", kDriveRamDisk },
        { 'H', "/home", kDriveFixed },
    };
    ASSERT_EQ(drives.size(), std::size(expected));
    for (std::size_t index = 0; index < drives.size(); ++index) {
        SCOPED_TRACE(expected[index].mountPoint);
        EXPECT_EQ(drives[index].letter, expected[index].letter);
        EXPECT_EQ(drives[index].mountPoint, expected[index].mountPoint);
        EXPECT_EQ(drives[index].type, expected[index].type);
    }
    EXPECT_EQ(drives.back().source, "/dev/sda3"); // the later mount on the same folder
}

TEST(DriveMapTest, LettersEndAtZ)
{
    std::vector<MountEntry> mounts = { { "8:1", "/", "ext4", "/dev/sda1" } };
    for (int index = 0; index < 30; ++index)
        mounts.push_back({ "0:1", "/m" + std::to_string(index), "ext4", "/dev/x" });
    const std::vector<Drive> drives = AssignDrives(mounts, {});
    ASSERT_EQ(drives.size(), 24U);
    EXPECT_EQ(drives.back().letter, 'Z');
}

TEST(DriveMapTest, TypeTexts)
{
    const std::pair<int, const char*> rows[] = { { 0, "Unknown" }, { 1, "No root dir" }, { 3, "Fixed" },
        { 4, "Remote" }, { 5, "CD-ROM" }, { 6, "RAM disk" }, { 7, "Unknown" }, { -1, "Unknown" } };
    for (const auto& [type, text] : rows)
        EXPECT_EQ(DriveTypeText(type), text) << type;
}

TEST(DriveMapTest, TheLocalRootIsDriveCAndListingsAppend)
{
    const std::vector<Drive> drives = LocalDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().letter, 'C');
    EXPECT_EQ(drives.front().mountPoint, "/");

    DriveListing listing;
    const int first = AllLogicalDrives(drives, listing);
    ASSERT_GE(first, 1);
    EXPECT_TRUE(listing.names.front().starts_with("C:\\ "));
    EXPECT_GT(listing.sizes.front(), 0);
    EXPECT_EQ(AllLogicalDrives(drives, listing), first);
    EXPECT_EQ(listing.names.size(), static_cast<std::size_t>(2 * first));
    EXPECT_EQ(listing.names[0], listing.names[static_cast<std::size_t>(first)]);
}

TEST(DriveMapTest, DriveInfoSortsLocalAndRemoteDrives)
{
    const std::vector<Drive> drives = { { 'C', "/", "", kDriveFixed }, { 'D', "/n", "", kDriveRemote },
        { 'E', "/r", "", kDriveRemovable }, { 'F', "/c", "", kDriveCdRom }, { 'G', "/t", "", kDriveRamDisk } };
    const DriveInfo info = GetDriveInfo(drives);
    EXPECT_EQ(info.local, (std::vector<std::string> { "C:", "F:", "G:" }));
    EXPECT_EQ(info.myComputer, (std::vector<std::string> { "C:", "D:", "F:", "G:" }));
}

} // namespace drive_map_test
} // namespace tw::quenra::files
