#pragma once
// The live receivers of registered messages, each known by a 32-bit id.
//
// Window ids that travel in protocol fields and across threads are ids from
// this registry, never pointers: a message for an id whose receiver has gone
// is dropped and its record freed. A receiver leaves the registry when it is
// destroyed or removed. All member functions are thread-safe; the registry
// must outlive the threads that post through it.
//
// Posting is the normal route between threads. A synchronous send waits at
// most its time limit and is answered at once when the receiver is closing
// or goes, so a worker inside a send never holds up its own shutdown.

#include "console/messages/MessageRecord.h"
#include "console/messages/SendAnswer.h"

#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <chrono>
#include <memory>

namespace tw::shell {

class SendCompletion;

class ReceiverRegistry {
public:
    // How long a send waits for its receiver unless told otherwise.
    static constexpr std::chrono::milliseconds kSendLimit { 5000 };

    ReceiverRegistry() = default;
    ReceiverRegistry(const ReceiverRegistry&) = delete;
    ReceiverRegistry& operator=(const ReceiverRegistry&) = delete;
    ~ReceiverRegistry();

    // Registers a receiver and returns its id (never 0). A receiver already
    // registered keeps its id.
    quint32 add(QObject* receiver);
    // Removes the receiver with that id; unknown ids are ignored. Sends
    // waiting for it are answered NoReceiver.
    void remove(quint32 id);
    bool contains(quint32 id) const;

    // Marks the receiver as closing (or no longer): while it is, sends to
    // it are answered Closing at once, and so are the sends already waiting
    // for it, whose messages are withdrawn. Posts still queue. A window
    // marks itself before it waits for the workers that send to it.
    void setClosing(quint32 id, bool closing);

    // Queues the message for the receiver's thread. Returns false, and frees
    // the record at once, when no receiver has that id. A queued message
    // whose receiver goes before it is handled is dropped with its record.
    bool post(quint32 id, QEvent::Type type, qint64 wParam, qint64 lParam,
        std::unique_ptr<MessageRecord> record = nullptr) const;

    // Delivers the message and waits until it has been handled or dropped:
    // at once on the receiver's own thread, else through its event loop for
    // at most `limit`. A message not answered in time, or answered Closing
    // or NoReceiver, is withdrawn: its record is freed with its event and
    // its handler does not run unless it had already begun; with KeepQueued
    // a message not answered in time stays queued instead, answered
    // TimedOut, and is handled later as a post. A record that cannot be
    // delivered at all is freed at once.
    SendAnswer send(quint32 id, QEvent::Type type, qint64 wParam, qint64 lParam,
        std::unique_ptr<MessageRecord> record = nullptr, std::chrono::milliseconds limit = kSendLimit,
        OnSendTimeout onTimeout = OnSendTimeout::Withdraw) const;

private:
    void forget(QObject* receiver);
    // Answers and drops the sends waiting for that receiver. Under m_mutex.
    void withdrawPendingLocked(quint32 id, SendStatus status) const;
    void dropPending(quint32 id, const std::shared_ptr<SendCompletion>& completion) const;

    mutable QMutex m_mutex;
    QHash<quint32, QObject*> m_receivers; // guarded by m_mutex
    QHash<QObject*, quint32> m_ids; // guarded by m_mutex
    QHash<QObject*, QMetaObject::Connection> m_watches; // guarded by m_mutex
    QSet<quint32> m_closing; // guarded by m_mutex
    mutable QMultiHash<quint32, std::shared_ptr<SendCompletion>> m_pending; // guarded by m_mutex
    quint32 m_lastId = 0; // guarded by m_mutex
};

} // namespace tw::shell
