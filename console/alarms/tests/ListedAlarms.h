#pragma once
// An alarm processor over a list the test fills: listeners kept, cancels
// recorded and taken from the list, and no display alarm raised. Tests that
// need more derive from it.

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/AlarmProcessor.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>

#include <list>
#include <optional>

namespace tw::alarms::test {

class ListedAlarms : public shell::CAlarmProcessor {
public:
    void AddListener(QObject* window) override { listeners.append(window); }
    void RemoveListener(QObject* window) override { listeners.removeAll(window); }
    qsizetype GetOutstandingCount() const override { return count.value_or(qsizetype(outstanding.size())); }
    const std::list<shell::COutstandingAlarm>& GetOutstandingAlarms() const override { return outstanding; }
    void ExpireAlarms() override { }
    void CancelDisplayAlarms(quint32, bool) override { }
    void GetDisplayAlarms(quint32, QList<quint32>& sequenceNumbers, QList<quint32>& raiseStamps) const override
    {
        sequenceNumbers.clear();
        raiseStamps.clear();
    }
    void CancelAlarms(const QList<quint32>& sequenceNumbers, bool autoCancelOnly) override
    {
        cancels.append({ sequenceNumbers, autoCancelOnly });
        outstanding.remove_if(
            [&](const shell::COutstandingAlarm& alarm) { return sequenceNumbers.contains(alarm.sequenceNumber); });
        Tell(1);
    }
    void RaiseForEntry(display::DisplayAlarm&, const display::CDspBaseFormat&, const display::CDspEntry&) override { }
    void RaiseForAgent(display::DisplayAlarm&, int, const QString&, std::uint32_t, const QString&,
        const display::CDspBaseFormat&, const display::RaisedEntries&, const std::vector<std::uint32_t>&) override
    {
    }
    void RaiseForDisplay(display::DisplayAlarm&, int, const QString&, const display::CDspBaseFormat&,
        const display::RaisedEntries&, const std::vector<std::uint32_t>&) override
    {
    }

    // Posts "RegisteredMessage::NewData" with `code` to every listener.
    void Tell(qint64 code)
    {
        for (QObject* listener : std::as_const(listeners))
            QCoreApplication::postEvent(listener,
                new shell::RegisteredMessageEvent(
                    shell::MessageRegistry::type(shell::RegisteredMessage::NewData), 0, code));
    }

    QList<QObject*> listeners;
    std::list<shell::COutstandingAlarm> outstanding;
    // The outstanding count answered in place of the list's size.
    std::optional<qsizetype> count;
    QList<QPair<QList<quint32>, bool>> cancels;
};

} // namespace tw::alarms::test
