#pragma once
// Listener: the server's listening socket and the thread that accepts
// connections, one Connection (with a thread of its own) per client.
//
// Binding: any local IPv4 address and the configured port, or 127.0.0.1 only
// when "local_bind" is set. With a non-empty "accept_host" list, a peer whose
// address is not one of the listed hosts' addresses is closed right after the
// accept, with a "Connection Refused" block; a list none of whose hosts
// resolves accepts nobody (logged when the listener is built). A peer address
// that already holds "unauthenticated_per_host" connections that have not
// authenticated is closed right after the accept as well.
//
// The listener keeps what the connections share: the bytes their replies
// hold ("reply_memory", ReplyMemory.h) and the time a peer has to take a
// reply ("send_limit", ReplyDeadlines.h).
//
// Records live in two lists, active and finished, under the connections lock;
// the accept loop deletes finished records (after joining their threads).
//
// Thread safety: Start, Stop and the destructor run on the run loop's thread;
// ActiveCount, WaitForConnectionsToEnd and GetUsers on any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "authserver/ReplyDeadlines.h"
#include "authserver/ReplyMemory.h"

#include "common/net/SocketOptions.h"
#include "platform/posix/UniqueFd.h"

namespace tw::authserver {

class Connection;
class ServerSettings;

class Listener {
public:
    // `baseFolder` (ending with '/') is where the connections keep their files.
    Listener(const ServerSettings& settings, std::string baseFolder);
    // Stops accepting, shuts every connection down, joins every thread.
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Binds, starts the accept thread and waits until it listens; true when
    // listening. `bound` runs once the port is bound, before any connection
    // is accepted: what only the one server of the port may do.
    bool Start(const std::function<void()>& bound = {});
    // Closes the listening socket for new connections; the accept loop then
    // ends and shuts down the reading side of the active connections, so
    // idle ones end while a reply in hand is still sent whole.
    void Stop();

    std::size_t ActiveCount() const;
    // Waits at most `timeout` for the active list to empty; returns the count.
    std::size_t WaitForConnectionsToEnd(std::chrono::milliseconds timeout);

    // Registered connections active within the last 180 seconds, in the order
    // they connected, except `excluded`: parallel lists. Returns the count.
    std::size_t GetUsers(std::vector<std::string>& addresses, std::vector<std::string>& computers,
        std::vector<std::string>& users, const Connection* excluded) const;

    // Called by a connection's thread when it has finished with its record.
    void ConnectionFinished(Connection& connection);

    // What the connections' replies share.
    ReplyMemory& Replies() { return m_replies; }
    ReplyDeadlines& Deadlines() { return m_deadlines; }

private:
    bool bind();
    void threadMain(std::promise<bool>& listening);
    void acceptOne(UniqueFd socket, const std::string& peerAddress);
    bool isAcceptedHost(const std::string& peerAddress) const;
    // The reason to refuse a peer that holds too many unauthenticated
    // connections; empty when it may connect.
    std::string unauthenticatedExcess(const std::string& peerAddress) const;
    void deleteFinished(); // caller holds the connections lock

    const int m_port; // as configured; outside 0-65535 nothing can bind
    const bool m_localBind;
    const bool m_restricted; // "accept_host" lists hosts: only their addresses are accepted
    std::set<std::string> m_acceptedAddresses;
    const unsigned m_idleSeconds;
    const std::size_t m_unauthenticatedPerHost; // 0: no limit
    const std::string m_baseFolder;
    ReplyMemory m_replies;
    ReplyDeadlines m_deadlines;

    UniqueFd m_socket;
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    std::uint32_t m_lastConnectionNumber = 0; // accept thread only

    mutable std::condition_variable m_changed; // signalled under the connections lock
    std::list<std::unique_ptr<Connection>> m_active; // connections lock
    std::list<std::unique_ptr<Connection>> m_finished; // connections lock
};

} // namespace tw::authserver
