#include "agentmodule/src/files/FileFacts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/core/TimeText.h"
#include "platform/codec/CharClass.h"
#include "platform/posix/UniqueFd.h"

namespace tw::quenra::files {
namespace {

struct AttributeWord {
    std::uint32_t bit;
    const char* word;
};
constexpr std::array<AttributeWord, 12> kAttributeWords { {
    { 0x20, "archive " },
    { 0x800, "compressed " },
    { 0x10, "directory " },
    { 0x40, "encrypted " },
    { 0x2, "hidden " },
    { 0x80, "normal " },
    { 0x1000, "offline " },
    { 0x1, "read-only " },
    { 0x400, "reparse-point " },
    { 0x200, "sparse-file " },
    { 0x4, "system " },
    { 0x100, "temporary " },
} };

std::uint32_t attributesOf(const std::string& path, const struct statx& facts)
{
    const std::uint32_t type = facts.stx_mode & S_IFMT;
    std::uint32_t attributes = 0;
    if (type == S_IFDIR)
        attributes |= 0x10;
    else if (type == S_IFLNK)
        attributes |= 0x400;
    else if (type == S_IFREG && (facts.stx_attributes & STATX_ATTR_NODUMP) == 0)
        attributes |= 0x20;
    else if (type != S_IFREG)
        attributes |= 0x4;
    if ((facts.stx_mode & 0222) == 0 || (facts.stx_attributes & STATX_ATTR_IMMUTABLE) != 0)
        attributes |= 0x1;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 1 && name.front() == '.' && name != "..")
        attributes |= 0x2;
    if ((facts.stx_attributes & STATX_ATTR_COMPRESSED) != 0)
        attributes |= 0x800;
    if ((facts.stx_attributes & STATX_ATTR_ENCRYPTED) != 0)
        attributes |= 0x40;
    if (type == S_IFREG && facts.stx_blocks * 512 < facts.stx_size)
        attributes |= 0x200;
    return attributes == 0 ? 0x80 : attributes;
}

std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t index = 0; index < 256; ++index) {
        std::uint32_t value = index;
        for (int step = 0; step < 8; ++step)
            value = (value & 1) != 0 ? 0xEDB88320U ^ (value >> 1) : value >> 1;
        table[index] = value;
    }
    return table;
}

bool endsWithNoCase(const std::string& name, const std::string& suffix)
{
    // ASCII letters fold alike in every locale; other bytes stay.
    return name.size() >= suffix.size()
        && text::EqualsNoCaseAscii(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// The folder's entries but "." and "..", in the order it lists them; the
// folder is closed before its sub-folders are entered, so a walk holds one
// descriptor however deep the tree goes.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing)
        return entries;
    while (const dirent* entry = ::readdir(listing.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back(std::move(name));
    }
    return entries;
}

// One folder of a walk: its entries and the one it is at.
struct WalkLevel {
    std::string folder;
    std::vector<std::string> entries;
    std::size_t next = 0;
};

// Depth first, a folder's entries before the folder itself. The walk keeps
// its folders on the heap rather than in nested calls: a tree may be as deep
// as a path's length allows, and the calling thread's stack may be small (a
// script thread's).
void collect(
    const std::string& root, bool subDirs, const std::vector<std::string>& suffixes, std::vector<std::string>& names)
{
    // Lists the level's current entry when it matches and moves past it.
    const auto take = [&](WalkLevel& level) {
        const std::string& name = level.entries[level.next++];
        const bool matches = suffixes.empty()
            || std::any_of(suffixes.begin(), suffixes.end(),
                [&](const std::string& suffix) { return endsWithNoCase(name, suffix); });
        if (matches)
            names.push_back(level.folder + "/" + name);
    };
    std::vector<WalkLevel> levels;
    levels.push_back({ root, entriesOf(root) });
    while (!levels.empty()) {
        WalkLevel& level = levels.back();
        if (level.next == level.entries.size()) {
            levels.pop_back();
            if (!levels.empty())
                take(levels.back()); // the folder whose entries were just listed
            continue;
        }
        std::string path = level.folder + "/" + level.entries[level.next];
        struct stat facts { };
        if (subDirs && ::lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode)) {
            std::vector<std::string> entries = entriesOf(path);
            levels.push_back({ std::move(path), std::move(entries) });
            continue;
        }
        take(level);
    }
}

} // namespace

std::string AttributeWords(std::uint32_t attributes)
{
    std::string words;
    for (const AttributeWord& each : kAttributeWords) {
        if ((attributes & each.bit) != 0)
            words += each.word;
    }
    return words;
}

bool FileAttributes(const std::string& path, FileFacts& facts)
{
    facts = {};
    struct statx raw { };
    if (!IsPathText(path)
        || ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &raw) != 0)
        return false;
    facts.attributes = AttributeWords(attributesOf(path, raw));
    if ((raw.stx_mask & STATX_BTIME) != 0)
        facts.creation = FormatFileTime(FileTimeOf(raw.stx_btime.tv_sec, raw.stx_btime.tv_nsec));
    facts.lastAccess = FormatFileTime(FileTimeOf(raw.stx_atime.tv_sec, raw.stx_atime.tv_nsec));
    facts.lastWrite = FormatFileTime(FileTimeOf(raw.stx_mtime.tv_sec, raw.stx_mtime.tv_nsec));
    facts.size = std::to_string((raw.stx_size + 1023) / 1024) + "KB";
    return true;
}

std::uint32_t Crc32Update(std::uint32_t value, std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = crcTable();
    for (const char byte : bytes)
        value = (value >> 8) ^ table[(value ^ static_cast<unsigned char>(byte)) & 0xFF];
    return value;
}

bool ChecksumFile(const std::string& path, std::string& checksum)
{
    checksum.clear();
    if (!IsPathText(path))
        return false;
    // Only a regular file is read: without a writer a FIFO's open would wait
    // for one, and a device may give bytes for ever (/dev/zero) or wait for
    // them (a terminal).
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat facts { };
    if (!file.isValid() || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return false;
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::string block(262144, '\0');
    std::uint32_t value = 0;
    for (;;) {
        const ssize_t count = ::read(file.get(), block.data(), block.size());
        if (count < 0)
            return false;
        if (count == 0)
            break;
        value = Crc32Update(value, std::string_view(block.data(), static_cast<std::size_t>(count)));
    }
    std::array<char, 9> text {};
    std::snprintf(text.data(), text.size(), "%08X", value);
    checksum = text.data();
    return true;
}

std::vector<std::string> BuildFileList(const std::string& root, bool subDirs, const std::vector<std::string>& suffixes)
{
    std::vector<std::string> names;
    if (IsPathText(root))
        collect(root, subDirs, suffixes, names);
    return names;
}

} // namespace tw::quenra::files
