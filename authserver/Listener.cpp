/*
 * Accepts TCP clients on one thread and hands each admitted one to a Connection. Start binds the
 * port, launches the accept thread and waits for the result of listen(). Each accepted socket
 * passes the host check and the per-address limit before its record joins the active list. A
 * connection that ends moves its own record to the finished list, and the accept loop or the
 * destructor later joins and deletes it. Both lists are guarded by the connections lock, and Stop
 * ends the loop by setting a flag and shutting the listening socket down.
 */
#include "authserver/Listener.h"

#include "authserver/Connection.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"
#include "authserver/ServerSettings.h"

#include "common/net/SocketError.h"
#include "common/text/DateText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <system_error>

namespace tw::authserver {

namespace {

constexpr std::chrono::seconds kActiveUserTime { 180 };
// The largest "reply_memory" taken, in MiB (1 TiB).
constexpr int kMaxReplyMemoryMiB = 1 << 20;

std::string addressText(const in_addr& address)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address.s_addr);
    return text::FormatText("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The IPv4 addresses of the "accept_host" entries (names or addresses).
std::set<std::string> resolveHosts(const std::vector<std::string>& hosts)
{
    std::set<std::string> addresses;
    for (const std::string& host : hosts) {
        addrinfo hints {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // A name that does not resolve is skipped, and the other hosts still count. The lookup
        // happens once, at construction, so later changes of a host's address are not noticed.
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
            continue;
        for (const addrinfo* entry = found; entry; entry = entry->ai_next)
            addresses.insert(addressText(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr));
        ::freeaddrinfo(found);
    }
    return addresses;
}

// Accept failures after which the loop goes on with the next client.
bool isTransientAcceptError(int error)
{
    switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case EPERM:
    // Shortages of descriptors or memory can pass as connections end, so they must not stop the
    // server.
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return true;
    default:
        return false;
    }
}

} // namespace

// Settings are clamped before the casts, since a negative number would turn into a huge unsigned
// one. The reply memory is shifted from MiB to bytes: 2 becomes 2097152, and a negative value
// becomes 0.
Listener::Listener(const ServerSettings& settings, std::string baseFolder)
    : m_port(settings.Port())
    , m_localBind(settings.LocalBind())
    , m_restricted(!settings.AcceptedHosts().empty())
    , m_acceptedAddresses(resolveHosts(settings.AcceptedHosts()))
    , m_idleSeconds(static_cast<unsigned>(std::clamp(settings.Timeout(), 0, int { Connection::kMaxIdleSeconds })))
    , m_unauthenticatedPerHost(static_cast<std::size_t>(std::max(settings.UnauthenticatedPerHost(), 0)))
    , m_baseFolder(std::move(baseFolder))
    , m_replies(static_cast<std::size_t>(std::clamp(settings.ReplyMemory(), 0, kMaxReplyMemoryMiB)) << 20)
    , m_deadlines(std::chrono::seconds(std::clamp(settings.SendLimit(), 0, int { Connection::kMaxIdleSeconds })))
{
    if (!m_restricted || !m_acceptedAddresses.empty())
        return;
    std::vector<std::string> lines;
    for (const std::string& host : settings.AcceptedHosts())
        lines.push_back("Host .....: " + host);
    lines.push_back("Problem ..: none of these hosts resolves to an address; every connection will be refused");
    GetServerLog().PrintBlock("Accepted Hosts", lines);
}

Listener::~Listener()
{
    // The accept thread is joined before the lock is taken, because it needs the same lock to
    // finish; joining it under the lock would hang. Once it has ended, no new record can appear in
    // the active list.
    Stop();
    if (m_thread.joinable())
        m_thread.join();
    // Every connection left is shut down entirely, so its thread ends;
    // none outlives the listener.
    std::unique_lock lock(GetServerLocks().connections);
    for (const auto& connection : m_active)
        connection->ShutDown();
    // The wait gives up the lock while it sleeps, which lets the ending threads enter
    // ConnectionFinished and move their records.
    m_changed.wait(lock, [this] { return m_active.empty(); });
    deleteFinished();
}

bool Listener::bind()
{
    ServerLog& log = GetServerLog();
    m_socket.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!m_socket.isValid()) {
        net::SetLastSocketErrorFromErrno();
        log.PrintWsaError("Socket creation failure.");
        return false;
    }
    log.Trace(4, "Socket %d created", m_socket.get());
    // Lets a restarted server bind the port while connections of the previous run linger in
    // TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(m_socket.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(m_localBind ? INADDR_LOOPBACK : INADDR_ANY);
    // The cast to 16 bits above wraps, so 65537 would become port 1; this test keeps such a
    // setting from binding a different port.
    const bool validPort = m_port >= 0 && m_port <= 65535;
    if (!validPort || ::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The error is stored before the socket is reset, since closing it may change errno.
        net::SetLastSocketError(validPort ? net::wsaErrorFromErrno(errno) : net::WSAEINVAL);
        m_socket.reset();
        log.PrintWsaError("Socket Bind failure.");
        return false;
    }
    log.Trace(4, "Socket %d bound to port %d", m_socket.get(), m_port);
    socklen_t length = sizeof address;
    const int status = ::getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &length);
    log.Trace(4, "Get local socket name status %d", status);
    if (status != 0) {
        net::SetLastSocketErrorFromErrno();
        m_socket.reset();
        log.PrintWsaError("Failed to get Socket name.");
        return false;
    }
    return true;
}

