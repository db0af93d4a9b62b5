/*
 * Supplies the file size limit that RunsInLimitedChild sets in the forked child before the write.
 */
#include "testing/FileSizeLimit.h"

#include "testing/LimitedChild.h"

#include <sys/resource.h>

#include <csignal>

namespace tw::testsupport {

std::optional<bool> WritesWithFileSizeLimit(std::size_t bytes, const std::function<bool()>& write)
{
    const auto limit = [bytes] {
        rlimit size {};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = bytes;
        // Left at its default, SIGXFSZ would end the child before the write could return EFBIG.
        return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &size) == 0;
    };
    return RunsInLimitedChild(limit, write);
}

} // namespace tw::testsupport
