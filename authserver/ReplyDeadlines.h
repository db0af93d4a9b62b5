#pragma once
// ReplyDeadlines: a peer must take each reply whole within the send limit
// ("send_limit"), however it spreads its reading. A connection arms its
// deadline before it sends a reply and disarms it when the send has ended;
// a thread of this object shuts down the socket of a connection whose
// deadline has passed, so that the send in progress fails at once.
//
// Thread safety: Arm and Disarm on the connection's own thread; a connection
// disarms before it closes its socket, so that no socket is shut down after
// it was closed.

#include "base/Result.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace tw::authserver {

class Connection;

class ReplyDeadlines {
public:
    // `limit`: 0 for none (Arm and Disarm then do nothing, and no thread runs).
    explicit ReplyDeadlines(std::chrono::seconds limit);
    ~ReplyDeadlines();
    ReplyDeadlines(const ReplyDeadlines&) = delete;
    ReplyDeadlines& operator=(const ReplyDeadlines&) = delete;

    std::chrono::seconds Limit() const { return m_limit; }
    // Why the limit cannot be kept (the system refused the thread); ok
    // otherwise. A server that cannot keep it does not serve.
    const Status& Started() const { return m_started; }

    // The connection's reply starts going out now.
    void Arm(Connection& connection);
    // The send has ended; true when the deadline had passed and the socket
    // was shut down.
    bool Disarm(Connection& connection);

private:
    using Clock = std::chrono::steady_clock;

    void threadMain();

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Connection*, Clock::time_point> m_armed; // m_mutex
    std::set<Connection*> m_expired; // m_mutex
    bool m_stopping = false; // m_mutex
    std::thread m_thread;
    Status m_started;
};

} // namespace tw::authserver
