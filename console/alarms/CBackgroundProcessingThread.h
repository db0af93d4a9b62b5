#pragma once
// CBackgroundProcessingThread: a worker thread with a queue of work items
// (CBackgroundWorkItem), for slow work that must not hold up the user
// interface. The console owns three: Perl (post-processing scripts of
// display replies, scheduled reports), alarms (the slow actions of raised
// alarms) and trending (samples for the archive).
//
// Any thread queues an item; the worker takes the items one at a time from
// the head, runs each and frees it, at a lower priority than the user
// interface. An exit item goes to the head, frees every item waiting and
// ends the thread once it is taken; items queued after that wait unrun
// until the thread is ended. A trend item takes the place of the one
// waiting for the same display, entry key and column (only one; compared
// exactly), and joins the queue at its tail.
//
// Results go back to windows by their ReceiverRegistry ids and are posted,
// never sent, so a user-interface thread that waits for this thread's end
// cannot be waited for in turn: a window that has gone gets nothing and the
// result is freed. A Perl item posts a CPerlRunResult with its reply message
// and lParam; an alarm item posts its raised alarm with
// "RegisteredMessage::Return"; a report item posts "RegisteredMessage::Script"
// (1 before, 0 after) to the main window; a trend item posts
// "RegisteredMessage::Archive" to it and is written to the archive. Alarm
// and report items run through their owners' runners
// (BackgroundItemRunners.h).
//
// Threads: queueing, counting and the runners' setters from any thread;
// StartThread, WaitForEnd, EndRunningItem and the destructor on the owning
// thread. The queue lock is held only to add, take, count or free items,
// never while an item runs.

#include "console/alarms/BackgroundItemRunners.h"
#include "console/alarms/CBackgroundWorkItem.h"
#include "console/base/CWorkerThread.h"
#include "console/scripts/PerlRunStop.h"

#include "base/Result.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace tw::archive {
class ArchiveNotice;
class CODBCArchive;
} // namespace tw::archive
namespace tw::scripts {
class CScriptContext;
}
namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::alarms {

// What the items use; each must outlive the thread.
struct BackgroundServices {
    const shell::ReceiverRegistry& receivers;
    // Perl runs, and the main window that hears of scripts running.
    scripts::CScriptContext& scripts;
    // Where trend items go; null: they are dropped.
    archive::CODBCArchive* archive = nullptr;
    // The main window's archive indicator, lit by each trend item.
    const archive::ArchiveNotice* archiveNotice = nullptr;
};

class CBackgroundProcessingThread final : public CWorkerThread {
public:
    // The thread runs this much nicer than the user interface.
    static constexpr int kBelowNormalNice = 5;

    explicit CBackgroundProcessingThread(BackgroundServices services);
    // Ends the thread (a running Perl run is killed), waits for it and frees
    // the items still queued.
    ~CBackgroundProcessingThread() override;

    // Starts the worker, which then waits for work without a time-out.
    // Items queued before wait for the first wake-up after it.
    Status StartThread();

    void QueuePerl(quint32 replyWindow, shell::RegisteredMessage replyMessage, qint64 replyLParam,
        CBackgroundWorkItem::PerlScript script);
    // The item holds the raised alarm until it posts it back to `replyWindow`.
    void QueueAlarm(quint32 replyWindow, std::unique_ptr<shell::MessageRecord> raisedAlarm);
    void QueueTrend(std::unique_ptr<CTrendingRecord> record);
    void QueueReport(std::unique_ptr<ReportItemData> data);
    void QueueExit();
    // The common step, with the exit and trend rules; then wakes the worker.
    void QueueItem(std::unique_ptr<CBackgroundWorkItem> item, bool atHead);

    // The items waiting; the one running is not counted. Display views hold
    // back their next refresh while the Perl thread's count reaches their
    // limit (RefreshCountdown.h).
    int GetQueueCount() const;

    // `runner` must outlive the thread, or be unset before it goes.
    void SetAlarmRunner(AlarmItemRunner* runner) { m_alarmRunner.store(runner); }
    void SetReportRunner(ReportItemRunner* runner) { m_reportRunner.store(runner); }

    // Waits up to timeoutMs for the loop to end (after an exit item or
    // Stop); once it has, frees the items still queued and answers true.
    bool WaitForEnd(std::uint32_t timeoutMs);
    // For a thread that is ending: kills the Perl run it is waiting for, and
    // every later one at its start. Other items run to their end.
    void EndRunningItem() { m_perlStop.Stop(); }

protected:
    void OnStart() override;
    void DoWork() override;
    void OnEnd() override { }

private:
    void RunItem(CBackgroundWorkItem& item);
    void RunPerl(const CBackgroundWorkItem& item);
    void RunAlarm(CBackgroundWorkItem& item);
    void RunTrend(const CBackgroundWorkItem& item);
    void RunReport(const CBackgroundWorkItem& item);
    void freeQueue();

    BackgroundServices m_services;
    scripts::PerlRunStop m_perlStop;
    std::atomic<AlarmItemRunner*> m_alarmRunner { nullptr };
    std::atomic<ReportItemRunner*> m_reportRunner { nullptr };
    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<CBackgroundWorkItem>> m_queue; // guarded by m_lock
};

} // namespace tw::alarms
