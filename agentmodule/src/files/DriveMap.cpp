/*
 * Turns the mount table into lettered drives and looks up volume labels. LocalDrives reads the
 * table and hands it, with probes of the real system, to AssignDrives, which filters the mounts,
 * classifies each through typeOf and gives out letters last. The probes are passed in, so
 * AssignDrives itself touches no file. DriveLabel and DriveTypeText work separately, on the source
 * and type a Drive carries.
 */
#include "agentmodule/src/files/DriveMap.h"

#include "platform/posix/FileText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tw::quenra::files {
namespace {

constexpr std::array kPseudoFileSystems = { "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs",
    "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs", "proc", "pstore", "rpc_pipefs",
    "securityfs", "selinuxfs", "sysfs", "tracefs" };
constexpr std::array kRemoteFileSystems
    = { "9p", "afs", "cifs", "fuse.sshfs", "ncpfs", "nfs", "nfs4", "smb3", "smbfs" };
constexpr std::array kSystemFolders = { "/proc", "/sys", "/dev", "/run" };

template <std::size_t N> bool isOneOf(const std::array<const char*, N>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [&](const char* each) { return name == each; });
}

// The character after the prefix must be a slash or the end: "/dev" and "/dev/shm" match,
// "/device" does not.
bool belowSystemFolder(const std::string& mountPoint)
{
    return std::any_of(kSystemFolders.begin(), kSystemFolders.end(), [&](std::string_view folder) {
        return mountPoint.starts_with(folder)
            && (mountPoint.size() == folder.size() || mountPoint[folder.size()] == '/');
    });
}

// The file system's name decides before the device is probed, so an iso9660 mount on a removable
// device is still a CD-ROM. Without a removable probe such devices count as fixed.
int typeOf(const MountEntry& mount, const DriveProbe& probe)
{
    if (isOneOf(kRemoteFileSystems, mount.fileSystem) || mount.fileSystem.starts_with("nfs"))
        return kDriveRemote;
    if (mount.fileSystem == "iso9660" || mount.fileSystem == "udf")
        return kDriveCdRom;
    if (mount.fileSystem == "tmpfs" || mount.fileSystem == "ramfs")
        return kDriveRamDisk;
    if (probe.removable && probe.removable(mount.device))
        return kDriveRemovable;
    return kDriveFixed;
}

} // namespace

std::vector<Drive> AssignDrives(const std::vector<MountEntry>& mounts, const DriveProbe& probe)
{
    std::vector<Drive> drives;
    for (const MountEntry& mount : mounts) {
        if (isOneOf(kPseudoFileSystems, mount.fileSystem) || belowSystemFolder(mount.mountPoint))
            continue;
        // "/" is kept without asking the probe; with no folder probe every mount point passes.
        if (mount.mountPoint != "/" && probe.folder && !probe.folder(mount.mountPoint))
            continue;
        const auto known = std::find_if(
            drives.begin(), drives.end(), [&](const Drive& drive) { return drive.mountPoint == mount.mountPoint; });
        // Points into the vector, so it holds only until the next insert or push_back; it is set
        // anew for each mount.
        Drive* drive = nullptr;
        if (known != drives.end()) {
            drive = &*known;
        } else if (mount.mountPoint == "/") {
            // Root goes to the front, where the letter pass looks for it, however late it is
            // mounted.
            drives.insert(drives.begin(), Drive { 'C', "/", {}, kDriveUnknown });
            drive = &drives.front();
        } else {
            drives.push_back(Drive { 0, mount.mountPoint, {}, kDriveUnknown });
            drive = &drives.back();
        }
        // Also runs for a known mount point: with /data, / and /data again, D: stays /data but has
        // the last mount's source and type.
        drive->source = mount.source;
        drive->type = typeOf(mount, probe);
    }
    // "/" is C: even when it is not the first mount; the others follow in order.
    const bool hasRoot = !drives.empty() && drives.front().mountPoint == "/";
    char next = hasRoot ? 'D' : 'C';
    for (Drive& drive : drives) {
        // Beside a root, 23 drives get D to Z; later ones get 0 and are erased below.
        if (drive.mountPoint != "/")
            drive.letter = next <= 'Z' ? next++ : 0;
    }
    std::erase_if(drives, [](const Drive& drive) { return drive.letter == 0; });
    return drives;
}

std::vector<Drive> LocalDrives()
{
    const DriveProbe probe {
        [](const std::string& device) {
            // This entry is a link to the device's folder. The path is not normalised, so ".." is
            // resolved after following the link and leads from a partition to its disk.
            const std::filesystem::path block = std::filesystem::path("/sys/dev/block") / device;
            std::string flag = readFileText(block / "removable");
            if (flag.empty()) // a partition: its disk says
                flag = readFileText(block / ".." / "removable");
            return flag.starts_with("1");
        },
        [](const std::string& path) {
            // With an error code, a path that cannot be examined counts as no folder instead of
            // throwing.
            std::error_code error;
            return std::filesystem::is_directory(path, error);
        },
    };
    return AssignDrives(mountInfoLines(readFileText("/proc/self/mountinfo")), probe);
}

std::string DriveLabel(const std::string& source)
{
    if (!source.starts_with("/dev/"))
        return {};
    std::error_code error;
    // Both sides are resolved to their final path, because the label entries are links and the
    // source may be one too.
    const std::filesystem::path device = std::filesystem::canonical(source, error);
    if (error)
        return {};
    for (const auto& entry : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
        std::error_code linkError;
        if (std::filesystem::canonical(entry.path(), linkError) == device && !linkError) {
            // udev writes unsafe characters of labels as "\xHH".
            const std::string name = entry.path().filename().string();
            std::string label;
            for (std::size_t at = 0; at < name.size(); ++at) {
                // "My\x20Disk" becomes "My Disk". Both digits are checked first, so stoi cannot
                // throw; anything else is copied as it stands.
                if (name.compare(at, 2, "\\x") == 0 && at + 3 < name.size()
                    && std::isxdigit(static_cast<unsigned char>(name[at + 2]))
                    && std::isxdigit(static_cast<unsigned char>(name[at + 3]))) {
                    label += static_cast<char>(std::stoi(name.substr(at + 2, 2), nullptr, 16));
                    // Three here and one from the loop pass the four characters of the escape.
                    at += 3;
                } else {
                    label += name[at];
                }
            }
            return label;
        }
    }
    return {};
}

std::string DriveTypeText(int type)
{
    switch (type) {
    case kDriveNoRootDir:
        return "No root dir";
    case kDriveFixed:
        return "Fixed";
    case kDriveRemote:
        return "Remote";
    case kDriveCdRom:
        return "CD-ROM";
    case kDriveRamDisk:
        return "RAM disk";
    // kDriveRemovable ends here too.
    default:
        return "Unknown";
    }
}

} // namespace tw::quenra::files
