#pragma once
// Connection arrays whose deletion has to wait: a closing display hands
// over its agent connections, and they are deleted only once none of them
// is busy, so the closing window never blocks on a worker thread. A sweep
// (the frame's housekeeping timer, Close All Windows) walks the arrays
// from the last handed over to the first and deletes every array whose
// connections are all idle. UI thread only.

#include <memory>
#include <vector>

namespace tw::shell {

// One display's agent connections, as the frame sees them.
class AgentConnectionArray {
public:
    virtual ~AgentConnectionArray() = default;
    virtual int Count() const = 0;
    // How many of the connections still have work on their worker thread.
    virtual int BusyCount() const = 0;
};

class DeferredConnections {
public:
    // Keeps an array of at least one connection; an empty one is deleted.
    void Defer(std::unique_ptr<AgentConnectionArray> connections);
    // Deletes the arrays without a busy connection; returns how many.
    int Sweep();
    int Count() const { return int(m_arrays.size()); }

private:
    std::vector<std::unique_ptr<AgentConnectionArray>> m_arrays;
};

} // namespace tw::shell
