/*
 * Two free functions built on environment variables: one tells whether the service manager started
 * this process, the other sends it a state line as a single datagram. Neither keeps state between
 * calls; the environment is read afresh, and a send opens its own socket.
 */
#include "platform/service/ServiceManager.h"

#include "platform/posix/UniqueFd.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tw::service {

bool startedByServiceManager()
{
    const char* invocation = std::getenv("INVOCATION_ID");
    return invocation && *invocation && ::getppid() == 1;
}

bool notifyServiceManager(std::string_view state)
{
    const char* path = std::getenv("NOTIFY_SOCKET");
    if (!path || (path[0] != '/' && path[0] != '@'))
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::strlen(path);
    if (length >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path, length);
    // A leading "@" names a socket in the abstract namespace.
    if (path[0] == '@')
        address.sun_path[0] = '\0';
    const UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.isValid())
        return false;
    // The length covers the name without a terminating zero. In the abstract namespace counted
    // bytes belong to the name, so one more would address a different socket.
    const auto addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
    const ssize_t sent = ::sendto(
        fd.get(), state.data(), state.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), addressLength);
    return sent == static_cast<ssize_t>(state.size());
}

} // namespace tw::service