bool Listener::Start(const std::function<void()>& bound)
{
    ServerLog& log = GetServerLog();
    if (const Status& deadlines = m_deadlines.Started(); !deadlines) {
        log.Print("%s", deadlines.message().c_str());
        return false;
    }
    if (!bind())
        return false;
    if (bound)
        bound();
    // The promise lives in this call and the thread only borrows it. threadMain must set it on
    // every path, or Start would wait forever, and must not touch it afterwards, when Start may
    // have returned.
    std::promise<bool> listening;
    std::future<bool> result = listening.get_future();
    try {
        m_thread = std::thread([this, &listening] { threadMain(listening); });
    } catch (const std::system_error& error) {
        log.Print("The listener cannot be started: %s", std::strerror(error.code().value()));
        return false;
    }
    return result.get();
}

void Listener::Stop()
{
    // The flag is set before the shutdown wakes the blocked accept, so the loop sees it and leaves
    // without logging an error. The descriptor stays open, so its number cannot be reused while
    // the accept thread still works with it.
    m_stopping = true;
    if (m_socket.isValid())
        ::shutdown(m_socket.get(), SHUT_RDWR);
}

void Listener::threadMain(std::promise<bool>& listening)
{
    ServerLog& log = GetServerLog();
    const int status = ::listen(m_socket.get(), SOMAXCONN);
    log.Trace(4, "Listening on Socket %d : Status %d", m_socket.get(), status);
    log.TraceText(4, "");
    if (status != 0) {
        net::SetLastSocketErrorFromErrno();
        log.PrintWsaError("::listen() failure");
        listening.set_value(false);
        return;
    }
    listening.set_value(true);

    while (!m_stopping) {
        sockaddr_in peer {};
        socklen_t length = sizeof peer;
        UniqueFd socket(::accept4(m_socket.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
        if (!socket.isValid()) {
            // Saved at once, before another call can overwrite errno.
            const int error = errno;
            if (m_stopping)
                break;
            if (isTransientAcceptError(error)) {
                // When a resource is short, the waiting client stays queued and accept would fail
                // again immediately; the pause keeps the loop from spinning. An interrupted call
                // or an aborted client needs no pause.
                if (error != EINTR && error != ECONNABORTED)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            net::SetLastSocketErrorFromErrno();
            log.PrintWsaError("::accept() failure");
            break;
        }
        acceptOne(std::move(socket), addressText(peer.sin_addr));
        // Taken only after acceptOne, which locks the same mutex itself. Finished records
        // therefore stay until the next client has been handled or the loop ends.
        std::lock_guard lock(GetServerLocks().connections);
        deleteFinished();
    }

    // Idle connections end at once; a request in hand still sends its reply
    // whole while the service waits for the connections to end, and the
    // destructor cuts off what is left after that.
    std::lock_guard lock(GetServerLocks().connections);
    for (const auto& connection : m_active)
        connection->ShutDownReading();
    deleteFinished();
}

bool Listener::isAcceptedHost(const std::string& peerAddress) const
{
    return !m_restricted || m_acceptedAddresses.contains(peerAddress);
}

// Runs on the accept thread. On either refusal the socket closes as the parameter goes out of
// scope, and no connection number is used up.
void Listener::acceptOne(UniqueFd socket, const std::string& peerAddress)
{
    ServerLog& log = GetServerLog();
    const std::string time = text::LocalDateText(std::time(nullptr));
    if (!isAcceptedHost(peerAddress)) {
        log.PrintBlock("Connection Refused",
            { "From ...: " + peerAddress, "Time ...: " + time, "Reason .: not an accepted host (accept_host)" });
        return;
    }
    if (const std::string excess = unauthenticatedExcess(peerAddress); !excess.empty()) {
        log.PrintBlock(
            "Connection Refused", { "From ...: " + peerAddress, "Time ...: " + time, "Reason .: " + excess });
        return;
    }
    log.PrintBlock("Connection", { "From ...: " + peerAddress, "Time ...: " + time });
    // Replies go out in several sends; without this the last piece of a large
    // reply waits for the client's delayed acknowledgement.
    const int noDelay = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    auto connection = std::make_unique<Connection>(
        *this, ++m_lastConnectionNumber, socket.release(), peerAddress, m_baseFolder, m_idleSeconds);
    // The pointer is moved into the list next, so the record is reached through this reference
    // from here on.
    Connection& record = *connection;
    {
        // The record must be listed before its thread starts: a thread that ends at once looks for
        // itself in the active list, and would otherwise not be found there and would stay listed
        // forever.
        std::lock_guard lock(GetServerLocks().connections);
        m_active.push_back(std::move(connection));
    }
    const Status started = record.Start();
    if (started)
        return;
    // No thread for this client: drop it and go on accepting.
    log.PrintBlock("Connection Dropped",
        { "From ...: " + peerAddress, "Reason .: no thread could be started (" + started.message() + ")" });
    // The record is erased directly instead of passing through the finished list, whose records
    // are joined before deletion.
    std::lock_guard lock(GetServerLocks().connections);
    m_active.remove_if([&record](const auto& active) { return active.get() == &record; });
}

std::string Listener::unauthenticatedExcess(const std::string& peerAddress) const
{
    if (m_unauthenticatedPerHost == 0)
        return {};
    // Only the accept thread adds records, so the count cannot grow between this check and the
    // insertion in acceptOne.
    std::lock_guard lock(GetServerLocks().connections);
    const auto count = std::count_if(m_active.begin(), m_active.end(), [&peerAddress](const auto& connection) {
        return !connection->IsAuthenticated() && connection->PeerAddress() == peerAddress;
    });
    // With a limit of 3, a peer holding 2 such connections may open a third; while it holds 3, the
    // next is refused.
    if (static_cast<std::size_t>(count) < m_unauthenticatedPerHost)
        return {};
    return count == 1
        ? std::string("1 connection from this address has not authenticated (unauthenticated_per_host)")
        : text::FormatText("%zu connections from this address have not authenticated (unauthenticated_per_host)",
            static_cast<std::size_t>(count));
}

void Listener::ConnectionFinished(Connection& connection)
{
    std::lock_guard lock(GetServerLocks().connections);
    for (auto it = m_active.begin(); it != m_active.end(); ++it) {
        if (it->get() == &connection) {
            // Splicing moves the list node without copying or destroying the record, whose own
            // thread is still running in this call. That thread cannot join itself, so the
            // deletion is left to deleteFinished.
            m_finished.splice(m_finished.end(), m_active, it);
            break;
        }
    }
    // Notified while the lock is held, so a waiting destructor cannot go on and destroy the
    // condition variable during the call.
    m_changed.notify_all();
}

void Listener::deleteFinished()
{
    // Joins with the connections lock held, so a connection's thread must not take that lock again
    // after ConnectionFinished.
    for (const auto& connection : m_finished)
        connection->Join();
    m_finished.clear();
}

std::size_t Listener::ActiveCount() const
{
    std::lock_guard lock(GetServerLocks().connections);
    return m_active.size();
}

std::size_t Listener::WaitForConnectionsToEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(GetServerLocks().connections);
    // Returns early once the list is empty, giving 0; after a timeout the result is the number of
    // connections still running.
    m_changed.wait_for(lock, timeout, [this] { return m_active.empty(); });
    return m_active.size();
}

std::size_t Listener::GetUsers(std::vector<std::string>& addresses, std::vector<std::string>& computers,
    std::vector<std::string>& users, const Connection* excluded) const
{
    addresses.clear();
    computers.clear();
    users.clear();
    ServerLog& log = GetServerLog();
    log.TraceText(9, "Listener::GetUsers()");
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(GetServerLocks().connections);
    for (const auto& connection : m_active) {
        // The limit is exclusive: 179 seconds of silence still counts as active, 180 does not.
        // Activity recorded after `now` was read gives a negative difference and counts as active.
        if (!connection->IsRegistered() || now - connection->LastActivity() >= kActiveUserTime)
            continue;
        if (connection.get() == excluded) {
            log.TraceText(9, "  Excluded");
            continue;
        }
        // The three lists grow together, so one index describes the same connection in each.
        addresses.push_back(connection->PeerAddress());
        computers.push_back(connection->ComputerName());
        users.push_back(connection->UserName());
    }
    return addresses.size();
}

} // namespace tw::authserver
