/*
 * Holds handed-over connection arrays in a vector that owns them, so that erasing an entry in
 * Sweep deletes it.
 */
#include "console/shell/ui/DeferredConnections.h"

namespace tw::shell {

void DeferredConnections::Defer(std::unique_ptr<AgentConnectionArray> connections)
{
    if (connections != nullptr && connections->Count() > 0)
        m_arrays.push_back(std::move(connections));
}

int DeferredConnections::Sweep()
{
    int deleted = 0;
    for (auto it = m_arrays.end(); it != m_arrays.begin();) {
        --it;
        if ((*it)->BusyCount() == 0) {
            // erase returns the position after the removed array, so the next decrement reaches
            // its predecessor.
            it = m_arrays.erase(it);
            ++deleted;
        }
    }
    return deleted;
}

} // namespace tw::shell
