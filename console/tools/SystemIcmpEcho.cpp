/*
 * Backs the echo and resolver interfaces with the operating system's ICMP sockets and getaddrinfo.
 */
#include "console/tools/SystemIcmpEcho.h"

#include <netdb.h>
#include <sys/socket.h>

namespace tw::tools {

namespace {

// Owns the opened echo object, so it lives exactly as long as the channel the caller holds.
class SystemChannel final : public IcmpEchoChannel {
public:
    explicit SystemChannel(icmp::IcmpEcho echo)
        : m_echo(std::move(echo))
    {
    }
    icmp::EchoReply Send(
        const in_addr& target, std::uint8_t ttl, std::chrono::milliseconds timeout, const std::string& data) override
    {
        return m_echo.Send(target, ttl, timeout, data);
    }

private:
    icmp::IcmpEcho m_echo;
};

} // namespace

Result<std::unique_ptr<IcmpEchoChannel>> SystemIcmpEcho::Open() const
{
    Result<icmp::IcmpEcho> echo = icmp::IcmpEcho::Open();
    if (!echo)
        return Status::error("datagram and raw ICMP sockets tried; " + echo.status().message(), echo.status().code());
    return std::unique_ptr<IcmpEchoChannel>(std::make_unique<SystemChannel>(std::move(*echo)));
}

std::optional<ResolvedHost> SystemHostResolver::Resolve(const QString& hostName) const
{
    addrinfo hints {};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostName.toStdString().c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    ResolvedHost host;
    host.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    // The canonical name belongs to the getaddrinfo result, so it is copied before the list is
    // freed. When there is none the name is empty, and CIcmpPing::Ping shows the address text
    // instead.
    host.name = found->ai_canonname ? QString::fromUtf8(found->ai_canonname) : QString();
    ::freeaddrinfo(found);
    return host;
}

} // namespace tw::tools
