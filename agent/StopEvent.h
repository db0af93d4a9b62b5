#pragma once
// StopEvent: a one-way event that a waiter can poll(2) beside its sockets and
// child processes. Once set it stays set. Thread-safe.

#include "platform/posix/UniqueFd.h"

namespace tw::agent {

class StopEvent {
public:
    StopEvent();
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    void Set();
    bool IsSet() const;
    // Readable once the event is set.
    int Fd() const { return m_fd.get(); }

private:
    UniqueFd m_fd;
};

} // namespace tw::agent
