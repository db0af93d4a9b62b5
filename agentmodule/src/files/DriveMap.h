#pragma once
// The module's drive letters over the mounts of this computer.
//
// "/" is drive C:; every further mount of a real file system takes the next
// letter (D:, E:, ... up to Z:) in mount order. Pseudo file systems, mounts
// below /proc, /sys, /dev and /run, and mounts on anything but a folder are
// no drives. A folder mounted again keeps its first letter and takes the
// later mount's facts. Drive types are the Windows numbers: network file
// systems are remote, iso9660 and udf CD-ROMs, tmpfs and ramfs RAM disks,
// devices that the kernel marks removable removable, the rest fixed.
// Pure functions of their inputs, and a reading of the local system
// (thread-safe).

#include "platform/posix/MountInfoLine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw::quenra::files {

enum DriveType : int {
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

// One line of /proc/self/mountinfo, its escapes ("\040") decoded.
using MountEntry = MountInfoLine;

struct Drive {
    char letter = 'C';
    std::string mountPoint;
    std::string source;
    int type = kDriveUnknown;
};

struct DriveProbe {
    // Whether the block device "major:minor" is removable.
    std::function<bool(const std::string& device)> removable;
    // Whether the path is a folder.
    std::function<bool(const std::string& path)> folder;
};

// The drives of the mounts in order.
std::vector<Drive> AssignDrives(const std::vector<MountEntry>& mounts, const DriveProbe& probe);

// The drives of this computer (/proc/self/mountinfo, /sys/dev/block).
std::vector<Drive> LocalDrives();

// The label of a device path from /dev/disk/by-label; empty when it has none.
std::string DriveLabel(const std::string& source);

// "Unknown", "No root dir", "Fixed", "Remote", "CD-ROM", "RAM disk";
// "Unknown" for every other number.
std::string DriveTypeText(int type);

} // namespace tw::quenra::files
