#pragma once
// ClientLink: the library's one connection to the authorization server and
// the state around it: the stored address, the connected address, the
// server's configuration flags and the last-error text.
//
// Thread safety: every member may be called from any thread. The library
// lock (`m_lock`) is held while a connect resolves and connects, while one
// request is sent and its reply received, and while the socket is closed;
// the last-error text and the addresses have a lock of their own, so that
// reading them never waits for an exchange.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/net/SocketOptions.h"

#include <unistd.h>

namespace tw::authclient {

class ClientLink {
public:
    // Longest stored host text in bytes.
    static constexpr std::size_t kMaxHostBytes = 511;
    // Time-out of each socket send and receive.
    static constexpr std::chrono::milliseconds kSocketTimeout { 30'000 };

    // The process-wide instance.
    static ClientLink& Instance();

    explicit ClientLink(std::chrono::seconds replyLimit);
    ~ClientLink();
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    // Stores the address; an open connection to another host or port is
    // closed. A port outside 1 to 65535 is stored as 0, which connects nowhere.
    void SetAddress(std::string host, int port);
    bool IsAddressSet() const;

    // Connects (closing an open connection first) and reads the configuration
    // flags, whose whole reply has kSocketTimeout (without it they stay 0);
    // false with the reason in the last-error text, also for port 0, and the
    // flags 0: those of an earlier server are gone either way.
    bool Connect(const std::string& host, std::uint16_t port);
    bool AutoConnect();
    // A connection made before a fork is the parent's: the child is not
    // connected, and its next request opens a connection of its own.
    bool IsConnected() const { return m_socket != net::kInvalidSocket && m_owner == ::getpid(); }
    void Disconnect();
    // Connects with the stored address when not connected; the flags, ANDed
    // with `mask` when it is not 0.
    std::uint32_t ConfigFlags(std::uint32_t mask);

    std::string LastError() const;
    void SetLastError(std::string text);

    // One raw request: sends `message` (a whole opcode-1000 message) and
    // returns the whole reply, or nothing with the reason in the last-error text.
    std::optional<std::vector<std::uint8_t>> Exchange(std::span<const std::uint8_t> message);

private:
    // False when the link is lost, a peek failed or the peer sent bytes that
    // no request asked for; the reason is then the last-error text. The
    // caller holds the library lock.
    bool checkLink();
    void closeSocket(); // caller holds the library lock
    std::uint32_t readConfigFlags(net::Socket socket);
    bool sendAll(std::span<const std::uint8_t> message);
    std::optional<std::vector<std::uint8_t>> receiveReply();
    std::string connectedPeer() const;

    const std::chrono::seconds m_replyLimit;

    mutable std::mutex m_lock; // the library lock
    std::atomic<net::Socket> m_socket { net::kInvalidSocket }; // written under m_lock
    std::atomic<pid_t> m_owner { 0 }; // the process that connected m_socket; written under m_lock

    mutable std::mutex m_stateLock;
    std::string m_host; // m_stateLock
    std::uint16_t m_port = 0; // m_stateLock
    std::string m_connectedHost; // m_stateLock
    std::uint16_t m_connectedPort = 0; // m_stateLock
    std::uint32_t m_configFlags = 0; // m_stateLock
    std::string m_lastError; // m_stateLock
};

} // namespace tw::authclient
