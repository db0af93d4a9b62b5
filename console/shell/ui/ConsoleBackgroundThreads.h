#pragma once
// The frame's background threads over the console's three threads (owned by
// ConsoleServices): started by the frame's start-up (those that do not run
// yet) and ended by its close. A thread that cannot start is logged. UI
// thread only.

#include "console/shell/ui/MainFrameNeighbours.h"

#include <array>
#include <functional>

namespace tw::alarms {
class CBackgroundProcessingThread;
}

namespace tw::shell {

class ConsoleBackgroundThreads final : public BackgroundThreads {
public:
    // The threads must outlive this object.
    ConsoleBackgroundThreads(alarms::CBackgroundProcessingThread& alarms, alarms::CBackgroundProcessingThread& perl,
        alarms::CBackgroundProcessingThread& trending);

    void Start() override;
    void QueueExit(Thread thread) override;
    bool WaitForStop(Thread thread, std::uint32_t timeoutMs) override;
    void EndRunningItem(Thread thread) override;
    int GetQueueCount(Thread thread) const override;

private:
    std::array<std::reference_wrapper<alarms::CBackgroundProcessingThread>, ThreadCount> m_threads;
};

} // namespace tw::shell
