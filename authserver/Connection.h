#pragma once
// Connection: one accepted client connection, its thread and its state.
//
// The connection's own thread runs the request loop until a receive fails,
// then releases the connection's locks, drops its status session, closes the
// socket and hands the record back to the listener, which joins the thread
// and deletes the record.
//
// Thread safety: the fields below marked "request lock" are written only by
// the connection's own thread while it holds the request lock, and read by
// other threads only under that lock. The socket is closed only under the
// connections lock, so the listener can shut it down at any time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include "base/Result.h"
#include "common/net/SocketOptions.h"

namespace tw::authserver {

class Listener;

class Connection {
public:
    // Authentication state bits: 3 means authenticated.
    static constexpr unsigned kChallengeAnswered = 1;
    static constexpr unsigned kResponseMatched = 2;
    static constexpr unsigned kAuthenticated = 3;

    // Longest idle time a connection takes.
    static constexpr unsigned kMaxIdleSeconds = 2'000'000;

    // `idleSeconds`: how long the connection may stay silent before it is
    // closed, at most kMaxIdleSeconds; 0 for no limit.
    Connection(Listener& listener, std::uint32_t number, net::Socket socket, std::string peerAddress,
        std::string baseFolder, unsigned idleSeconds);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Starts the connection's thread; the system's reason (the record is
    // then unused) when no thread could be started.
    Status Start();
    // Waits for the thread to end.
    void Join();
    // Shuts the socket down without closing it, so that the thread's pending
    // receive or send fails. The caller holds the connections lock, or knows
    // otherwise that the socket is not closed meanwhile (ReplyDeadlines.h).
    void ShutDown();
    // Shuts the reading side down alike: a pending or next receive fails,
    // while a reply in hand is still sent. Same rule for the caller.
    void ShutDownReading();

    std::uint32_t Number() const { return m_number; }
    net::Socket Socket() const { return m_socket; }
    const std::string& PeerAddress() const { return m_peerAddress; }
    const std::string& BaseFolder() const { return m_baseFolder; }
    unsigned IdleSeconds() const { return m_idleSeconds; }
    Listener& Owner() const { return m_listener; }

    // When the connection last saw a request, on the steady clock: how long
    // ago holds whatever the wall clock does meanwhile.
    std::chrono::steady_clock::time_point LastActivity() const { return m_lastActivity; }
    void SetLastActivity(std::chrono::steady_clock::time_point time) { m_lastActivity = time; }
    bool IsRegistered() const { return m_registered; }

    // Registration (request lock): names, the registered flag and the user area.
    void Register(std::string computerName, std::string userName);
    const std::string& ComputerName() const { return m_computerName; }
    const std::string& UserName() const { return m_userName; }
    // The user name of the connection's first registration: a console that
    // later registers other users or libraries to work in their areas is
    // still told apart in the log.
    const std::string& FirstUserName() const { return m_firstUserName; }
    // The lower-case user name; empty before registration.
    const std::string& UserAreaName() const { return m_userAreaName; }

    // Authentication (changed on the own thread only; the listener reads it
    // to count a peer's unauthenticated connections).
    unsigned AuthenticationState() const { return m_authentication; }
    bool IsAuthenticated() const { return m_authentication == kAuthenticated; }
    void AddAuthentication(unsigned bits) { m_authentication |= bits; }

    // The challenge blocks of opcodes 14 and 15 (own thread only).
    std::uint8_t* ChallengeBlock() { return m_challenge; }
    std::uint8_t* SecondBlock() { return m_second; }
    // Whether the challenge block went out to the peer and no opcode 15 has
    // answered it yet: a response is checked against one challenge once.
    void SetChallengeOutstanding(bool outstanding) { m_challengeOutstanding = outstanding; }
    // True once per challenge sent; clears the outstanding mark.
    bool TakeChallenge() { return std::exchange(m_challengeOutstanding, false); }
    static constexpr std::size_t kChallengeSize = 64;
    static constexpr std::size_t kSecondSize = 32;

private:
    void threadMain();
    void disconnect();

    std::uint8_t m_challenge[kChallengeSize] {};
    std::uint8_t m_second[kSecondSize] {};
    bool m_challengeOutstanding = false;
    Listener& m_listener;
    std::atomic<bool> m_registered { false };
    std::atomic<unsigned> m_authentication { 0 };
    const std::uint32_t m_number;
    std::thread m_thread;
    const std::string m_peerAddress;
    std::string m_computerName; // request lock
    std::string m_userName; // request lock
    std::string m_firstUserName; // request lock
    std::string m_userAreaName; // request lock
    std::atomic<net::Socket> m_socket;
    std::atomic<std::chrono::steady_clock::time_point> m_lastActivity {};
    const std::string m_baseFolder;
    const unsigned m_idleSeconds;
};

} // namespace tw::authserver
