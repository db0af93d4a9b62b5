#pragma once
// CAlarmProcessor: what the console's windows use of the alarm processor,
// the keeper of the outstanding alarms. The alarms subsystem provides it;
// windows take it in their constructor. Displays ask it to raise their
// alarm (RaiseForEntry, RaiseForAgent, RaiseForDisplay of
// display::DisplayAlarmRaiser): whether an alarm raised before is raised
// again, repeated or cancelled is the processor's decision.

#include "console/display/DisplayDefinitions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <list>

class QObject;

namespace tw::shell {

// One alarm the console still shows as outstanding, from its return from
// the alarm actions until it is cancelled or expires. Owned by the alarm
// processor; UI thread only.
struct COutstandingAlarm {
    // The display may cancel it (the definition's auto-cancel flag).
    bool autoCancel = false;
    // Minutes after the raise time at which it expires; 0 never.
    std::uint32_t expiration = 0;
    // 0 Information, 1 Warning, 2 Error, 3 Unknown.
    std::int32_t level = 0;
    // From 1, never reused while the processor lives.
    std::uint32_t sequenceNumber = 0;
    // The display instance that raised it; 0 without a display.
    std::uint32_t displayId = 0;
    std::uint32_t alarmKey = 0;
    // Seconds since 1970, refreshed whenever the same alarm is raised again.
    qint64 raiseTime = 0;
    // When raiseTime was last set, on the steady clock: the expiry counts
    // from it, so setting the clock neither ends nor stretches it.
    std::chrono::steady_clock::time_point raisedAt {};
    // Counts the raises, the first one included: unlike the raise time it
    // tells two raises within one second apart.
    std::uint32_t raiseCount = 0;
    // The caption of the display's window.
    QString displayTitle;
    // The entry's agent column; empty for display and agent alarms.
    QString agentName;
    // The entry's key columns joined by ", ".
    QString entryKey;
    QString title;
    QStringList description;
    // The raised alarm's entry lines in text form.
    QStringList entryText;
};

class CAlarmProcessor : public display::DisplayAlarmRaiser {
public:
    ~CAlarmProcessor() override = default;

    // After this the window receives "RegisteredMessage::NewData" (lParam 0
    // when alarms were added, 1 when cancelled, 2 when repeated) whenever the
    // outstanding alarms change, until RemoveListener.
    virtual void AddListener(QObject* window) = 0;
    virtual void RemoveListener(QObject* window) = 0;
    // The number of outstanding alarms.
    virtual qsizetype GetOutstandingCount() const = 0;
    // The outstanding alarms, in the order they were recorded; valid until
    // the processor next changes them.
    virtual const std::list<COutstandingAlarm>& GetOutstandingAlarms() const = 0;
    // Cancels the outstanding alarms whose expiration time has passed.
    virtual void ExpireAlarms() = 0;
    // Cancels the outstanding alarms raised by the display with that id;
    // with `autoCancelOnly` only those whose alarm cancels automatically.
    virtual void CancelDisplayAlarms(quint32 displayId, bool autoCancelOnly) = 0;
    // The outstanding alarms raised by the display with that id: their
    // sequence numbers and, at the same positions, their raise stamps,
    // which change whenever the alarm is raised again.
    virtual void GetDisplayAlarms(
        quint32 displayId, QList<quint32>& sequenceNumbers, QList<quint32>& raiseStamps) const = 0;
    // Cancels the listed outstanding alarms; with `autoCancelOnly` only
    // those whose alarm cancels automatically. The alarm windows are told.
    virtual void CancelAlarms(const QList<quint32>& sequenceNumbers, bool autoCancelOnly) = 0;
};

} // namespace tw::shell
