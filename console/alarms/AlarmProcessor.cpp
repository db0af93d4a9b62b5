// The outstanding alarms: recording, cancelling and expiring them, the
// lists displays ask for, and the notices to the listeners.

#include "console/alarms/AlarmProcessor.h"

#include "console/alarms/AlarmProcessorWindows.h"
#include "console/display/DisplayAlarmWindow.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CPrefs.h"

#include <QCoreApplication>

namespace tw::alarms {

CAlarmProcessor::CAlarmProcessor(AlarmProcessorServices services)
    : m_services(std::move(services))
{
}

CAlarmProcessor::~CAlarmProcessor() = default;

void CAlarmProcessor::AddListener(QObject* window)
{
    if (window == nullptr)
        return;
    // A window added twice keeps one entry, so each notice reaches it once.
    for (const QPointer<QObject>& listener : m_listeners)
        if (listener == window)
            return;
    m_listeners.append(window);
}

void CAlarmProcessor::RemoveListener(QObject* window)
{
    for (qsizetype i = 0; i < m_listeners.size(); ++i)
        if (m_listeners[i] == window) {
            m_listeners.removeAt(i);
            return;
        }
}

int CAlarmProcessor::NotifyListeners(int code) const
{
    int notified = 0;
    // The registered type is looked up at the first live listener and reused for the rest; without
    // a live listener the registry is not asked.
    QEvent::Type type = QEvent::None;
    for (const QPointer<QObject>& listener : m_listeners) {
        if (!listener)
            continue;
        if (type == QEvent::None)
            type = shell::MessageRegistry::type(shell::RegisteredMessage::NewData);
        // The event queue takes ownership of the event. Delivery comes later from the event loop,
        // so no listener runs in the middle of a change to the alarm lists.
        QCoreApplication::postEvent(listener.data(), new shell::RegisteredMessageEvent(type, 0, code));
        ++notified;
    }
    return notified;
}

COutstandingAlarm* CAlarmProcessor::firstOutstanding(std::uint32_t key)
{
    const auto numbers = m_byKey.constFind(key);
    if (numbers == m_byKey.constEnd() || numbers->isEmpty())
        return nullptr;
    // Numbers are appended as records are added, so the first one is the oldest record of the key.
    // The lookup relies on both indexes being changed together. The pointer stays good until that
    // record is erased, as list nodes do not move.
    return &*m_bySequence.value(numbers->first());
}

void CAlarmProcessor::AddOutstanding(const CRaisedAlarm& raised)
{
    // Two clocks: the epoch seconds go to raiseTime, while ExpireAlarms measures from the steady
    // time, so setting the date expires nothing early.
    const qint64 time = now();
    const std::chrono::steady_clock::time_point steadyTime = m_services.clock.steadyNow();
    // An alarm raised for three entries has three records under one key. Raised again, only the
    // first gets new times and a higher count; the others keep theirs and expire by them.
    if (COutstandingAlarm* first = firstOutstanding(raised.alarmKey)) {
        first->raiseTime = time;
        first->raisedAt = steadyTime;
        ++first->raiseCount;
        NotifyListeners(2);
        return;
    }
    const CAlarmDefinition& definition = raised.definition;
    const std::uint32_t expiration = definition.GetExpiration();
    // The display's caption as it is now, else as it was at the raise.
    QString displayTitle = raised.displayTitle;
    if (const auto* window = dynamic_cast<const display::DisplayAlarmWindow*>(raised.window.data()))
        displayTitle = window->GetCaption();
    // At least one pass: without entries, a single record is made with a null entry, an empty
    // agent name and an empty entry key.
    const std::size_t records = std::max<std::size_t>(raised.entries.size(), 1);
    for (std::size_t i = 0; i < records; ++i) {
        const RaisedEntry* entry = i < raised.entries.size() ? &raised.entries[i] : nullptr;
        COutstandingAlarm record;
        record.autoCancel = definition.GetAutoCancel();
        record.level = definition.GetLevel();
        record.title = definition.GetTitle();
        record.description = definition.GetDescription();
        record.alarmKey = raised.alarmKey;
        record.displayTitle = displayTitle;
        record.entryKey = BuildEntryKey(entry);
        record.agentName = entry != nullptr ? entry->Agent() : QString();
        record.entryText = raised.entryText;
        // The flag bit is stripped and the rest kept as minutes: the flag with 30 gives 30.
        // Without the flag the record gets 0, which ExpireAlarms takes as lasting until cancelled.
        record.expiration
            = (expiration & CAlarmDefinition::kExpires) != 0 ? expiration & ~CAlarmDefinition::kExpires : 0;
        record.displayId = raised.displayId;
        // Counted up before use, so the first record is 1; the number of a cancelled record is not
        // given out again before the 32-bit counter wraps.
        record.sequenceNumber = ++m_lastSequence;
        record.raiseTime = time;
        record.raisedAt = steadyTime;
        record.raiseCount = 1;
        m_outstanding.push_back(std::move(record));
        // The record was moved from, so the indexes are filled from the list node. List iterators
        // survive the adding and removing of other records, which is what lets m_bySequence hold
        // them.
        const auto added = std::prev(m_outstanding.end());
        m_bySequence.insert(added->sequenceNumber, added);
        m_byKey[added->alarmKey].append(added->sequenceNumber);
    }
    NotifyListeners(0);
}

void CAlarmProcessor::removeOutstanding(std::list<COutstandingAlarm>::iterator record)
{
    // Both indexes are cleaned before the erase, since the key and the number are read from the
    // record itself. A key whose last number goes leaves the map too.
    const auto numbers = m_byKey.find(record->alarmKey);
    if (numbers != m_byKey.end()) {
        numbers->removeOne(record->sequenceNumber);
        if (numbers->isEmpty())
            m_byKey.erase(numbers);
    }
    m_bySequence.remove(record->sequenceNumber);
    m_outstanding.erase(record);
}

void CAlarmProcessor::CancelAlarms(const QList<quint32>& sequenceNumbers, bool autoCancelOnly)
{
    bool removed = false;
    for (const quint32 number : sequenceNumbers) {
        // A number already cancelled, or given a second time in the same call, is not found and is
        // skipped.
        const auto found = m_bySequence.constFind(number);
        if (found == m_bySequence.constEnd())
            continue;
        // The list iterator is copied out because removeOutstanding removes the hash entry that
        // found points to.
        const auto record = *found;
        if (autoCancelOnly && !record->autoCancel)
            continue;
        // The next raise of the alarm counts as a first one again.
        m_keyTimes.remove(record->alarmKey);
        removeOutstanding(record);
        removed = true;
    }
    // One notice covers the whole batch, and none is posted when nothing went.
    if (removed)
        NotifyListeners(1);
    if (m_outstanding.empty())
        HideAlarmIndicators();
}

void CAlarmProcessor::ExpireAlarms()
{
    const std::chrono::steady_clock::time_point time = m_services.clock.steadyNow();
    // Numbers are collected first: cancelling inside the loop would erase the node the loop stands
    // on.
    QList<quint32> expired;
    for (const COutstandingAlarm& record : m_outstanding) {
        const std::chrono::minutes expiration(record.expiration);
        // In whole minutes: the most minutes an alarm can last pass 64 bits
        // of nanoseconds.
        const auto lasted = std::chrono::duration_cast<std::chrono::minutes>(time - record.raisedAt);
        // A 30 minute alarm counts as 29 at 29:59 and stays; it goes at the first check from 30:00
        // on.
        if (expiration.count() != 0 && lasted >= expiration)
            expired.append(record.sequenceNumber);
    }
    // Expiry also takes alarms that do not cancel automatically, hence false. An empty list is not
    // passed on, as CancelAlarms would still hide the indicators when no alarm is outstanding.
    if (!expired.isEmpty())
        CancelAlarms(expired, false);
}

void CAlarmProcessor::CancelDisplayAlarms(quint32 displayId, bool)
{
    // Alarms that do not cancel automatically stay, whatever the flag.
    QList<quint32> numbers;
    for (const COutstandingAlarm& record : m_outstanding)
        if (record.displayId == displayId && record.autoCancel)
            numbers.append(record.sequenceNumber);
    if (!numbers.isEmpty())
        CancelAlarms(numbers, false);
}

void CAlarmProcessor::GetDisplayAlarms(
    quint32 displayId, QList<quint32>& sequenceNumbers, QList<quint32>& raiseStamps) const
{
    // The two lists run in parallel, one pair per record, oldest first. The stamp is the raise
    // count, so a changed stamp under the same number means the alarm was raised again.
    sequenceNumbers.clear();
    raiseStamps.clear();
    for (const COutstandingAlarm& record : m_outstanding)
        if (record.displayId == displayId) {
            sequenceNumbers.append(record.sequenceNumber);
            raiseStamps.append(record.raiseCount);
        }
}

void CAlarmProcessor::HideAlarmIndicators()
{
    if (m_windows == nullptr)
        return;
    // Preferences are read at the time of hiding; an indicator whose preference is off by then is
    // not touched.
    const settings::CPrefs& prefs = m_services.prefs;
    if (prefs.GetAlarmDialogBar())
        m_windows->CloseMarqueeDialog();
    if (prefs.GetAlarmStatusBar())
        m_windows->HideAlarmBar();
}

} // namespace tw::alarms
