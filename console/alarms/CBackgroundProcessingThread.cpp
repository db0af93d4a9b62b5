/*
 * Runs slow work items one at a time on a worker thread and posts their results back to windows.
 * The typed queueing methods wrap their data in an item and go through QueueItem, which changes
 * the queue under the lock and then signals the work event. The worker's DoWork empties the queue
 * and RunItem hands each item to the step for its kind. A stop request is seen between items,
 * while the separate Perl stop reaches into a script that is already running.
 */
#include "console/alarms/CBackgroundProcessingThread.h"

#include "console/archive/ArchiveNotice.h"
#include "console/archive/CODBCArchive.h"
#include "console/core/LogFunctions.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/scripts/PerlRun.h"
#include "console/scripts/ScriptContext.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace tw::alarms {

namespace cbackground_processing_thread {

// One line for an item whose owner is not part of this build.
void logDropped(const char* owner, const char* item)
{
    LogLines(QStringLiteral("Not available"),
        { QStringLiteral("%1 is not part of this build: %2 was dropped.")
                .arg(QLatin1String(owner), QLatin1String(item)) },
        0, 1);
}

} // namespace cbackground_processing_thread

using namespace cbackground_processing_thread;

CBackgroundProcessingThread::CBackgroundProcessingThread(BackgroundServices services)
    : m_services(services)
{
}

CBackgroundProcessingThread::~CBackgroundProcessingThread()
{
    // The order matters: request the stop, kill a running Perl script so that the wait is short,
    // wait for the thread, then free what is left. This has to happen in this destructor, because
    // the worker still uses this class's members and overrides, which are gone by the time the
    // base destructor runs.
    Stop();
    m_perlStop.Stop();
    Close();
    freeQueue();
}

Status CBackgroundProcessingThread::StartThread()
{
    return Start(0, kInfinite);
}

void CBackgroundProcessingThread::QueuePerl(quint32 replyWindow, shell::RegisteredMessage replyMessage,
    qint64 replyLParam, CBackgroundWorkItem::PerlScript script)
{
    QueueItem(CBackgroundWorkItem::MakePerl(replyWindow, replyMessage, replyLParam, std::move(script)), false);
}

void CBackgroundProcessingThread::QueueAlarm(quint32 replyWindow, std::unique_ptr<shell::MessageRecord> raisedAlarm)
{
    QueueItem(CBackgroundWorkItem::MakeAlarm(replyWindow, std::move(raisedAlarm)), false);
}

void CBackgroundProcessingThread::QueueTrend(std::unique_ptr<CTrendingRecord> record)
{
    QueueItem(CBackgroundWorkItem::MakeTrend(std::move(record)), false);
}

void CBackgroundProcessingThread::QueueReport(std::unique_ptr<ReportItemData> data)
{
    QueueItem(CBackgroundWorkItem::MakeReport(std::move(data)), false);
}

void CBackgroundProcessingThread::QueueExit()
{
    // This is the one typed queueing method that asks for the head, so the exit does not wait
    // behind other work.
    QueueItem(CBackgroundWorkItem::MakeExit(), true);
}

void CBackgroundProcessingThread::QueueItem(std::unique_ptr<CBackgroundWorkItem> item, bool atHead)
{
    // What leaves the queue is freed after the lock: a record's destructor
    // may take locks of its own.
    std::deque<std::unique_ptr<CBackgroundWorkItem>> removed;
    {
        const std::lock_guard lock(m_lock);
        if (item->GetType() == CBackgroundWorkItem::Exit) {
            // The swap leaves the queue empty, so the exit item becomes its only one; the old
            // items die with the outer variable, after the lock is released.
            removed.swap(m_queue);
        } else if (item->GetType() == CBackgroundWorkItem::Trend) {
            // Every insertion passes through here, so at most one twin can be waiting and the
            // first match is enough. If a sample of 5 waits and 7 arrives for the same cell, only
            // 7 stays, at the tail.
            const auto twin = std::find_if(m_queue.begin(), m_queue.end(),
                [&](const std::unique_ptr<CBackgroundWorkItem>& queued) { return queued->IsTrendTwinOf(*item); });
            if (twin != m_queue.end()) {
                // Ownership moves out first, so erasing destroys just an empty pointer while the
                // lock is held.
                removed.push_back(std::move(*twin));
                m_queue.erase(twin);
            }
        }
        if (atHead)
            m_queue.push_front(std::move(item));
        else
            m_queue.push_back(std::move(item));
    }
    // Signalled after the lock is released, so the woken worker does not run straight into it.
    // Without an event the item simply stays queued.
    if (SyncEvent* work = GetWorkEvent())
        work->set();
}

int CBackgroundProcessingThread::GetQueueCount() const
{
    const std::lock_guard lock(m_lock);
    // The count is a snapshot; other threads may change the queue as soon as the lock is released.
    return int(m_queue.size());
}

