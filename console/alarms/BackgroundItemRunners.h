#pragma once
// What a background processing thread asks of the parts that own its alarm
// and report items. The owner hands its runner to the thread
// (CBackgroundProcessingThread::SetAlarmRunner, SetReportRunner); until one
// is set, such an item is dropped with one log line and what it carries is
// freed.

namespace tw::shell {
class MessageRecord;
}

namespace tw::alarms {

class ReportItemData;

// The alarm processor's side of an alarm item.
class AlarmItemRunner {
public:
    virtual ~AlarmItemRunner() = default;
    // Runs the slow actions of a raised alarm (client and agent scripts,
    // mail, SMS) on the alarms thread. The record is the one the processor
    // queued (CBackgroundProcessingThread::QueueAlarm); it may change its
    // flags, and the thread posts it back to the item's window with
    // "RegisteredMessage::Return" afterwards.
    virtual void RunAlarm(shell::MessageRecord& raisedAlarm) = 0;
};

// The reports' side of a report item.
class ReportItemRunner {
public:
    virtual ~ReportItemRunner() = default;
    // Generates the scheduled report on the Perl thread; the item frees the
    // data afterwards.
    virtual void RunReport(ReportItemData& data) = 0;
};

} // namespace tw::alarms
