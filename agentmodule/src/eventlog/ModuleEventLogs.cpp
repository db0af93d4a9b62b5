/*
 * Hands every caller a reference to one function-local static object, so they all share its state.
 */
#include "agentmodule/src/eventlog/ModuleEventLogs.h"

#include "platform/hostinfo/PlatformIdentity.h"

namespace tw::quenra::eventlog {

EventLogHandles& ModuleEventLogs()
{
    static EventLogHandles handles(tw::eventlog::EventLogFolder(), tw::hostinfo::localComputerName());
    return handles;
}

} // namespace tw::quenra::eventlog
