// libFuzzer target of /proc/self/mountinfo as the module reads it for its
// drive letters: arbitrary bytes are the file. The entries, written again as
// mountinfo lines with the kernel's escapes, must read back the same, and
// the drives drawn from them keep to their letters.
#include "agentmodule/src/files/DriveMap.h"

#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace mount_info_fuzz {

// The field as the kernel writes it: a blank, tab, line end and backslash as
// octal escapes; a lone "-" too, which no path or name the kernel writes is
// and which would stand for the separator.
std::string escaped(std::string_view field)
{
    std::string text;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\' || field == "-") {
            const auto byte = static_cast<unsigned char>(c);
            text += '\\';
            text += char('0' + (byte >> 6));
            text += char('0' + ((byte >> 3) & 7));
            text += char('0' + (byte & 7));
        } else {
            text += c;
        }
    }
    return text;
}

bool sameEntries(
    const std::vector<tw::quenra::files::MountEntry>& one, const std::vector<tw::quenra::files::MountEntry>& other)
{
    if (one.size() != other.size())
        return false;
    for (std::size_t i = 0; i < one.size(); ++i)
        if (one[i].device != other[i].device || one[i].mountPoint != other[i].mountPoint
            || one[i].fileSystem != other[i].fileSystem || one[i].source != other[i].source)
            return false;
    return true;
}

} // namespace mount_info_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tw::quenra::files;
    const std::vector<MountEntry> mounts
        = tw::mountInfoLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string again;
    for (const MountEntry& mount : mounts) {
        FuzzCheck(!mount.device.empty() && !mount.mountPoint.empty() && !mount.fileSystem.empty());
        again += "1 0 " + mount.device + " / " + mount_info_fuzz::escaped(mount.mountPoint) + " rw - "
            + mount_info_fuzz::escaped(mount.fileSystem) + ' ' + mount_info_fuzz::escaped(mount.source) + " rw\n";
    }
    FuzzCheck(mount_info_fuzz::sameEntries(tw::mountInfoLines(again), mounts));

    const DriveProbe probe { [](const std::string& device) { return device.size() % 2 == 0; },
        [](const std::string& path) { return path.size() % 3 != 0; } };
    std::set<char> letters;
    std::set<std::string> points;
    for (const Drive& drive : AssignDrives(mounts, probe)) {
        FuzzCheck(drive.letter >= 'C' && drive.letter <= 'Z' && (drive.letter == 'C') == letters.empty());
        FuzzCheck(letters.insert(drive.letter).second && points.insert(drive.mountPoint).second);
        FuzzCheck(drive.type >= kDriveRemovable && drive.type <= kDriveRamDisk);
    }
    return 0;
}
