#pragma once
// CAlarmDocument: the alarm report window's document. It keeps no data of
// its own: what the window shows are the outstanding alarms of the alarm
// processor, read afresh each time. UI thread only.

#include "console/shell/AlarmProcessor.h"

namespace tw::alarms {

class CAlarmDocument final {
public:
    // `alarms` must outlive the document.
    explicit CAlarmDocument(shell::CAlarmProcessor& alarms)
        : m_alarms(alarms)
    {
    }

    shell::CAlarmProcessor& Processor() const { return m_alarms; }
    // Valid until the processor next changes them.
    const std::list<shell::COutstandingAlarm>& GetOutstandingAlarms() const { return m_alarms.GetOutstandingAlarms(); }
    // The outstanding alarm of that sequence number; null once it has gone.
    // Valid until the processor next changes its alarms.
    const shell::COutstandingAlarm* Find(quint32 sequence) const
    {
        for (const shell::COutstandingAlarm& alarm : m_alarms.GetOutstandingAlarms()) {
            if (alarm.sequenceNumber == sequence)
                return &alarm;
        }
        return nullptr;
    }

private:
    shell::CAlarmProcessor& m_alarms;
};

} // namespace tw::alarms
