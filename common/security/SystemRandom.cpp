/*
 * Draws bytes from getrandom until the caller's buffer is full, because one call may deliver fewer
 * than asked.
 */
#include "common/security/SystemRandom.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace tw::security {

Status FillSystemRandom(void* buffer, std::size_t length)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::getrandom(bytes + filled, length - filled, 0);
        // A call interrupted by a signal delivered nothing, so the same stretch is asked for
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::error(std::string("no random bytes from the system: ") + std::strerror(errno), errno);
        filled += static_cast<std::size_t>(got);
    }
    return Status::ok();
}

} // namespace tw::security
