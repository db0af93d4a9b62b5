/*
 * Runs one client's connection on a thread of its own, from the request loop to the closing of the
 * socket. Start launches the thread; ShutDown and ShutDownReading let another thread end its
 * socket traffic, and Join waits for it. The socket handle is shared between threads: whoever
 * exchanges it for the invalid value takes over closing it.
 */
#include "authserver/Connection.h"

#include "authserver/ItemLockTable.h"
#include "authserver/Listener.h"
#include "authserver/ReadLoopLock.h"
#include "authserver/RequestLoop.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"
#include "authserver/StatusReportStore.h"

#include "common/net/SocketError.h"
#include "common/text/DateText.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"
#include "platform/posix/UniqueFd.h"

#include <sys/socket.h>

#include <cstring>
#include <system_error>

namespace tw::authserver {

Connection::Connection(Listener& listener, std::uint32_t number, net::Socket socket, std::string peerAddress,
    std::string baseFolder, unsigned idleSeconds)
    : m_listener(listener)
    , m_number(number)
    , m_peerAddress(std::move(peerAddress))
    , m_socket(socket)
    , m_baseFolder(std::move(baseFolder))
    , m_idleSeconds(idleSeconds)
{
}

Connection::~Connection()
{
    // The thread uses this object's members, so it must have ended before they are destroyed.
    Join();
    // Open still when the thread never ran.
    const UniqueFd socket(m_socket.exchange(net::kInvalidSocket));
}

Status Connection::Start()
{
    try {
        m_thread = std::thread([this] { threadMain(); });
        return Status::ok();
    } catch (const std::system_error& error) {
        // If no thread can be created, the object stays without one: Join then does nothing and
        // the destructor closes the socket.
        return Status::error(std::strerror(error.code().value()), error.code().value());
    }
}

void Connection::Join()
{
    // A thread that joined itself would deadlock, so a call from the connection's own thread
    // returns without waiting.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void Connection::ShutDown()
{
    const net::Socket socket = m_socket;
    // Shutting down wakes a blocked send or receive but keeps the descriptor number taken. Closing
    // it here would let the number be reused while the thread still works with it.
    if (socket != net::kInvalidSocket)
        ::shutdown(socket, SHUT_RDWR);
}

void Connection::ShutDownReading()
{
    const net::Socket socket = m_socket;
    // Only receiving ends; a reply under way can still be sent.
    if (socket != net::kInvalidSocket)
        ::shutdown(socket, SHUT_RD);
}

void Connection::Register(std::string computerName, std::string userName)
{
    m_computerName = std::move(computerName);
    m_userName = std::move(userName);
    // A later Register replaces the user name but keeps the first one.
    if (!m_registered)
        m_firstUserName = m_userName;
    m_userAreaName = codec::utf16ToUtf8(text::ToLowerUtf16(m_userName));
    m_registered = true;
}

void Connection::threadMain()
{
    SetLastActivity(std::chrono::steady_clock::now());
    const net::CSocketOptions options(m_socket);
    // No single send may take longer than the whole reply may (0 sets no
    // limit: the seconds setter would raise it to its 10-second floor).
    options.SetSendTimeoutMs(static_cast<std::uint32_t>(m_listener.Deadlines().Limit().count()) * 1000u);
    // A message that stops halfway counts as silence too (0 sets no limit).
    options.SetRecvTimeoutMs(m_idleSeconds * 1000);
    RunRequestLoop(*this);
    // Item locks and the read loop lock are given back under the connection's number before the
    // socket closes, so they do not outlast the client. ConnectionFinished comes last, and nothing
    // here touches the object after it.
    GetItemLockTable().ReleaseConnection(m_number);
    GetReadLoopLock().Release(m_number);
    disconnect();
    m_listener.ConnectionFinished(*this);
}

void Connection::disconnect()
{
    // Done before the socket test, so the report goes even if the socket is already gone.
    GetStatusReportStore().RemoveConnection(m_number);
    if (m_socket == net::kInvalidSocket)
        return;
    const std::string time = text::LocalDateText(std::time(nullptr));
    if (m_registered)
        GetServerLog().PrintBlock("Disconnection",
            { "Username ...: " + m_userName, "Computer ...: " + m_computerName, "Address ....: " + m_peerAddress,
                "Time .......: " + time });
    else
        GetServerLog().PrintBlock("Disconnection", { "Host ...: " + m_peerAddress, "Time ...: " + time });
    UniqueFd socket;
    {
        // The handle is withdrawn under the lock and closed after it, so code that holds this lock
        // and still reads a valid handle can use it before the close.
        std::lock_guard lock(GetServerLocks().connections);
        socket.reset(m_socket.exchange(net::kInvalidSocket));
    }
    // Closed explicitly rather than by the destructor, so that a failure can be logged.
    if (socket.close() != 0) {
        net::SetLastSocketErrorFromErrno();
        GetServerLog().PrintWsaError("Error closing socket.");
    }
    m_registered = false;
    m_authentication = 0;
}

} // namespace tw::authserver
