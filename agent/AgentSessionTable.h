#pragma once
// AgentSessionTable: the connections of one agent as the agent-connections
// reply (opcode 29) lists them. Each open connection has a row from accept to
// close: its number, the peer's address and port, when it was accepted, the
// console's identity from opcode 9 ("Computer", "Username"), when its last
// request arrived and the last non-empty "Title" a request carried. Only
// connections past the security handshake are listed.
//
// Thread-safe: every session thread updates its own row while any of them
// lists all rows.

#include "common/net/SocketOptions.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tw::agent {

struct SessionRow {
    std::uint32_t number = 0;
    std::string address; // numeric, as the peer connected
    std::uint16_t port = 0;
    std::chrono::system_clock::time_point connectedAt;
    // On the steady clock: the idle time holds when the clock is set.
    std::chrono::steady_clock::time_point lastRequest;
    std::string computer;
    std::string username;
    std::string title;
    bool handshaken = false;
};

class AgentSessionTable {
public:
    using Clock = std::chrono::system_clock;

    // A row for connection `number`, its peer read from the socket.
    void Open(std::uint32_t number, net::Socket socket, Clock::time_point now);
    void Close(std::uint32_t number);
    void SetHandshaken(std::uint32_t number);
    // A request arrived; a non-empty title replaces the row's.
    void NoteRequest(std::uint32_t number, const std::string& title, std::chrono::steady_clock::time_point now);
    void SetIdentity(std::uint32_t number, const std::string& computer, const std::string& username);

    // The handshaken rows, by connection number.
    std::vector<SessionRow> Handshaken() const;

private:
    mutable std::mutex m_lock;
    std::map<std::uint32_t, SessionRow> m_rows; // guarded by m_lock
};

} // namespace tw::agent
