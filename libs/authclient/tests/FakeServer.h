#pragma once
// A one-connection server on 127.0.0.1 whose behaviour the test scripts:
// it accepts one client and runs the script with the connected socket on its
// own thread. It first answers the library's configuration-flags request
// (a bare 16-byte header) with an empty 16-byte reply unless told not to.

#include "platform/posix/UniqueFd.h"

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace tw::authclient::testing {

class FakeServer {
public:
    using Script = std::function<void(int socket)>;

    // On ::1 for `ipv6`, where Port() is 0 when the machine has no ::1.
    explicit FakeServer(Script script, bool answerFlags = true, bool ipv6 = false);
    // Closes the listening socket and joins the thread.
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::uint16_t Port() const { return m_port; }

    // Helpers for scripts: read exactly `count` bytes (fewer when the peer
    // closes), read one whole opcode-1000 request, send bytes.
    static std::vector<std::uint8_t> ReadBytes(int socket, std::size_t count);
    static std::vector<std::uint8_t> ReadMessage(int socket);
    static void SendBytes(int socket, const std::vector<std::uint8_t>& bytes);

private:
    UniqueFd m_listener;
    std::uint16_t m_port = 0;
    std::thread m_thread;
};

} // namespace tw::authclient::testing
