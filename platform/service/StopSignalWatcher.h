#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on an ordinary thread, where a
// service may trace, change its state and set its stop event (none of which
// is safe inside a signal handler). A daemon has no configuration to reload
// and no terminal to keep, so a hang-up stops it as SIGTERM does, rather
// than ending it at the signal's default with no stop at all; a SIGHUP that
// is ignored when the watcher is made (a run under nohup) stays ignored.
//
// While a watcher exists, the signals are caught by a minimal handler that
// only writes the signal number into a pipe; the watcher's own thread reads
// it and calls `onSignal(signalNumber)` once per signal. The constructor
// also unblocks the signals in the calling thread, so that a mask the
// starter handed on cannot keep them out, and one that came while they were
// blocked is taken at once. The destructor, on the same thread, stops the
// thread and restores that thread's mask and the handlers that were
// installed before.
// At most one watcher may exist at a time in a process; constructing a
// second one fails (isActive() is false and no handler is installed), and
// so does one whose pipe, event or thread the system refuses: status()
// then tells why, and the process is left as it was.
// Pause and continue have no signal on Linux and are not watched.

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

#include <csignal>
#include <functional>
#include <thread>

namespace tw::service {

class StopSignalWatcher {
public:
    explicit StopSignalWatcher(std::function<void(int signalNumber)> onSignal);
    ~StopSignalWatcher();
    StopSignalWatcher(const StopSignalWatcher&) = delete;
    StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

    // Whether the handlers are installed and the thread runs.
    bool isActive() const { return m_thread.joinable(); }
    // Ok while active; otherwise why the watcher could not start.
    const Status& status() const { return m_status; }

private:
    void watch();

    std::function<void(int)> m_onSignal;
    sigset_t m_previousMask {}; // the constructing thread's mask before
    UniqueFd m_stopFd; // eventfd that ends the watching thread
    std::thread m_thread;
    Status m_status;
};

} // namespace tw::service
