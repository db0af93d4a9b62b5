// tw_loopback_echo <port>: the benchmarks' loopback echo as a program of its
// own. Listens on 127.0.0.1:<port> and echoes every connection until it is
// killed; exits with 1 when it cannot listen.

#include "common/net/bench/EchoService.h"
#include "platform/posix/UniqueFd.h"
#include "testing/Loopback.h"

#include <sys/socket.h>

#include <charconv>
#include <cstdint>
#include <cstring>

int main(int argc, char** argv)
{
    std::uint16_t port = 0;
    if (argc != 2 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), port).ec != std::errc() || port == 0)
        return 1;
    const tw::UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int reuse = 1;
    const sockaddr_in address = tw::testsupport::loopbackAddress(port);
    if (!listener.isValid() || ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
        || ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener.get(), SOMAXCONN) != 0)
        return 1;
    tw::net::bench::ServeEcho(listener.get());
    return 1;
}
