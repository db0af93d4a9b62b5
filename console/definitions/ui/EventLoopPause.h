#pragma once
// The console's UiPause: waits in a local event loop, so window messages
// keep flowing while a manager waits for a lock. UI thread only.

#include "console/definitions/ManagerServices.h"

namespace tw::definitions {

class EventLoopPause final : public UiPause {
public:
    void Pause(std::chrono::milliseconds time) override;
};

} // namespace tw::definitions
