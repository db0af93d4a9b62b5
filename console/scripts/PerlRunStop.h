#pragma once
// PerlRunStop: lets another thread end the local Perl runs (CPerlRun) of
// one thread, as a console that closes ends its background Perl thread.
//
// A run registers its interpreter's process while it waits for it. Stop
// kills that process's group (the run's own, so whatever the script started
// ends with it) and every run that registers after it. A run takes its
// process back out once it has seen the process end and before it reaps it,
// so a kill never reaches a process id that has since been reused.
// Thread-safe; the object must outlive the runs that use it.

#include <sys/types.h>

#include <mutex>

namespace tw::scripts {

class PerlRunStop {
public:
    // Kills the registered run's process group, and each one registered
    // from now on.
    void Stop();
    bool IsStopped() const;

    // The run's interpreter has started as the leader of its own process
    // group; killed at once after Stop.
    void Started(pid_t pid);
    // The interpreter has ended and is not reaped yet.
    void Ended();

private:
    mutable std::mutex m_lock;
    bool m_stopped = false; // guarded by m_lock
    pid_t m_pid = 0; // guarded by m_lock; 0: no run waits
};

} // namespace tw::scripts
