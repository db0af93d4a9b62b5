#pragma once
// CConnectionStorage: the agent links of the connection threads, one per
// slot. Allocate puts a new link in the first empty slot (the slot's index
// becomes its slot id), growing the slots by 10 when none is empty; Free
// empties the slot. The storage holds the links shared: a receive loop that
// reads a link's socket keeps its link alive after the slot is freed.
// User-interface thread only (connection threads are built and destroyed
// there).

#include <memory>
#include <vector>

namespace tw::connections {

class CAgentLink;
class ConnectionsContext;

class CConnectionStorage {
public:
    static constexpr int kGrowBy = 10;

    // `context` owns the storage and must outlive the links' use of it.
    explicit CConnectionStorage(ConnectionsContext& context);
    CConnectionStorage(const CConnectionStorage&) = delete;
    CConnectionStorage& operator=(const CConnectionStorage&) = delete;
    ~CConnectionStorage();

    // Logs "Connection storage size: %d" when it grows.
    std::shared_ptr<CAgentLink> Allocate();
    // Enlarges the slots by kGrowBy empty ones.
    void Grow();
    // Closes the link's socket and empties the slot; unknown ids are ignored.
    void Free(int slotId);

    int GetSlotCount() const { return int(m_slots.size()); }
    std::shared_ptr<CAgentLink> Get(int slotId) const;

private:
    ConnectionsContext& m_context;
    std::vector<std::shared_ptr<CAgentLink>> m_slots;
};

} // namespace tw::connections
