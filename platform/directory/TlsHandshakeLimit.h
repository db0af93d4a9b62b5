#pragma once
// A time limit for the TLS handshakes of one directory connection: libldap
// makes the handshake of StartTLS and of an ldaps:// connect with blocking
// reads and no time-out of its own, so a server that stops answering half
// way would hold the caller for ever.
//
// Watch(socket) starts the clock (the first call only); when Stop() has not
// come within the limit, the socket's receiving side is shut down, so the
// handshake's read fails and the connection with it (its sending side stays,
// so what libldap still writes raises no SIGPIPE); when no thread can be
// started to keep the limit, Watch shuts it down at once and throws nothing,
// as it runs inside libldap's connect callback. Stop() and the destructor
// wait for the watcher; after Stop() the socket is never touched.
// Watched() tells whether Watch came, that is whether a socket connected.
// Watch and Stop may be called from different threads; the socket must stay
// open until Stop().

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tw::directory {

class TlsHandshakeLimit {
public:
    explicit TlsHandshakeLimit(std::chrono::seconds limit)
        : m_limit(limit)
    {
    }
    ~TlsHandshakeLimit() { Stop(); }
    TlsHandshakeLimit(const TlsHandshakeLimit&) = delete;
    TlsHandshakeLimit& operator=(const TlsHandshakeLimit&) = delete;

    void Watch(int socket);
    void Stop();
    bool Watched();

private:
    const std::chrono::seconds m_limit;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopped = false; // guarded by m_lock
    bool m_watched = false; // guarded by m_lock
    std::thread m_watcher; // guarded by m_lock
};

} // namespace tw::directory
