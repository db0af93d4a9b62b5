#pragma once
// InlineAlarmQueue: an alarm queue that runs each alarm's actions at once,
// on the thread that raises it, and posts it back as the alarms thread's
// item does, before QueueAlarm returns: the whole way of an alarm, stepped
// through without a thread. The actions and the registry must outlive it.

#include "console/alarms/AlarmQueue.h"
#include "console/alarms/AlarmThreadActions.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"

namespace tw::alarms::test {

class InlineAlarmQueue final : public AlarmQueue {
public:
    InlineAlarmQueue(const AlarmThreadActions& actions, const shell::ReceiverRegistry& receivers)
        : m_actions(actions)
        , m_receivers(receivers)
    {
    }

    void QueueAlarm(quint32 replyWindow, std::unique_ptr<CRaisedAlarm> raised) override
    {
        m_actions.RunActions(*raised);
        m_receivers.post(
            replyWindow, shell::MessageRegistry::type(shell::RegisteredMessage::Return), 0, 0, std::move(raised));
    }

private:
    const AlarmThreadActions& m_actions;
    const shell::ReceiverRegistry& m_receivers;
};

} // namespace tw::alarms::test
