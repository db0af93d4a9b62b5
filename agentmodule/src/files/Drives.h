#pragma once
// Quenra::AllLogicalDrives and Quenra::GetDriveInfo over the module's drive
// letters (DriveMap.h). A drive's root is its letter, a colon and a
// backslash ("C:\"), as scripts know it; sizes are whole megabytes.

#include <cstdint>
#include <string>
#include <vector>

#include "agentmodule/src/files/DriveMap.h"

namespace tw::quenra::files {

struct DriveListing {
    std::vector<std::string> names; // "C:\ label"; a drive without a label ends in the blank
    std::vector<std::string> types; // DriveTypeText
    std::vector<std::int64_t> sizes; // total, MB
    std::vector<std::int64_t> frees; // total free, MB
};

// Appends the drives that are not removable and whose sizes can be read
// (statvfs of the mount point); the number appended.
int AllLogicalDrives(const std::vector<Drive>& drives, DriveListing& listing);

struct DriveInfo {
    std::vector<std::string> myComputer; // "C:" of fixed, CD-ROM, RAM-disk and remote drives
    std::vector<std::string> local; // the same without the remote drives
    std::string sysdisk; // %SystemDrive%, expanded
    std::string winnt; // %SystemRoot%, expanded
    std::string system32; // %SystemRoot%/System32, expanded
};

DriveInfo GetDriveInfo(const std::vector<Drive>& drives);

} // namespace tw::quenra::files
