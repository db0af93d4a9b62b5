#include "libs/authclient/tests/FakeServer.h"

#include "common/net/WireFormat.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::authclient::testing {

FakeServer::FakeServer(Script script, bool answerFlags)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 1);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, script = std::move(script), answerFlags] {
        const int socket = ::accept(m_listener, nullptr, nullptr);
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
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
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
