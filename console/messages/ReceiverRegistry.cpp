#include "console/messages/ReceiverRegistry.h"

#include "console/messages/RegisteredMessageEvent.h"
#include "console/messages/SendCompletion.h"

#include "base/Sanitizers.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace tw::shell {
namespace receiver_registry {

// Qt's queue orders the post before the delivery (MessageMap::Dispatch or
// the event's destructor) under a lock of its own, out of ThreadSanitizer's
// sight.
void postEvent(QObject* receiver, RegisteredMessageEvent* event)
{
    HappensBefore(event);
    QCoreApplication::postEvent(receiver, event);
}

} // namespace receiver_registry

ReceiverRegistry::~ReceiverRegistry()
{
    QMutexLocker lock(&m_mutex);
    for (const QMetaObject::Connection& watch : std::as_const(m_watches))
        QObject::disconnect(watch);
}

quint32 ReceiverRegistry::add(QObject* receiver)
{
    QMutexLocker lock(&m_mutex);
    const auto known = m_ids.constFind(receiver);
    if (known != m_ids.constEnd())
        return *known;
    do {
        ++m_lastId;
    } while (m_lastId == 0 || m_receivers.contains(m_lastId));
    m_receivers.insert(m_lastId, receiver);
    m_ids.insert(receiver, m_lastId);
    // Direct, whatever thread the receiver lives in: the id must be gone
    // before the object is, or a poster could still reach it.
    m_watches.insert(receiver,
        QObject::connect(
            receiver, &QObject::destroyed, receiver, [this, receiver] { forget(receiver); }, Qt::DirectConnection));
    return m_lastId;
}

void ReceiverRegistry::remove(quint32 id)
{
    QMutexLocker lock(&m_mutex);
    QObject* receiver = m_receivers.take(id);
    if (receiver == nullptr)
        return;
    m_ids.remove(receiver);
    QObject::disconnect(m_watches.take(receiver));
    m_closing.remove(id);
    withdrawPendingLocked(id, SendStatus::NoReceiver);
}

void ReceiverRegistry::setClosing(quint32 id, bool closing)
{
    QMutexLocker lock(&m_mutex);
    if (!m_receivers.contains(id))
        return;
    if (!closing) {
        m_closing.remove(id);
        return;
    }
    m_closing.insert(id);
    withdrawPendingLocked(id, SendStatus::Closing);
}

void ReceiverRegistry::withdrawPendingLocked(quint32 id, SendStatus status) const
{
    for (auto it = m_pending.constFind(id); it != m_pending.constEnd() && it.key() == id; ++it)
        it.value()->withdraw(status);
    m_pending.remove(id);
}

void ReceiverRegistry::dropPending(quint32 id, const std::shared_ptr<SendCompletion>& completion) const
{
    QMutexLocker lock(&m_mutex);
    m_pending.remove(id, completion);
}

bool ReceiverRegistry::contains(quint32 id) const
{
    QMutexLocker lock(&m_mutex);
    return m_receivers.contains(id);
}

void ReceiverRegistry::forget(QObject* receiver)
{
    QMutexLocker lock(&m_mutex);
    const auto known = m_ids.constFind(receiver);
    if (known == m_ids.constEnd())
        return;
    const quint32 id = *known;
    m_receivers.remove(id);
    m_ids.erase(known);
    m_watches.remove(receiver);
    m_closing.remove(id);
    withdrawPendingLocked(id, SendStatus::NoReceiver);
}

bool ReceiverRegistry::post(
    quint32 id, QEvent::Type type, qint64 wParam, qint64 lParam, std::unique_ptr<MessageRecord> record) const
{
    QMutexLocker lock(&m_mutex);
    QObject* receiver = m_receivers.value(id);
    if (receiver == nullptr)
        return false;
    // Posting under the lock: the receiver cannot finish leaving the
    // registry, so it is still an object; if it is being destroyed, Qt drops
    // the event with the receiver's other posted events.
    receiver_registry::postEvent(receiver, new RegisteredMessageEvent(type, wParam, lParam, std::move(record)));
    return true;
}

SendAnswer ReceiverRegistry::send(quint32 id, QEvent::Type type, qint64 wParam, qint64 lParam,
    std::unique_ptr<MessageRecord> record, std::chrono::milliseconds limit, OnSendTimeout onTimeout) const
{
    // Saturating, so that a limit of "forever" cannot wrap into the past.
    const auto now = std::chrono::steady_clock::now();
    const auto room
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::time_point::max() - now);
    const auto deadline = limit < room ? now + std::max(limit, std::chrono::milliseconds::zero())
                                       : std::chrono::steady_clock::time_point::max();
    QMutexLocker lock(&m_mutex);
    QObject* receiver = m_receivers.value(id);
    if (receiver == nullptr)
        return { SendStatus::NoReceiver, 0 };
    if (m_closing.contains(id))
        return { SendStatus::Closing, 0 };
    if (receiver->thread() == QThread::currentThread()) {
        // Only this thread could destroy the receiver, so it stays valid
        // without the lock, which the handler may need itself.
        lock.unlock();
        RegisteredMessageEvent event(type, wParam, lParam, std::move(record));
        QCoreApplication::sendEvent(receiver, &event);
        return { SendStatus::Answered, event.result() };
    }
    auto completion = std::make_shared<SendCompletion>();
    auto* event = new RegisteredMessageEvent(type, wParam, lParam, std::move(record));
    event->setCompletion(completion);
    m_pending.insert(id, completion);
    receiver_registry::postEvent(receiver, event);
    lock.unlock();
    const SendAnswer answer = completion->wait(deadline, onTimeout);
    dropPending(id, completion);
    return answer;
}

} // namespace tw::shell
