/*
 * Saves bytes to a new, uniquely named temporary file and hands its path to the caller, who then
 * owns the file. The first error ends the writing and is kept through the close, after which the
 * partial file is removed.
 */
#include "libs/authclient/src/FetchedFile.h"

#include "common/net/LastError.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tw::authclient {
namespace {

std::string systemErrorText(int error)
{
    return text::CLastError(winerror::ErrorFromErrno(error)).GetText();
}

} // namespace

bool WriteFetchedFile(std::string_view bytes, std::string& fileName, std::string& errorText)
{
    const char* folder = std::getenv("TMPDIR");
    // mkostemp replaces the six X characters in place, so `name` holds the real path afterwards.
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/KORXXXXXX";
    UniqueFd file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.isValid()) {
        errorText = "Cannot create a temporary file - " + systemErrorText(errno);
        return false;
    }
    // The error of the call that failed, taken at once: a later call may
    // change errno or leave it as it was.
    int error = 0;
    std::size_t written = 0;
    while (written < bytes.size() && error == 0) {
        // write may take fewer bytes than asked: with 10 bytes and a first count of 4, the next
        // call starts at byte 4 with 6 left.
        const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = errno;
        else if (count == 0)
            error = ENOSPC;
        else
            written += static_cast<std::size_t>(count);
    }
    // Closing can report a delayed write error, so it counts as a failure too, but never replaces
    // an earlier one.
    if (file.close() != 0 && error == 0)
        error = errno;
    if (error != 0) {
        errorText = "Cannot write the temporary file " + name + " - " + systemErrorText(error);
        ::unlink(name.c_str());
        return false;
    }
    fileName = std::move(name);
    return true;
}

} // namespace tw::authclient
