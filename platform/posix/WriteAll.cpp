/*
 * Moves a cursor past what each write(2) took until nothing is left, so a length of zero succeeds
 * without a call.
 */
#include "platform/posix/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace tw {

bool writeAll(int fd, const void* data, std::size_t length)
{
    const char* next = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = ::write(fd, next, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        // Repeating a write that takes nothing could loop for ever.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        next += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace tw
