#pragma once
// Quenra::FileAttributes, Quenra::ChecksumFile and Quenra::BuildFileList:
// what a script reads of files and folders. Thread-safe.
//
// Attribute words onto Linux facts: "directory" a folder, "reparse-point" a
// symbolic link (never followed), "read-only" no write bit or immutable,
// "hidden" a name that starts with ".", "system" a device, pipe or socket,
// "compressed" and "encrypted" the inode flags, "sparse-file" a regular
// file holding fewer blocks than its size, "archive" a regular file not
// marked no-dump, "normal" when no other word applies. "offline" and
// "temporary" never apply.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::quenra::files {

struct FileFacts {
    std::string attributes; // the words, each followed by a blank
    std::string creation; // FormatFileTime; empty where the file system keeps no birth time
    std::string lastAccess;
    std::string lastWrite;
    std::string size; // "%uKB", rounded up
};

// False when the file's facts cannot be read (all texts then empty).
bool FileAttributes(const std::string& path, FileFacts& facts);

// The words of a Windows attribute set, in the table's order.
std::string AttributeWords(std::uint32_t attributes);

// The reflected CRC-32 (polynomial 0xEDB88320) continued from `value`,
// without the usual start and final inversions.
std::uint32_t Crc32Update(std::uint32_t value, std::string_view bytes);

// "%08X" of Crc32Update from 0 over the file's bytes. False with an empty
// checksum when the file cannot be opened, is no regular file (a folder, a
// FIFO, a device or a socket, also through a link) or a read fails.
bool ChecksumFile(const std::string& path, std::string& checksum);

// The entries below `root` (joined with "/"), in the order the folder lists
// them; with `subDirs`, a folder's entries come before the folder itself.
// Symbolic links to folders are listed but not entered. An empty `suffixes`
// takes every entry; otherwise an entry whose name ends with one of them,
// without regard to case.
std::vector<std::string> BuildFileList(const std::string& root, bool subDirs, const std::vector<std::string>& suffixes);

} // namespace tw::quenra::files
