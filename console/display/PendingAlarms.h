#pragma once
// The alarm work a display window has queued and not yet seen come back.
// Each queued item carries a PendingAlarmToken; the count drops when the
// token goes, on whatever path the item ends (handled, dropped, or never
// run), so the window refuses to close only while an item really waits.
// Tokens may end on any thread and may outlive the window.

#include "console/display/PendingAlarmToken.h"

#include <atomic>
#include <memory>

namespace tw::display {

class PendingAlarms final {
public:
    // A token for one item queued now.
    PendingAlarmToken Add();
    int Count() const { return m_count->load(); }

private:
    std::shared_ptr<std::atomic<int>> m_count = std::make_shared<std::atomic<int>>(0);
};

} // namespace tw::display
