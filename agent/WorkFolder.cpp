#include "agent/WorkFolder.h"

#include "agent/WriteAll.h"
#include "common/text/Format.h"
#include "common/text/SplitText.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tw::agent {
namespace {

Status errnoStatus(const std::string& what, int error)
{
    return Status::error(what + ": " + std::strerror(error), error);
}

} // namespace

Status PrepareWorkFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errnoStatus("Cannot create the work folder " + path, errno);
    struct stat facts { };
    if (::lstat(path.c_str(), &facts) != 0)
        return errnoStatus("Cannot read the work folder " + path, errno);
    if (!S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
        return Status::error("The work folder " + path + " is not a folder of this user");
    if ((facts.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
        return errnoStatus("Cannot make the work folder private " + path, errno);
    return Status::ok();
}

ConnectionFolder::ConnectionFolder(std::string path)
    : m_path(std::move(path))
{
}

ConnectionFolder::ConnectionFolder(ConnectionFolder&& other) noexcept
    : m_path(std::move(other.m_path))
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
    std::string pattern = workFolder + "/connection-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return errnoStatus("Cannot create a connection folder in " + workFolder, errno);
    return ConnectionFolder(std::move(pattern));
}

Status ConnectionFolder::WriteBytes(const std::string& name, const std::string& bytes) const
{
    return writeFile(name, bytes, 0600);
}

Status ConnectionFolder::WriteLines(
    const std::string& name, const std::vector<std::string>& lines, bool executable) const
{
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    return writeFile(name, content, executable ? 0700 : 0600);
}

Status ConnectionFolder::writeFile(const std::string& name, const std::string& content, unsigned mode) const
{
    // A new file under a temporary name, renamed over the old one: the rename
    // replaces whatever the name was (a link included) and never follows it.
    std::string temporary = m_path + "/.write-XXXXXX";
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isValid())
        return errnoStatus("Cannot write " + name, errno);
    const bool written = WriteAll(fd.get(), content.data(), content.size()) && ::fchmod(fd.get(), mode) == 0;
    const int error = errno;
    if (!written || ::rename(temporary.c_str(), FilePath(name).c_str()) != 0) {
        const int failure = written ? errno : error;
        ::unlink(temporary.c_str());
        return errnoStatus("Cannot write " + name, failure);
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
        return errnoStatus("Cannot read " + name, errno);
    std::string content;
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errnoStatus("Cannot read " + name, errno);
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
    return made ? Status::ok() : errnoStatus("Cannot make " + name + " executable", error);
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
