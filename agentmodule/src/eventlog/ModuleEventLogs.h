#pragma once
// The module's one EventLogHandles: cursors and sources that scripts keep
// between calls. Made at the first call, on the event-log folder and the
// computer's name of that moment; used only under the module lock.

#include "agentmodule/src/eventlog/EventLogHandles.h"

namespace tw::quenra::eventlog {

EventLogHandles& ModuleEventLogs();

} // namespace tw::quenra::eventlog
