/*
 * Keeps a Windows-style last error for each thread and translates errno values into such codes.
 * Translation is a table lookup that leaves the stored code alone; SetLastErrorFromErrno joins the
 * two by translating, storing and returning the code. Nothing here reads errno itself, so callers
 * pass in the value they saved.
 */
#include "platform/winerror/LastErrorCode.h"

#include "platform/winerror/WinErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace tw::winerror {
namespace {

// Each thread starts at ERROR_SUCCESS and never sees a code another thread stored.
thread_local std::uint32_t t_lastError = ERROR_SUCCESS;

struct ErrnoCode {
    int error;
    std::uint32_t code;
};

// Several errno values may share a code, as EPERM and EACCES do, so a code cannot be turned back
// into one errno. The search takes the first matching row.
constexpr ErrnoCode kErrnoCodes[] = {
    { EPERM, ERROR_ACCESS_DENIED },
    { EACCES, ERROR_ACCESS_DENIED },
    { EROFS, ERROR_WRITE_PROTECT },
    { ENOENT, ERROR_FILE_NOT_FOUND },
    { ENOTDIR, ERROR_PATH_NOT_FOUND },
    { ELOOP, ERROR_CANT_RESOLVE_FILENAME },
    { EBADF, ERROR_INVALID_HANDLE },
    { ENOMEM, ERROR_NOT_ENOUGH_MEMORY },
    { EINVAL, ERROR_INVALID_PARAMETER },
    { EEXIST, ERROR_ALREADY_EXISTS },
    { EISDIR, ERROR_DIRECTORY },
    { ENOTEMPTY, ERROR_DIR_NOT_EMPTY },
    { ENOSPC, ERROR_DISK_FULL },
    { EDQUOT, ERROR_DISK_FULL },
    { EMFILE, ERROR_TOO_MANY_OPEN_FILES },
    { ENFILE, ERROR_TOO_MANY_OPEN_FILES },
    { EBUSY, ERROR_BUSY },
    { EAGAIN, ERROR_BUSY },
    { ETXTBSY, ERROR_SHARING_VIOLATION },
    { EINTR, ERROR_OPERATION_ABORTED },
    { ECANCELED, ERROR_CANCELLED },
    { ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE },
    { EXDEV, ERROR_NOT_SAME_DEVICE },
    { EIO, ERROR_IO_DEVICE },
    { ENXIO, ERROR_BAD_UNIT },
    { ENODEV, ERROR_BAD_UNIT },
    { ESPIPE, ERROR_SEEK_ON_DEVICE },
    { EPIPE, ERROR_BROKEN_PIPE },
    { ENOSYS, ERROR_CALL_NOT_IMPLEMENTED },
    { ENOTSUP, ERROR_NOT_SUPPORTED },
    { ETIMEDOUT, ERROR_TIMEOUT },
    { ECHILD, ERROR_WAIT_NO_CHILDREN },
    { EFBIG, ERROR_FILE_TOO_LARGE },
    { ENOEXEC, ERROR_BAD_EXE_FORMAT },
    { E2BIG, ERROR_BAD_ARGUMENTS },
    { EFAULT, ERROR_INVALID_ADDRESS },
    { EOVERFLOW, ERROR_ARITHMETIC_OVERFLOW },
    { EILSEQ, ERROR_NO_UNICODE_TRANSLATION },
    { EDEADLK, ERROR_POSSIBLE_DEADLOCK },
};

} // namespace

std::uint32_t GetLastError()
{
    return t_lastError;
}

void SetLastError(std::uint32_t code)
{
    t_lastError = code;
}

std::uint32_t ErrorFromErrno(int error)
{
    // Zero has no row in the table and would otherwise come out as ERROR_GEN_FAILURE.
    if (error == 0)
        return ERROR_SUCCESS;
    const auto found = std::find_if(std::begin(kErrnoCodes), std::end(kErrnoCodes),
        [error](const ErrnoCode& entry) { return entry.error == error; });
    // An errno without a row still yields a failure code, never ERROR_SUCCESS.
    return found == std::end(kErrnoCodes) ? ERROR_GEN_FAILURE : found->code;
}

// Passing 0 stores ERROR_SUCCESS, which clears the thread's earlier error.
std::uint32_t SetLastErrorFromErrno(int error)
{
    const std::uint32_t code = ErrorFromErrno(error);
    SetLastError(code);
    return code;
}

} // namespace tw::winerror
