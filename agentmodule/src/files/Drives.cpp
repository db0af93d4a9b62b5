/*
 * Describes the assigned drives in two ways: with label, type and sizes, or as plain name lists
 * beside the system folders. AllLogicalDrives asks the file system about each drive that is not
 * removable, while GetDriveInfo goes by the drive's type alone.
 */
#include "agentmodule/src/files/Drives.h"

#include <sys/statvfs.h>

#include "agentmodule/src/registry/EnvironmentText.h"

namespace tw::quenra::files {

int AllLogicalDrives(const std::vector<Drive>& drives, DriveListing& listing)
{
    constexpr std::uint64_t kMegabyte = 1048576;
    int appended = 0;
    for (const Drive& drive : drives) {
        if (drive.type == kDriveRemovable)
            continue;
        struct statvfs sizes { };
        // Both skips come before the first push_back, so the four lists stay in step, index by
        // index.
        if (::statvfs(drive.mountPoint.c_str(), &sizes) != 0)
            continue;
        const std::string root = std::string(1, drive.letter) + ":\\";
        listing.names.push_back(root + " " + DriveLabel(drive.source));
        listing.types.push_back(DriveTypeText(drive.type));
        // Blocks are counted in f_frsize units: 262144 blocks of 4096 bytes give 1024. Fractions
        // are cut off.
        listing.sizes.push_back(static_cast<std::int64_t>(sizes.f_blocks * sizes.f_frsize / kMegabyte));
        // f_bfree includes blocks reserved for privileged users.
        listing.frees.push_back(static_cast<std::int64_t>(sizes.f_bfree * sizes.f_frsize / kMegabyte));
        ++appended;
    }
    return appended;
}

DriveInfo GetDriveInfo(const std::vector<Drive>& drives)
{
    DriveInfo info;
    info.sysdisk = registry::ExpandEnvironmentText("%SystemDrive%");
    info.winnt = registry::ExpandEnvironmentText("%SystemRoot%");
    info.system32 = registry::ExpandEnvironmentText("%SystemRoot%/System32");
    for (const Drive& drive : drives) {
        const std::string name = std::string(1, drive.letter) + ":";
        // Removable and unknown drives enter neither list.
        const bool local = drive.type == kDriveFixed || drive.type == kDriveCdRom || drive.type == kDriveRamDisk;
        if (local)
            info.local.push_back(name);
        if (local || drive.type == kDriveRemote)
            info.myComputer.push_back(name);
    }
    return info;
}

} // namespace tw::quenra::files
