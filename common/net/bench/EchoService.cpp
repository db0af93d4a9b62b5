/*
 * Serves a TCP echo: the calling thread accepts, and a detached thread per connection sends back
 * what it reads.
 */
#include "common/net/bench/EchoService.h"

#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace tw::net::bench {

void ServeEcho(int listener)
{
    for (int peer; (peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        std::thread([peer] {
            std::vector<char> buffer(kEchoChunk);
            for (ssize_t got; (got = ::recv(peer, buffer.data(), buffer.size(), 0)) > 0;) {
                // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE,
                // which would end the process.
                if (::send(peer, buffer.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL) != got)
                    break;
            }
            ::close(peer);
        }).detach();
    }
}

} // namespace tw::net::bench
