#pragma once
// One queued alarm work item's place in its window's PendingAlarms: the
// count drops when the token is released or destroyed, once. Move-only; may
// end on any thread.

#include <atomic>
#include <memory>

namespace tw::display {

class PendingAlarmToken final {
public:
    PendingAlarmToken() = default;
    explicit PendingAlarmToken(std::shared_ptr<std::atomic<int>> count);
    PendingAlarmToken(PendingAlarmToken&& other) noexcept = default;
    PendingAlarmToken& operator=(PendingAlarmToken&& other) noexcept;
    PendingAlarmToken(const PendingAlarmToken&) = delete;
    PendingAlarmToken& operator=(const PendingAlarmToken&) = delete;
    ~PendingAlarmToken() { Release(); }

    // Gives the item's place back now; later calls do nothing.
    void Release();

private:
    std::shared_ptr<std::atomic<int>> m_count;
};

} // namespace tw::display
