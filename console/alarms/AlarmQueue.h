#pragma once
// AlarmQueue: where a raised alarm goes for its slow actions (the client
// and agent scripts, mail, SMS): the alarms thread's queue, which runs each
// alarm with CAlarmThreadActions::RunAlarm and so posts it back to the
// reply window. The queue owns the alarm until then; a queue that drops an
// alarm frees it, which releases its display window.

#include "console/alarms/CRaisedAlarm.h"

#include <QtGlobal>

#include <memory>

namespace tw::alarms {

class AlarmQueue {
public:
    virtual ~AlarmQueue() = default;
    // Any thread.
    virtual void QueueAlarm(quint32 replyWindow, std::unique_ptr<CRaisedAlarm> raised) = 0;
};

} // namespace tw::alarms
