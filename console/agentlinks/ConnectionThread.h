#pragma once
// CConnectionThread: the worker thread of one agent connection, with its
// link (from the connection storage) and its packet queue. The requester
// queues packets on the user-interface thread; the thread takes them one at
// a time and connects, sends, closes, answers pings itself or runs a
// receive loop on another connection's link.
//
// A receive loop holds the sending connection's link and waits at most 60
// seconds at a time for a reply; its own connection's stop, and a close of
// the link it reads, end the wait at once. Each reply is received and
// decoded by the loop's own thread, then delivered under the context's
// dispatch lock, and only when a request of the sending link awaits it
// (window, message, connection and instance);
// anything else is counted as dropped. Replies 2, 11, 28 and 15 are sent to
// their receiver within the registry's send limit, 22, 27 and 29 posted.
//
// A failure under automatic reconnection is reported to the parent window
// once: until the next connect, a send on the failed link is dropped alone
// (counted, not sent), as the window queued it before it heard of the
// failure, and whatever the window queued to reconnect stays queued.
//
// Threads: queueing, statistics, flags and the destructor on the
// user-interface thread; the work on the worker. The queue lock is held only
// to add, take, count or purge packets.

#include "console/agentlinks/CommsPacket.h"
#include "console/agentlinks/PacketQueue.h"
#include "console/base/CWorkerThread.h"

#include "platform/posix/UniqueFd.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tw::connections {

class CAgentDefinition;
class CAgentLink;
class ConnectionsContext;

class CConnectionThread : public CWorkerThread {
public:
    static constexpr std::size_t kStackSize = 256'000;
    // A receive loop looks at its stop flag at least this often.
    static constexpr std::uint32_t kReceiveWakeMs = 60'000;

    struct SendStatistics {
        std::uint32_t packets = 0;
        std::uint32_t queueLength = 0;
        std::uint64_t bytes = 0;
        std::uint64_t wireBytes = 0;
    };
    struct ReceiveStatistics {
        std::uint32_t packets = 0;
        std::uint64_t bytes = 0;
        std::uint64_t wireBytes = 0;
        std::uint32_t dropped = 0; // replies no request awaited, or whose receiver was gone
    };

    // Takes a link from the context's storage. User-interface thread.
    explicit CConnectionThread(ConnectionsContext& context);
    // Stops the worker (closing what it waits on first), waits for it and
    // frees the link's slot.
    ~CConnectionThread() override;

    // Starts the worker with its 256,000-byte stack. When the system refuses
    // it (no thread or no descriptor left), the connection runs nothing:
    // every connect it is given fails at once, the link failed with "The
    // link could not be started: " and the system's reason, posted as a
    // failed connect's status is; whatever else is queued is dropped.
    Status StartThread();

    void QueuePacket(std::unique_ptr<CCommsPacket> packet);
    void PurgeQueue();
    // Logs "Thread %d removed %d packets" when it removed any.
    void DiscardQueue();
    // True when a send packet of `opcode` waits in the queue.
    bool IsSendQueued(std::uint32_t opcode) const;
    SendStatistics GetSendStatistics() const;
    ReceiveStatistics GetReceiveStatistics() const;
    // A packet is queued or running.
    bool IsBusy() const;

    void SetTarget(const CAgentDefinition& definition, const QString& name);
    CAgentLink& GetLink() const { return *m_link; }
    const std::shared_ptr<CAgentLink>& GetSharedLink() const { return m_link; }
    void CloseLink();
    std::uint32_t GetThreadNumber() const { return m_threadNumber; }
    bool IsStopping() const { return m_stopping.load(); }

    void SetAutoReconnect(bool on) { m_autoReconnect = on; }
    bool IsAutoReconnect() const { return m_autoReconnect.load(); }
    void SetNotify(bool on) { m_notify = on; }
    void SetErrorContext(std::uint32_t value) { m_errorContext = value; }
    void SetErrorLParam(std::uint32_t value) { m_errorLParam = value; }
    void SetReconnectDelay(std::uint32_t milliseconds) { m_reconnectDelayMs = milliseconds; }
    // A ReceiverRegistry id; 0 for none.
    void SetParentWindow(quint32 window) { m_parentWindow = window; }

    // Posts a status record with the link's UTF-16 flag and socket.
    void PostStatus(quint32 window, std::uint32_t context, int state, const QString& text, std::uint32_t lparam);

protected:
    ConnectionsContext& Context() const { return m_context; }
    // Ends the worker: its waits end at once, the link's socket is shut
    // down, and the worker is joined. A derived destructor calls it first.
    void Shutdown();

    void OnStart() override { }
    void DoWork() override;
    void OnEnd() override { }

private:
    // A connect given to a connection whose worker could not start fails here.
    void RefuseUnstarted(const CCommsPacket& packet);
    bool ExecutePacket(CCommsPacket& packet);
    bool ExecuteConnect(CCommsPacket& packet);
    void ReceiveLoop(const std::shared_ptr<CAgentLink>& link);
    void DispatchReply(net::CAgentMessage& reply, const CAgentLink& sending);
    void LocalPing(const CCommsPacket& packet);
    // Ends the worker's waits: queue close and destructor.
    void RequestStop();
    void SleepUnlessStopped(std::uint32_t milliseconds);

    ConnectionsContext& m_context;
    std::atomic<bool> m_autoReconnect { false };
    std::atomic<bool> m_notify { false };
    const std::uint32_t m_threadNumber;
    std::atomic<std::uint32_t> m_errorContext { 0 };
    std::atomic<std::uint32_t> m_errorLParam { 0 };
    std::atomic<std::uint32_t> m_received { 0 };
    std::atomic<std::uint64_t> m_receivedWireBytes { 0 };
    std::atomic<std::uint64_t> m_receivedBytes { 0 };
    std::atomic<std::uint32_t> m_dropped { 0 };
    std::uint32_t m_sent = 0; // guarded by m_queueLock
    std::uint64_t m_sentWireBytes = 0; // guarded by m_queueLock
    std::uint64_t m_sentBytes = 0; // guarded by m_queueLock
    std::atomic<std::uint32_t> m_reconnectDelayMs { 0 };
    std::atomic<quint32> m_parentWindow { 0 };
    mutable std::mutex m_queueLock;
    CPacketQueue m_queue; // guarded by m_queueLock
    bool m_running = false; // guarded by m_queueLock: a packet is being executed
    std::atomic<bool> m_stopping { false };
    QString m_startRefusal; // user-interface thread: why the worker could not start
    bool m_failureReported = false; // worker only: the link's failure went to the parent window
    UniqueFd m_wake; // eventfd: signalled to end a receive loop's wait
    std::shared_ptr<CAgentLink> m_link;
};

} // namespace tw::connections
