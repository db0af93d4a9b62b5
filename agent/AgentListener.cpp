#include "agent/AgentListener.h"

#include "agent/AgentLog.h"
#include "common/text/Format.h"
#include "common/text/HostPortText.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace tw::agent {
namespace {

// The pause after an accept that failed for want of descriptors or memory.
constexpr std::chrono::milliseconds kAcceptPause { 100 };
// How long a stop waits for the requests in hand to send their replies
// before it cuts their connections off.
constexpr std::chrono::seconds kStopGrace { 10 };

void setIntOption(net::Socket socket, int level, int option, int value)
{
    ::setsockopt(socket, level, option, &value, sizeof value);
}

} // namespace

AgentListener::AgentListener(AgentLog& log, SessionFactory factory)
    : m_log(log)
    , m_factory(std::move(factory))
{
}

AgentListener::~AgentListener()
{
    Stop();
}

Status AgentListener::Listen(const std::string& address, std::uint16_t port)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    // An IPv6 host may be written in brackets, as in other settings; a port
    // there is not taken (the port has its own setting) and fails the lookup.
    const std::optional<text::HostPort> parsed = text::ParseHostPort(address);
    const std::string host = parsed && !parsed->port ? parsed->host : address;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0)
        return Status::error(
            text::FormatText("Invalid listening address %s: %s", address.c_str(), gai_strerror(resolved)));

    UniqueFd socket(::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int error = socket.isValid() ? 0 : errno;
    if (socket.isValid()) {
        setIntOption(socket.get(), SOL_SOCKET, SO_REUSEADDR, 1);
        if (::bind(socket.get(), found->ai_addr, found->ai_addrlen) != 0 || ::listen(socket.get(), SOMAXCONN) != 0)
            error = errno;
    }
    ::freeaddrinfo(found);
    if (error != 0)
        return Status::error(
            text::FormatText("Cannot listen on %s port %u: %s", address.c_str(), port, std::strerror(error)), error);
    sockaddr_storage bound {};
    socklen_t length = sizeof bound;
    ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    m_listenSocket = std::move(socket);
    m_log.Info(text::FormatText("Listening on %s port %u", address.c_str(), m_port));
    return Status::ok();
}

void AgentListener::Start()
{
    m_acceptThread = std::thread([this] { Run(); });
}

void AgentListener::Run()
{
    pollfd waits[2] = { { m_listenSocket.get(), POLLIN, 0 }, { m_stop.fd(), POLLIN, 0 } };
    while (m_listenSocket.isValid()) {
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            break;
        if (waits[1].revents != 0)
            break;
        if (waits[0].revents != 0)
            accept();
    }
}

void AgentListener::accept()
{
    UniqueFd connection(::accept4(m_listenSocket.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.isValid()) {
        // Out of descriptors or memory: the client stays queued and the
        // listener readable, so it pauses before trying again rather than
        // spinning until one is free.
        const int error = errno;
        if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
            m_stop.waitFor(kAcceptPause);
        return;
    }
    const net::Socket socket = connection.get();
    setIntOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
    setIntOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
    const std::uint32_t number = ++m_connectionCount;
    reapFinished();

    const std::lock_guard guard(m_lock);
    m_openSockets.insert(socket);
    Worker& worker = m_workers.emplace_back();
    try {
        worker.thread = std::thread([this, connection = std::move(connection), number, &worker]() mutable {
            const net::Socket socket = connection.get();
            {
                const std::unique_ptr<SessionHandler> session = m_factory(number);
                session->Run(socket, m_stop);
            }
            // Closed under the lock, so Stop never shuts down a number the
            // system has handed out again.
            const std::lock_guard done(m_lock);
            m_openSockets.erase(socket);
            connection.reset();
            worker.done = true;
            m_workerEnded.notify_all();
        });
    } catch (const std::system_error& error) {
        // No thread for this client (the system is out of threads or
        // memory): the connection, which went with the thread's state, is
        // closed, and the listener goes on accepting.
        m_openSockets.erase(socket);
        m_workers.pop_back();
        m_log.Info(text::FormatText("Connection %u dropped: no thread could be started (%s)", number, error.what()));
    }
}

void AgentListener::reapFinished()
{
    std::list<Worker> finished;
    {
        const std::lock_guard guard(m_lock);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            const auto next = std::next(it);
            if (it->done)
                finished.splice(finished.end(), m_workers, it);
            it = next;
        }
    }
    for (Worker& worker : finished)
        worker.thread.join();
}

void AgentListener::Stop()
{
    m_stop.set();
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::list<Worker> workers;
    {
        std::unique_lock guard(m_lock);
        // Idle reads end at once; a request in hand still sends its reply
        // whole (a run the stop ended says so in it). A peer that does not
        // take its reply is cut off after the grace.
        for (const net::Socket socket : m_openSockets)
            ::shutdown(socket, SHUT_RD);
        m_workerEnded.wait_for(guard, kStopGrace, [this] {
            return std::all_of(
                m_workers.begin(), m_workers.end(), [](const Worker& worker) { return worker.done.load(); });
        });
        for (const net::Socket socket : m_openSockets)
            ::shutdown(socket, SHUT_RDWR);
        workers.splice(workers.end(), m_workers);
    }
    for (Worker& worker : workers)
        worker.thread.join();
}

} // namespace tw::agent
