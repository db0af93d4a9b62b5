#pragma once
// The seams a ping run stands on: the echo facility and the resolver. The
// console hands in the system's (SystemIcmpEcho.h); tests hand in fakes.
// Implementations are safe to use from several threads at once; a channel
// serves one run on one thread.

#include "base/Result.h"
#include "platform/icmp/IcmpEcho.h"

#include <QString>

#include <memory>
#include <optional>

namespace tw::tools {

class IcmpEchoChannel {
public:
    virtual ~IcmpEchoChannel() = default;
    // One echo request carrying `data`; waits up to `timeout` for its answer.
    virtual icmp::EchoReply Send(
        const in_addr& target, std::uint8_t ttl, std::chrono::milliseconds timeout, const std::string& data)
        = 0;
};

class IcmpEchoOpener {
public:
    virtual ~IcmpEchoOpener() = default;
    // A channel, or an error naming what was tried and the system's text.
    virtual Result<std::unique_ptr<IcmpEchoChannel>> Open() const = 0;
};

struct ResolvedHost {
    in_addr address {};
    QString name;
};

class HostResolver {
public:
    virtual ~HostResolver() = default;
    // The IPv4 address and canonical name of a host name; none when unknown.
    virtual std::optional<ResolvedHost> Resolve(const QString& hostName) const = 0;
};

} // namespace tw::tools
