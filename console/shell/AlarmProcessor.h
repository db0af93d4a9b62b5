#pragma once
// CAlarmProcessor: what the console's windows use of the alarm processor,
// the keeper of the outstanding alarms, and what displays raise their
// alarms through (display::DisplayAlarmRaiser). The alarms subsystem
// provides it; windows take it in their constructor.

#include "console/display/DisplayDefinitions.h"

#include <QList>
#include <QtGlobal>

class QObject;

namespace tw::shell {

class CAlarmProcessor : public display::DisplayAlarmRaiser {
public:
    // After this the window receives "RegisteredMessage::NewData" (lParam 0
    // when alarms were added, 1 when cancelled, 2 when repeated) whenever the
    // outstanding alarms change, until RemoveListener.
    virtual void AddListener(QObject* window) = 0;
    virtual void RemoveListener(QObject* window) = 0;
    // The number of outstanding alarms.
    virtual qsizetype GetOutstandingCount() const = 0;
    // Cancels the outstanding alarms whose expiration time has passed.
    virtual void ExpireAlarms() = 0;
    // Cancels the outstanding alarms raised by the display with that id;
    // with `autoCancelOnly` only those whose alarm cancels automatically.
    virtual void CancelDisplayAlarms(quint32 displayId, bool autoCancelOnly) = 0;
    // The outstanding alarms raised by the display with that id: their
    // sequence numbers and, at the same positions, their raise stamps.
    virtual void GetDisplayAlarms(
        quint32 displayId, QList<quint32>& sequenceNumbers, QList<quint32>& raiseStamps) const = 0;
    // Cancels the listed outstanding alarms; with `autoCancelOnly` only
    // those whose alarm cancels automatically. The alarm windows are told.
    virtual void CancelAlarms(const QList<quint32>& sequenceNumbers, bool autoCancelOnly) = 0;
};

} // namespace tw::shell
