#include "agent/WorkFolder.h"

#include "agent/WriteAll.h"
#include "common/text/Format.h"
#include "common/text/SplitText.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace tw::agent {
namespace work_folder {

Status errnoStatus(const std::string& what, int error)
{
    return Status::error(what + ": " + std::strerror(error), error);
}

// A file an earlier write of the agent's left: a regular file of the
// agent's user with no other name.
bool rewritable(const struct stat& facts)
{
    return S_ISREG(facts.st_mode) && facts.st_nlink == 1 && facts.st_uid == ::geteuid();
}

// The file at `path` rewritten in place, with `mode`, when it is rewritable:
// no new inode, which on ext4 costs more than the write. Nothing, with the
// file left as it was, when there is no such file or it is anything else (a
// link, a folder, a pipe, a file with another name or owner).
std::optional<Status> rewriteInPlace(
    const std::string& path, const std::string& name, const std::string& content, unsigned mode)
{
    // Only a regular file is opened: opening a device or a pipe may do more
    // than open it.
    struct stat found { };
    if (::lstat(path.c_str(), &found) != 0 || !rewritable(found))
        return std::nullopt;
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened { };
    if (!fd.isValid() || ::fstat(fd.get(), &opened) != 0 || !rewritable(opened) || opened.st_dev != found.st_dev
        || opened.st_ino != found.st_ino)
        return std::nullopt;
    const bool written = ::ftruncate(fd.get(), 0) == 0 && WriteAll(fd.get(), content.data(), content.size())
        && ((opened.st_mode & 07777) == mode || ::fchmod(fd.get(), mode) == 0);
    return written ? Status::ok() : errnoStatus("Cannot write " + name, errno);
}

// The lines, each followed by "\n".
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    return content;
}

// The folder at `path`, open (never through a link) and flock'ed in `mode`
// (LOCK_SH, LOCK_EX, with LOCK_NB not waiting); invalid when it cannot be.
UniqueFd lockFolder(int at, const char* path, int mode)
{
    return openLocked(at, path, O_RDONLY | O_DIRECTORY, mode);
}

// Removes the connection folders that no agent holds: those of an agent that
// was killed. The work folder's exclusive lock keeps out every agent making
// a folder, which holds it shared until its folder is locked.
void removeLeftConnections(const std::string& path)
{
    const UniqueFd work = lockFolder(AT_FDCWD, path.c_str(), LOCK_EX);
    UniqueFd listed(work.isValid() ? ::fcntl(work.get(), F_DUPFD_CLOEXEC, 0) : -1);
    DIR* const entries = listed.isValid() ? ::fdopendir(listed.get()) : nullptr;
    if (entries == nullptr)
        return;
    (void)listed.release(); // closedir closes it
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.starts_with("connection-") && lockFolder(work.get(), name.c_str(), LOCK_EX | LOCK_NB).isValid())
            left.push_back(name);
    }
    ::closedir(entries);
    std::error_code ignored;
    for (const std::string& name : left)
        std::filesystem::remove_all(path + "/" + name, ignored);
}

} // namespace work_folder

Status PrepareWorkFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return work_folder::errnoStatus("Cannot create the work folder " + path, errno);
    struct stat facts { };
    if (::lstat(path.c_str(), &facts) != 0)
        return work_folder::errnoStatus("Cannot read the work folder " + path, errno);
    if (!S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
        return Status::error("The work folder " + path + " is not a folder of this user");
    if ((facts.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
        return work_folder::errnoStatus("Cannot make the work folder private " + path, errno);
    work_folder::removeLeftConnections(path);
    return Status::ok();
}

ConnectionFolder::ConnectionFolder(std::string path, UniqueFd lock)
    : m_path(std::move(path))
    , m_lock(std::move(lock))
{
}

ConnectionFolder::ConnectionFolder(ConnectionFolder&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_lock(std::move(other.m_lock))
{
    other.m_path.clear();
}

ConnectionFolder::~ConnectionFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

Result<ConnectionFolder> ConnectionFolder::Create(const std::string& workFolder)
{
    const UniqueFd work = work_folder::lockFolder(AT_FDCWD, workFolder.c_str(), LOCK_SH);
    std::string pattern = workFolder + "/connection-XXXXXX";
    if (!work.isValid() || !::mkdtemp(pattern.data()))
        return work_folder::errnoStatus("Cannot create a connection folder in " + workFolder, errno);
    UniqueFd lock = work_folder::lockFolder(AT_FDCWD, pattern.c_str(), LOCK_EX | LOCK_NB);
    if (!lock.isValid()) {
        const int error = errno;
        ::rmdir(pattern.c_str());
        return work_folder::errnoStatus("Cannot lock the connection folder " + pattern, error);
    }
    return ConnectionFolder(std::move(pattern), std::move(lock));
}

Status ConnectionFolder::WriteBytes(const std::string& name, const std::string& bytes) const
{
    return writeFile(name, bytes, 0600, true);
}

Status ConnectionFolder::WriteLines(
    const std::string& name, const std::vector<std::string>& lines, bool executable) const
{
    return writeFile(name, work_folder::joinLines(lines), executable ? 0700 : 0600, true);
}

Status ConnectionFolder::StoreLines(const std::string& name, const std::vector<std::string>& lines) const
{
    return writeFile(name, work_folder::joinLines(lines), 0600, false);
}

Status ConnectionFolder::writeFile(
    const std::string& name, const std::string& content, unsigned mode, bool inPlace) const
{
    if (std::optional<Status> rewritten
        = inPlace ? work_folder::rewriteInPlace(FilePath(name), name, content, mode) : std::nullopt)
        return *rewritten;
    // A new file under a temporary name, renamed over the old one: the rename
    // replaces whatever the name was (a link included) and never follows it.
    std::string temporary = m_path + "/.write-XXXXXX";
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isValid())
        return work_folder::errnoStatus("Cannot write " + name, errno);
    const bool written = WriteAll(fd.get(), content.data(), content.size()) && ::fchmod(fd.get(), mode) == 0;
    const int error = errno;
    if (!written || ::rename(temporary.c_str(), FilePath(name).c_str()) != 0) {
        const int failure = written ? errno : error;
        ::unlink(temporary.c_str());
        return work_folder::errnoStatus("Cannot write " + name, failure);
    }
    return Status::ok();
}

Result<std::string> ConnectionFolder::ReadBytes(const std::string& name, std::size_t limit, bool& truncated) const
{
    truncated = false;
    const UniqueFd fd(::open(FilePath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isValid() && errno == ENOENT)
        return std::string();
    if (!fd.isValid())
        return work_folder::errnoStatus("Cannot read " + name, errno);
    std::string content;
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return work_folder::errnoStatus("Cannot read " + name, errno);
        if (got == 0)
            break;
        const std::size_t room = limit - content.size();
        content.append(chunk, std::min(room, static_cast<std::size_t>(got)));
        if (static_cast<std::size_t>(got) > room) {
            truncated = true;
            break;
        }
    }
    return content;
}

Status ConnectionFolder::MakeExecutable(const std::string& name) const
{
    const UniqueFd fd(::open(FilePath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const bool made = fd.isValid() && ::fchmod(fd.get(), 0700) == 0;
    const int error = errno;
    return made ? Status::ok() : work_folder::errnoStatus("Cannot make " + name + " executable", error);
}

bool ConnectionFolder::Exists(const std::string& name) const
{
    struct stat facts { };
    return ::lstat(FilePath(name).c_str(), &facts) == 0;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines = text::Split(text, "\n");
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    return lines;
}

} // namespace tw::agent
