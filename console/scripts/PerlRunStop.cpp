#include "console/scripts/PerlRunStop.h"

#include <csignal>

namespace tw::scripts {

void PerlRunStop::Stop()
{
    const std::lock_guard lock(m_lock);
    m_stopped = true;
    // The process is not reaped while it is registered, so its group is
    // still this run's.
    if (m_pid > 0)
        ::killpg(m_pid, SIGKILL);
}

bool PerlRunStop::IsStopped() const
{
    const std::lock_guard lock(m_lock);
    return m_stopped;
}

void PerlRunStop::Started(pid_t pid)
{
    const std::lock_guard lock(m_lock);
    m_pid = pid;
    if (m_stopped)
        ::killpg(m_pid, SIGKILL);
}

void PerlRunStop::Ended()
{
    const std::lock_guard lock(m_lock);
    m_pid = 0;
}

} // namespace tw::scripts
