#pragma once
// AlarmQueue: where a raised alarm goes for its slow actions (the client
// and agent scripts, mail, SMS): the alarms thread's queue, whose alarm item
// runs them (AlarmThreadActions) and posts the alarm back to the reply
// window. The queue owns the alarm until then; a queue that drops an alarm
// frees it, which releases its display window.

#include "console/alarms/CBackgroundProcessingThread.h"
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

// The console's: the alarms thread. The thread must outlive the queue.
class ThreadAlarmQueue final : public AlarmQueue {
public:
    explicit ThreadAlarmQueue(CBackgroundProcessingThread& thread)
        : m_thread(thread)
    {
    }
    void QueueAlarm(quint32 replyWindow, std::unique_ptr<CRaisedAlarm> raised) override
    {
        m_thread.QueueAlarm(replyWindow, std::move(raised));
    }

private:
    CBackgroundProcessingThread& m_thread;
};

} // namespace tw::alarms
