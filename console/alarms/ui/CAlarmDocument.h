#pragma once
// CAlarmDocument: the alarm report window's document. It keeps no data of
// its own: what the window shows are the outstanding alarms of the alarm
// processor, read afresh each time. UI thread only.

#include "console/shell/AlarmProcessor.h"

#include <optional>

namespace tw::alarms {

class CAlarmDocument final {
public:
    // `alarms` must outlive the document.
    explicit CAlarmDocument(shell::CAlarmProcessor& alarms)
        : m_alarms(alarms)
    {
    }

    shell::CAlarmProcessor& Processor() const { return m_alarms; }
    QList<shell::COutstandingAlarm> GetOutstandingAlarms() const { return m_alarms.GetOutstandingAlarms(); }
    // The outstanding alarm of that sequence number; none once it has gone.
    std::optional<shell::COutstandingAlarm> Find(quint32 sequence) const
    {
        for (const shell::COutstandingAlarm& alarm : m_alarms.GetOutstandingAlarms()) {
            if (alarm.GetSequence() == sequence)
                return alarm;
        }
        return std::nullopt;
    }

private:
    shell::CAlarmProcessor& m_alarms;
};

} // namespace tw::alarms
