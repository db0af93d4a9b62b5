/*
 * Reads, locks and replaces files under one configurable root. A change takes lockForChange, keeps
 * the descriptor it returns, reads with readTextFile, edits the text and hands it to
 * writeTextFileAtomically; letting the descriptor go earlier would let another writer in between.
 * Failures leave as Windows error codes, which codeOfErrno picks from the system's errno.
 */
#include "platform/accounts/AccountsRoot.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/accounts/AccountErrors.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

namespace tw::accounts {
namespace {

constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;

// Several errno values share one code: EROFS counts as access denied just as EACCES does, while
// EIO, for instance, comes back as `otherwise`.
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
    if (!readWhole(fd.get(), text))
        return Status::error("Cannot read " + file.string(), codeOfErrno(errno, kReadFault));
    return text;
}

Status writeTextFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Under the change's lock an old temporary beside the file is a killed
    // change's: left, they would pile up.
    removeStaleTemporaries(file);
    const Status written = writeFileAtomically(file, text, mode);
    return written ? written : Status::error("Cannot write " + file.string(), codeOfErrno(written.code(), kWriteFault));
}

Result<UniqueFd> lockForChange(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // The lock sits on a file of its own because a write replaces the target by rename: a lock on
    // the target would stay with the old file, and a later writer would lock the new one without
    // waiting.
    Result<UniqueFd> lock = lockExclusively(file.string() + ".lock");
    if (!lock)
        return Status::error("Cannot lock " + file.string(), codeOfErrno(lock.status().code(), kWriteFault));
    return lock;
}

} // namespace tw::accounts
