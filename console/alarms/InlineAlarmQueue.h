#pragma once
// InlineAlarmQueue: an alarm queue that runs each alarm's actions at once,
// on the thread that raises it, and so posts it back before QueueAlarm
// returns. For a console without an alarms thread, and for tests and
// benchmarks that step through an alarm's whole way. The actions must
// outlive the queue.

#include "console/alarms/AlarmQueue.h"
#include "console/alarms/AlarmThreadActions.h"

namespace tw::alarms {

class InlineAlarmQueue final : public AlarmQueue {
public:
    explicit InlineAlarmQueue(const AlarmThreadActions& actions)
        : m_actions(actions)
    {
    }

    void QueueAlarm(quint32 replyWindow, std::unique_ptr<CRaisedAlarm> raised) override
    {
        m_actions.RunAlarm(replyWindow, std::move(raised));
    }

private:
    const AlarmThreadActions& m_actions;
};

} // namespace tw::alarms
