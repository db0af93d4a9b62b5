/*
 * Tries send() first and, once the descriptor proves not to be a socket, uses write() for the rest
 * of the call.
 */
#include "agent/WriteAll.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tw::agent {

bool WriteAll(int fd, const char* data, std::size_t length)
{
    bool socket = true;
    while (length > 0) {
        ssize_t written = socket ? ::send(fd, data, length, MSG_NOSIGNAL) : ::write(fd, data, length);
        if (written < 0 && errno == ENOTSOCK && socket) {
            socket = false;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // Zero must end the loop too, since repeating it could spin forever.
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace tw::agent
