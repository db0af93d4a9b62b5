/*
 * Hands out agent links from a vector of shared pointers in which a null entry marks a free slot.
 * A link's id is its index, so the vector only grows and emptied positions are reused, which keeps
 * the ids of live links valid.
 */
#include "console/agentlinks/ConnectionStorage.h"

#include "console/agentlinks/AgentLink.h"
#include "console/core/LogFunctions.h"

#include <QString>

namespace tw::connections {

CConnectionStorage::CConnectionStorage(ConnectionsContext& context)
    : m_context(context)
    , m_slots(kGrowBy)
{
}

CConnectionStorage::~CConnectionStorage() = default;

std::shared_ptr<CAgentLink> CConnectionStorage::Allocate()
{
    for (;;) {
        for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
            if (!m_slots[slot]) {
                m_slots[slot] = std::make_shared<CAgentLink>(m_context, int(slot));
                return m_slots[slot];
            }
        }
        // With slots 0 to 9 taken the vector grows to 20, and the next pass returns slot 10.
        Grow();
        LogMessage(QStringLiteral("Connection storage size: %1").arg(m_slots.size()), kLogTrace, kStatusTraceNote);
    }
}

void CConnectionStorage::Grow()
{
    m_slots.resize(m_slots.size() + kGrowBy);
}

void CConnectionStorage::Free(int slotId)
{
    if (slotId < 0 || std::size_t(slotId) >= m_slots.size() || !m_slots[std::size_t(slotId)])
        return;
    // Closed explicitly, since resetting the pointer destroys nothing while a receive loop shares
    // the link.
    m_slots[std::size_t(slotId)]->CloseSocket();
    m_slots[std::size_t(slotId)].reset();
}

std::shared_ptr<CAgentLink> CConnectionStorage::Get(int slotId) const
{
    if (slotId < 0 || std::size_t(slotId) >= m_slots.size())
        return nullptr;
    return m_slots[std::size_t(slotId)];
}

} // namespace tw::connections
