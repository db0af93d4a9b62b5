#include "platform/posix/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text/StringUtilities.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

namespace tw {
namespace atomic_file {

// A marker no one names a file of their own with, so the sweep of old
// temporaries never takes a user's "layout.xml.backup" for one.
constexpr std::string_view kTemporarySuffix = ".partial-XXXXXX";

// The new file takes no more of the mode than the file it replaces had, and
// its owner and group where this writer may give them: a file the user made
// private stays private when rewritten. Group rights granted to a group the
// writer cannot give are not handed to the writer's own group.
int keepTargetsAccess(int fd, const std::filesystem::path& file, mode_t mode)
{
    struct stat target { };
    if (::lstat(file.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
        return ::fchmod(fd, mode) != 0 ? errno : 0;
    if (::fchown(fd, target.st_uid, target.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
    mode_t kept = mode & target.st_mode & 07777;
    struct stat made { };
    if (::fstat(fd, &made) != 0)
        return errno;
    if (made.st_gid != target.st_gid)
        kept &= ~static_cast<mode_t>(S_IRWXG);
    return ::fchmod(fd, kept) != 0 ? errno : 0;
}

} // namespace atomic_file

bool isNameMadeOf(std::string_view name, std::string_view pattern)
{
    constexpr std::size_t kRandom = 6;
    if (name.size() != pattern.size() || pattern.size() < kRandom
        || name.substr(0, name.size() - kRandom) != pattern.substr(0, name.size() - kRandom))
        return false;
    return std::all_of(name.end() - kRandom, name.end(),
        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

Status writeFileAtomically(
    const std::filesystem::path& file, std::string_view text, mode_t mode, Durability durability, Existing existing)
{
    std::string temporary = temporaryPatternBeside(file.string(), atomic_file::kTemporarySuffix);
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isValid())
        return Status::error("cannot write " + file.string() + ": " + std::strerror(errno), errno);
    int error = writeAll(fd.get(), text) ? 0 : errno;
    if (error == 0)
        error = atomic_file::keepTargetsAccess(fd.get(), file, mode);
    if (error == 0 && durability == Durability::Flushed && ::fsync(fd.get()) != 0)
        error = errno;
    if (fd.close() != 0 && error == 0)
        error = errno;
    const unsigned flags = existing == Existing::Keep ? RENAME_NOREPLACE : 0;
    if (error == 0 && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), flags) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Status::error("cannot write " + file.string() + ": " + std::strerror(error), error);
    }
    return Status::ok();
}

void removeStaleTemporaries(const std::filesystem::path& file)
{
    const std::filesystem::path pattern = temporaryPatternBeside(file.string(), atomic_file::kTemporarySuffix);
    const std::string patternName = pattern.filename().string();
    const std::filesystem::path parent = pattern.parent_path();
    DIR* const folder = ::opendir(parent.empty() ? "." : parent.c_str());
    if (folder == nullptr)
        return;
    const auto staleBefore = std::chrono::system_clock::now() - kStaleTemporaryAge;
    const std::time_t limit = std::chrono::system_clock::to_time_t(staleBefore);
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(folder)) {
        if (!isNameMadeOf(entry->d_name, patternName))
            continue;
        struct stat info { };
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == self && info.st_mtime < limit)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

std::string temporaryPatternBeside(const std::string& file, std::string_view suffix)
{
    constexpr std::size_t kMaxEntryBytes = 255;
    const std::size_t room = kMaxEntryBytes - std::min(suffix.size(), kMaxEntryBytes - 1);
    const std::size_t slash = file.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(file).substr(nameStart);
    // A first character longer than the room is cut inside: a name of
    // nothing would be the folder's own temporary.
    const std::string_view cut = text::cutUtf8(name, room);
    return file.substr(0, nameStart + (cut.empty() ? std::min(name.size(), room) : cut.size())) + std::string(suffix);
}

} // namespace tw
