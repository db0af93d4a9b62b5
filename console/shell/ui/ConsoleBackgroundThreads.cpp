/*
 * Passes the frame's thread calls on to three processing threads, each picked by using the Thread
 * value as an index into one array. The constructor's order of alarms, perl and trending is
 * therefore the index order, and both Thread and the names in Start have to keep to it.
 */
#include "console/shell/ui/ConsoleBackgroundThreads.h"

#include "console/alarms/CBackgroundProcessingThread.h"
#include "console/core/LogFunctions.h"

namespace tw::shell {

ConsoleBackgroundThreads::ConsoleBackgroundThreads(alarms::CBackgroundProcessingThread& alarms,
    alarms::CBackgroundProcessingThread& perl, alarms::CBackgroundProcessingThread& trending)
    : m_threads { alarms, perl, trending }
{
}

void ConsoleBackgroundThreads::Start()
{
    static constexpr std::array<const char*, ThreadCount> kNames
        = { "Alarms Background Thread", "Perl Background Thread", "Trending Background Thread" };
    for (int thread = 0; thread < ThreadCount; ++thread) {
        // A running thread is left alone, so Start can be called again to start just those that
        // are not running.
        if (m_threads[std::size_t(thread)].get().IsRunning())
            continue;
        // A failure is logged under the thread's name and the loop goes on to the next thread.
        const Status started = m_threads[std::size_t(thread)].get().StartThread();
        if (!started)
            LogError(QString::fromLatin1(kNames[std::size_t(thread)]), QString::fromStdString(started.message()));
    }
}

void ConsoleBackgroundThreads::QueueExit(Thread thread)
{
    m_threads[std::size_t(thread)].get().QueueExit();
}

bool ConsoleBackgroundThreads::WaitForStop(Thread thread, std::uint32_t timeoutMs)
{
    return m_threads[std::size_t(thread)].get().WaitForEnd(timeoutMs);
}

void ConsoleBackgroundThreads::EndRunningItem(Thread thread)
{
    m_threads[std::size_t(thread)].get().EndRunningItem();
}

int ConsoleBackgroundThreads::GetQueueCount(Thread thread) const
{
    return m_threads[std::size_t(thread)].get().GetQueueCount();
}

} // namespace tw::shell
