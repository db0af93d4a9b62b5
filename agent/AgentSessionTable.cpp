/*
 * Keeps one row for each open connection under a single mutex. Open stores the row, the update
 * calls change it while the connection lives, and Close removes it; each update looks the number
 * up and does nothing when it has no row. Handshaken hands out copies, so a caller can use the
 * list while sessions go on changing their rows.
 */
#include "agent/AgentSessionTable.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tw::agent {
namespace agent_session_table {

// When the peer cannot be read, or is neither IPv4 nor IPv6, the address stays empty and the port
// 0.
void readPeer(net::Socket socket, SessionRow& row)
{
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        row.port = ntohs(v4->sin_port);
    } else if (peer.ss_family == AF_INET6) {
        // A mapped address holds the IPv4 part in the last four of its 16 bytes, hence the offset
        // of 12 below.
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        // A listener on "::" takes IPv4 consoles too: they are shown as the
        // IPv4 addresses they are, not in their mapped form.
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            ::inet_ntop(AF_INET, v6->sin6_addr.s6_addr + 12, text, sizeof text);
        else
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        row.port = ntohs(v6->sin6_port);
    }
    row.address = text;
}

} // namespace agent_session_table

void AgentSessionTable::Open(std::uint32_t number, net::Socket socket, Clock::time_point now)
{
    SessionRow row;
    row.number = number;
    row.connectedAt = now;
    row.lastRequest = std::chrono::steady_clock::now();
    // The peer is read before the lock is taken, so the system call does not hold up the other
    // sessions.
    agent_session_table::readPeer(socket, row);
    const std::lock_guard guard(m_lock);
    m_rows[number] = std::move(row);
}

void AgentSessionTable::Close(std::uint32_t number)
{
    const std::lock_guard guard(m_lock);
    m_rows.erase(number);
}

void AgentSessionTable::SetHandshaken(std::uint32_t number)
{
    const std::lock_guard guard(m_lock);
    if (const auto found = m_rows.find(number); found != m_rows.end())
        found->second.handshaken = true;
}

void AgentSessionTable::NoteRequest(
    std::uint32_t number, const std::string& title, std::chrono::steady_clock::time_point now)
{
    const std::lock_guard guard(m_lock);
    const auto found = m_rows.find(number);
    if (found == m_rows.end())
        return;
    found->second.lastRequest = now;
    if (!title.empty())
        found->second.title = title;
}

void AgentSessionTable::SetIdentity(std::uint32_t number, const std::string& computer, const std::string& username)
{
    const std::lock_guard guard(m_lock);
    if (const auto found = m_rows.find(number); found != m_rows.end()) {
        found->second.computer = computer;
        found->second.username = username;
    }
}

std::vector<SessionRow> AgentSessionTable::Handshaken() const
{
    std::vector<SessionRow> rows;
    const std::lock_guard guard(m_lock);
    // The map is sorted by its key, which gives the order by connection number.
    for (const auto& [number, row] : m_rows)
        if (row.handshaken)
            rows.push_back(row);
    return rows;
}

} // namespace tw::agent
