#include "libs/authclient/tests/FakeServer.h"

#include "common/net/WireFormat.h"
#include "testing/Loopback.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tw::authclient::testing {

FakeServer::FakeServer(Script script, bool answerFlags, bool ipv6)
{
    testsupport::ListeningSocket listener = ipv6 ? testsupport::listenLoopbackV6(1) : testsupport::listenLoopback(1);
    m_listener = std::move(listener.socket);
    m_port = listener.port;
    m_thread = std::thread([this, script = std::move(script), answerFlags] {
        const int socket = ::accept(m_listener.get(), nullptr, nullptr);
        if (socket < 0)
            return;
        if (answerFlags && ReadBytes(socket, net::kHeaderSize).size() == net::kHeaderSize) {
            std::vector<std::uint8_t> reply(net::kHeaderSize, 0);
            net::storeLe32(reply.data(), static_cast<std::uint32_t>(net::kHeaderSize));
            net::storeLe32(reply.data() + net::kOpcodeOffset, 26);
            SendBytes(socket, reply);
        }
        script(socket);
        ::close(socket);
    });
}

FakeServer::~FakeServer()
{
    // Wakes the accept; the socket is closed after the thread is gone.
    ::shutdown(m_listener.get(), SHUT_RDWR);
    m_thread.join();
}

std::vector<std::uint8_t> FakeServer::ReadBytes(int socket, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::recv(socket, bytes.data() + done, count - done, 0);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::vector<std::uint8_t> FakeServer::ReadMessage(int socket)
{
    std::vector<std::uint8_t> message = ReadBytes(socket, net::kHeaderSize);
    if (message.size() < net::kHeaderSize)
        return message;
    const std::vector<std::uint8_t> rest = ReadBytes(socket, net::loadLe32(message.data()) - net::kHeaderSize);
    message.insert(message.end(), rest.begin(), rest.end());
    return message;
}

void FakeServer::SendBytes(int socket, const std::vector<std::uint8_t>& bytes)
{
    ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

} // namespace tw::authclient::testing
