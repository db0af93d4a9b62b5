#include "platform/accounts/AccountsRoot.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"

namespace tw::accounts {
namespace {

constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;

int codeOfErrno(int error, int otherwise)
{
    if (error == ENOENT || error == ENOTDIR)
        return kFileNotFound;
    if (error == EACCES || error == EPERM || error == EROFS)
        return kAccessDenied;
    return otherwise;
}

} // namespace

AccountsRoot::AccountsRoot(std::filesystem::path root)
    : m_root(root.empty() ? std::filesystem::path("/") : std::move(root))
{
}

AccountsRoot AccountsRoot::fromEnvironment()
{
    const char* root = std::getenv("TARNWELL_ACCOUNTS_ROOT");
    return AccountsRoot(root != nullptr && *root != '\0' ? root : "/");
}

Result<std::string> readTextFile(const std::filesystem::path& file)
{
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isValid())
        return Status::error("Cannot open " + file.string(), codeOfErrno(errno, kReadFault));
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Status::error("Cannot read " + file.string(), codeOfErrno(errno, kReadFault));
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

Status writeTextFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const UniqueFd fd(::mkstemp(pattern.data()));
    if (!fd.isValid())
        return Status::error("Cannot write " + file.string(), codeOfErrno(errno, kWriteFault));
    bool written = ::fchmod(fd.get(), mode) == 0;
    std::size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t count = ::write(fd.get(), text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    // The data must be on disk before the rename makes it the file.
    written = written && ::fsync(fd.get()) == 0 && ::rename(pattern.c_str(), file.c_str()) == 0;
    if (!written) {
        const int error = errno;
        ::unlink(pattern.c_str());
        return Status::error("Cannot write " + file.string(), codeOfErrno(error, kWriteFault));
    }
    return Status::ok();
}

} // namespace tw::accounts
