#pragma once
// The system's echo facility (platform/icmp: a datagram ICMP socket, else a
// raw one) and resolver (getaddrinfo, IPv4 only). Stateless; thread-safe.

#include "console/tools/IcmpEchoChannel.h"

namespace tw::tools {

class SystemIcmpEcho final : public IcmpEchoOpener {
public:
    Result<std::unique_ptr<IcmpEchoChannel>> Open() const override;
};

class SystemHostResolver final : public HostResolver {
public:
    std::optional<ResolvedHost> Resolve(const QString& hostName) const override;
};

} // namespace tw::tools
