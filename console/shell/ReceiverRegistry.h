#pragma once
// The live receivers of registered messages, each known by a 32-bit id.
//
// Window ids that travel in protocol fields and across threads are ids from
// this registry, never pointers: a message for an id whose receiver has gone
// is dropped and its record freed. A receiver leaves the registry when it is
// destroyed or removed. All member functions are thread-safe; the registry
// must outlive the threads that post through it.

#include "console/shell/MessageRecord.h"

#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QObject>

#include <memory>

namespace tw::shell {

class ReceiverRegistry {
public:
    ReceiverRegistry() = default;
    ReceiverRegistry(const ReceiverRegistry&) = delete;
    ReceiverRegistry& operator=(const ReceiverRegistry&) = delete;
    ~ReceiverRegistry();

    // Registers a receiver and returns its id (never 0). A receiver already
    // registered keeps its id.
    quint32 add(QObject* receiver);
    // Removes the receiver with that id; unknown ids are ignored.
    void remove(quint32 id);
    bool contains(quint32 id) const;

    // Queues the message for the receiver's thread. Returns false, and frees
    // the record at once, when no receiver has that id. A queued message
    // whose receiver goes before it is handled is dropped with its record.
    bool post(quint32 id, QEvent::Type type, qint64 wParam, qint64 lParam,
        std::unique_ptr<MessageRecord> record = nullptr) const;

    // Delivers the message and waits until it has been handled (at once on
    // the receiver's own thread, else through its event loop, which must be
    // running) or dropped. Returns the receiver's result, 0 when it set none
    // or when no receiver has that id (the record is then freed at once).
    qint64 send(quint32 id, QEvent::Type type, qint64 wParam, qint64 lParam,
        std::unique_ptr<MessageRecord> record = nullptr) const;

private:
    void forget(QObject* receiver);

    mutable QMutex m_mutex;
    QHash<quint32, QObject*> m_receivers; // guarded by m_mutex
    QHash<QObject*, quint32> m_ids; // guarded by m_mutex
    QHash<QObject*, QMetaObject::Connection> m_watches; // guarded by m_mutex
    quint32 m_lastId = 0; // guarded by m_mutex
};

} // namespace tw::shell
