/*
 * Checks how mounts become lettered drives and how those are listed. Most cases pass hand-made
 * mounts or drives, with a probe standing in for questions to the system, so their results do not
 * depend on the machine. One case uses LocalDrives and therefore asserts only what holds wherever
 * the root folder is mounted.
 */
#include "agentmodule/src/files/DriveMap.h"
#include "agentmodule/src/files/Drives.h"

#include <gtest/gtest.h>

namespace tw::quenra::files {
namespace drive_map_test {

// Eleven mounts give six drives: the proc, cgroup2 and /run/user/0 mounts, the one the probe
// rejects and the earlier /home drop out. The root takes C although it is listed third, and the
// others follow in mount order.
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
    // Only the stick's device answers yes to the first question, which makes it removable;
    // /etc/hosts fails the second and gets no letter.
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
    // Must stop the test on a mismatch, as the loop indexes both lists by the same position.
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
    // With the root there are 31 mounts on distinct folders, but C to Z has 24 letters, so the
    // last seven get none.
    std::vector<MountEntry> mounts = { { "8:1", "/", "ext4", "/dev/sda1" } };
    for (int index = 0; index < 30; ++index)
        mounts.push_back({ "0:1", "/m" + std::to_string(index), "ext4", "/dev/x" });
    const std::vector<Drive> drives = AssignDrives(mounts, {});
    ASSERT_EQ(drives.size(), 24U);
    EXPECT_EQ(drives.back().letter, 'Z');
}

TEST(DriveMapTest, TypeTexts)
{
    // Numbers on both sides of the known range, -1 and 7, read as "Unknown" like 0.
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
    // The second call adds to the same listing but returns only its own count. If the first gave
    // 3, there are now 6 names, and entry 3 repeats entry 0.
    EXPECT_EQ(AllLogicalDrives(drives, listing), first);
    EXPECT_EQ(listing.names.size(), static_cast<std::size_t>(2 * first));
    EXPECT_EQ(listing.names[0], listing.names[static_cast<std::size_t>(first)]);
}

TEST(DriveMapTest, DriveInfoSortsLocalAndRemoteDrives)
{
    // One drive of each type: the removable E: appears in neither list, and the remote D: only
    // under myComputer. Both keep the order of the drives given.
    const std::vector<Drive> drives = { { 'C', "/", "", kDriveFixed }, { 'D', "/n", "", kDriveRemote },
        { 'E', "/r", "", kDriveRemovable }, { 'F', "/c", "", kDriveCdRom }, { 'G', "/t", "", kDriveRamDisk } };
    const DriveInfo info = GetDriveInfo(drives);
    EXPECT_EQ(info.local, (std::vector<std::string> { "C:", "F:", "G:" }));
    EXPECT_EQ(info.myComputer, (std::vector<std::string> { "C:", "D:", "F:", "G:" }));
}

} // namespace drive_map_test
} // namespace tw::quenra::files
