#pragma once
// AgentListener: the agent's TCP listener. It accepts connections and runs
// each on a thread of its own through a session handler that the factory
// makes for it; the handler owns everything that belongs to the connection.
//
// Stop (from any thread) sets the stop event, stops accepting, shuts the
// reading side of every open connection down (a blocking read then fails),
// gives the requests in hand up to ten seconds to send their replies, then
// shuts the connections left down entirely and waits for every session
// thread. Handlers watch the stop event while they wait for anything else
// (child processes, relayed sockets), and end after the reply in hand.

#include "base/Result.h"
#include "common/net/SocketOptions.h"
#include "platform/posix/SyncEvent.h"
#include "platform/posix/UniqueFd.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace tw::agent {

class AgentLog;

// One connection. Run returns when the conversation is over; the listener
// closes the socket afterwards.
class SessionHandler {
public:
    virtual ~SessionHandler() = default;
    virtual void Run(net::Socket socket, const SyncEvent& stop) = 0;
};

// Makes the handler of connection number n (1 for the first of the process).
using SessionFactory = std::function<std::unique_ptr<SessionHandler>(std::uint32_t connectionNumber)>;

class AgentListener {
public:
    AgentListener(AgentLog& log, SessionFactory factory);
    // Stops.
    ~AgentListener();
    AgentListener(const AgentListener&) = delete;
    AgentListener& operator=(const AgentListener&) = delete;

    // Binds and listens on a numeric address (IPv4 or IPv6) and port (0: a
    // free port).
    Status Listen(const std::string& address, std::uint16_t port);
    // The port listened on.
    std::uint16_t Port() const { return m_port; }

    // Accepts connections on the calling thread until stopped.
    void Run();
    // Runs the accept loop on a thread of its own.
    void Start();
    // Sets the stop event only: Run returns; safe from any thread.
    void RequestStop() { m_stop.set(); }
    // Stops and waits; idempotent.
    void Stop();
    const SyncEvent& Stopping() const { return m_stop; }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done { false };
    };

    void accept();
    void reapFinished();

    AgentLog& m_log;
    SessionFactory m_factory;
    SyncEvent m_stop { SyncEvent::Reset::Manual };
    UniqueFd m_listenSocket;
    std::uint16_t m_port = 0;
    std::thread m_acceptThread;
    std::uint32_t m_connectionCount = 0; // accept thread only

    std::mutex m_lock;
    std::condition_variable m_workerEnded; // with m_lock: a worker is done
    std::set<net::Socket> m_openSockets; // guarded by m_lock
    std::list<Worker> m_workers; // guarded by m_lock
};

} // namespace tw::agent
