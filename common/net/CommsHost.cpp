/*
 * Provides the default blocking wait and a host that writes errors to standard error.
 */
#include "common/net/CommsHost.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace tw::net {

void CommsHost::waitReadable(int socket)
{
    pollfd entry { socket, POLLIN, 0 };
    // A signal may interrupt the wait, so EINTR polls again; other failures end it.
    while (poll(&entry, 1, -1) < 0 && errno == EINTR) { }
}

void StderrCommsHost::logError(const std::string& title, const std::vector<std::string>& lines)
{
    // Shared by all instances, so entries from different threads do not interleave.
    static std::mutex lock;
    const std::lock_guard guard(lock);
    std::fprintf(stderr, "%s\n", title.c_str());
    for (const std::string& line : lines)
        std::fprintf(stderr, "  %s\n", line.c_str());
}

void StderrCommsHost::logTrace(const std::string&, const std::vector<std::string>&) { }

CommsHost& stderrCommsHost()
{
    static StderrCommsHost host;
    return host;
}

} // namespace tw::net
