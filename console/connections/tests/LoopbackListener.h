#pragma once
// A listening socket on 127.0.0.1 (a port the system picks) for the test
// peers' threads, with a stop signal that wakes any of its waits.

#include "platform/posix/UniqueFd.h"

#include <cstdint>

namespace tw::connections::testing {

class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // 0 when no port could be opened.
    std::uint16_t Port() const { return m_port; }

    // The next accepted connection, or -1 once Stop was called.
    int Accept();
    // Waits until one of the sockets is readable; -1 once Stop was called.
    int WaitReadable(int first, int second = -1);
    // Wakes every wait, now and later. Any thread.
    void Stop();

private:
    UniqueFd m_socket;
    int m_stopPipe[2] = { -1, -1 };
    std::uint16_t m_port = 0;
};

} // namespace tw::connections::testing
