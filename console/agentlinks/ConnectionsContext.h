#pragma once
// ConnectionsContext: what every agent connection of one console shares.
// ConsoleServices owns one and hands it to each connection; tests build
// their own. It holds the connection storage, the dispatch lock (one reply
// delivered at a time), the ping lock (one local ping at a time),
// the packet serial and thread number counters, the once-per-run
// compatibility notice, and the count of replies dropped because no
// outstanding request matched them.
//
// The services it reads (settings, the authorization-server client, the
// session account) belong to the user-interface thread: Environment() takes
// a copy of what a connect and a send need there, and the connections carry
// that copy to their threads.

#include "console/agentlinks/ConnectionStorage.h"
#include "console/agentlinks/LinkEnvironment.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace tw::net {
class CommsHost;
}

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::tools {
class HostResolver;
class IcmpEchoOpener;
} // namespace tw::tools

namespace tw::connections {

// The services the connections use; each must outlive the context.
struct ConnectionServices {
    net::CommsHost& host;
    const security::CSecurityKeyStore& keys;
    shell::ReceiverRegistry& receivers;
    const tools::IcmpEchoOpener& icmpEcho;
    const tools::HostResolver& hostResolver;
    // Called on the user-interface thread for each environment copy.
    std::function<LinkEnvironment()> environment;
    // Named in the text of an unknown ping status.
    QString reseller;
};

class ConnectionsContext {
public:
    explicit ConnectionsContext(ConnectionServices services);
    ConnectionsContext(const ConnectionsContext&) = delete;
    ConnectionsContext& operator=(const ConnectionsContext&) = delete;

    net::CommsHost& Host() const { return m_services.host; }
    const security::CSecurityKeyStore& Keys() const { return m_services.keys; }
    shell::ReceiverRegistry& Receivers() const { return m_services.receivers; }
    const tools::IcmpEchoOpener& IcmpEcho() const { return m_services.icmpEcho; }
    const tools::HostResolver& HostResolver() const { return m_services.hostResolver; }
    const QString& Reseller() const { return m_services.reseller; }

    // User-interface thread only.
    LinkEnvironment Environment() const { return m_services.environment(); }
    CConnectionStorage& Storage() { return m_storage; }

    std::mutex& DispatchLock() { return m_dispatchLock; }
    std::mutex& PingLock() { return m_pingLock; }

    // The next packet serial number and thread number; the first of a run is 1.
    std::uint32_t NextPacketSerial() { return ++m_packetSerial; }
    std::uint32_t NextThreadNumber() { return ++m_threadNumber; }

    // True for the first caller of the run only.
    bool TakeCompatibilityNotice() { return !m_compatibilityNoticed.exchange(true); }

    void CountDroppedReply() { ++m_droppedReplies; }
    std::uint32_t GetDroppedReplies() const { return m_droppedReplies.load(); }

private:
    ConnectionServices m_services;
    CConnectionStorage m_storage;
    std::mutex m_dispatchLock;
    std::mutex m_pingLock;
    std::atomic<std::uint32_t> m_packetSerial { 0 };
    std::atomic<std::uint32_t> m_threadNumber { 0 };
    std::atomic<bool> m_compatibilityNoticed { false };
    std::atomic<std::uint32_t> m_droppedReplies { 0 };
};

} // namespace tw::connections