bool CBackgroundProcessingThread::WaitForEnd(std::uint32_t timeoutMs)
{
    // On a time-out the queue is left alone, since the worker may still be taking items from it.
    if (!WaitForStop(timeoutMs))
        return false;
    freeQueue();
    return true;
}

void CBackgroundProcessingThread::freeQueue()
{
    // Declared outside the locked block so that the items are destroyed after the lock is
    // released.
    std::deque<std::unique_ptr<CBackgroundWorkItem>> left;
    {
        const std::lock_guard lock(m_lock);
        left.swap(m_queue);
    }
}

// Has to run on the worker itself, because gettid names the calling thread.
void CBackgroundProcessingThread::OnStart()
{
    // Below normal for this thread only; the Perl runs it starts inherit it.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), kBelowNormalNice);
}

void CBackgroundProcessingThread::DoWork()
{
    // The stop is tested before each item, so after an exit item the rest stay queued for
    // freeQueue.
    while (!IsStopRequested()) {
        // Scoped to one pass of the loop: the item is freed after its run and before the next is
        // taken, without the lock.
        std::unique_ptr<CBackgroundWorkItem> item;
        {
            const std::lock_guard lock(m_lock);
            if (m_queue.empty())
                return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        RunItem(*item);
    }
}

void CBackgroundProcessingThread::RunItem(CBackgroundWorkItem& item)
{
    switch (item.GetType()) {
    case CBackgroundWorkItem::Perl:
        RunPerl(item);
        break;
    case CBackgroundWorkItem::Exit:
        Stop();
        break;
    case CBackgroundWorkItem::Alarm:
        RunAlarm(item);
        break;
    case CBackgroundWorkItem::Trend:
        RunTrend(item);
        break;
    case CBackgroundWorkItem::Report:
        RunReport(item);
        break;
    }
}

void CBackgroundProcessingThread::RunPerl(const CBackgroundWorkItem& item)
{
    const CBackgroundWorkItem::PerlScript& script = item.GetPerlScript();
    scripts::CScriptContext& context = m_services.scripts;
    scripts::CPerlRun run(context, script.title, script.captionSuffix, script.scriptLines, script.dataLines,
        context.GetTraceScripts(), context.GetTraceOutput());
    run.SetSecretMask(script.secrets);
    // One stop object serves all runs of this thread, so it must be attached before the run
    // begins.
    run.SetStop(&m_perlStop);
    run.Run(1);
    // A window that has gone gets nothing; one that goes before the post is
    // handled drops it with the result.
    if (!m_services.receivers.contains(item.GetReplyWindow()))
        return;
    m_services.receivers.post(item.GetReplyWindow(), shell::MessageRegistry::type(item.GetReplyMessage()), 0,
        item.GetReplyLParam(), std::make_unique<CPerlRunResult>(script.context, run.GetErrors(), run.GetOutput()));
}

void CBackgroundProcessingThread::RunAlarm(CBackgroundWorkItem& item)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread sets
    // a new runner in between.
    AlarmItemRunner* runner = m_alarmRunner.load();
    if (runner == nullptr) {
        logDropped("The alarm processor", "an alarm item");
        return;
    }
    // Ownership leaves the item here, stays in this local during the run and passes on with the
    // post, so the window receives the same record with the flags the runner set.
    std::unique_ptr<shell::MessageRecord> alarm = item.TakeRaisedAlarm();
    if (!alarm)
        return;
    runner->RunAlarm(*alarm);
    m_services.receivers.post(item.GetReplyWindow(), shell::MessageRegistry::type(item.GetReplyMessage()), 0,
        item.GetReplyLParam(), std::move(alarm));
}

void CBackgroundProcessingThread::RunTrend(const CBackgroundWorkItem& item)
{
    const CTrendingRecord* record = item.GetTrendingRecord();
    if (m_services.archive == nullptr) {
        logDropped("The trending archive", "a trend item");
        return;
    }
    if (record == nullptr)
        return;
    // The notice goes out before the archive is written, and only for a sample that will be handed
    // to it.
    if (m_services.archiveNotice != nullptr)
        m_services.archiveNotice->Post();
    m_services.archive->AddTrendingData(
        record->displayTitle, record->entryKey, record->columnTitle, record->value, record->time, false);
}

void CBackgroundProcessingThread::RunReport(const CBackgroundWorkItem& item)
{
    ReportItemRunner* runner = m_reportRunner.load();
    if (runner == nullptr) {
        logDropped("The report generator", "a report item");
        return;
    }
    if (item.GetReportData() == nullptr)
        return;
    // The two notices form a pair around the run. Early returns belong above the first, or the
    // main window would hear of a start without an end.
    m_services.scripts.NotifyScriptRunning(true, true);
    runner->RunReport(*item.GetReportData());
    m_services.scripts.NotifyScriptRunning(false, true);
}

} // namespace tw::alarms
