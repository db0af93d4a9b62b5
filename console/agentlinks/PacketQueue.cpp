/*
 * Keeps waiting packets in a deque that owns them: Queue decides a packet's place or drops it,
 * TakeFirst hands ownership of the head to the caller, and the two Has methods only look.
 */
#include "console/agentlinks/PacketQueue.h"

#include <algorithm>

namespace tw::connections {

bool CPacketQueue::Queue(std::unique_ptr<CCommsPacket> packet)
{
    if (packet->GetType() == PacketType::Close) {
        m_packets.push_front(std::move(packet));
        return true;
    }
    // Only the tail is compared, so sends of opcodes 22, 15, 22 all stay while 22, 22 keeps one.
    // The emptiness test must come first, since back() needs an element.
    if (packet->GetType() == PacketType::Send && !m_packets.empty()) {
        const CCommsPacket& tail = *m_packets.back();
        if (tail.GetType() == PacketType::Send && tail.GetMessage().GetOpcode() == packet->GetMessage().GetOpcode())
            return false;
    }
    m_packets.push_back(std::move(packet));
    return true;
}

std::unique_ptr<CCommsPacket> CPacketQueue::TakeFirst()
{
    if (m_packets.empty())
        return nullptr;
    // The move leaves a null pointer at the head; it is popped at once because the other methods
    // dereference the entries without a test.
    std::unique_ptr<CCommsPacket> packet = std::move(m_packets.front());
    m_packets.pop_front();
    return packet;
}

std::size_t CPacketQueue::Purge()
{
    const std::size_t count = m_packets.size();
    m_packets.clear();
    return count;
}

bool CPacketQueue::HasClose() const
{
    return std::any_of(m_packets.begin(), m_packets.end(),
        [](const std::unique_ptr<CCommsPacket>& packet) { return packet->GetType() == PacketType::Close; });
}

bool CPacketQueue::HasSend(std::uint32_t opcode) const
{
    return std::any_of(m_packets.begin(), m_packets.end(), [opcode](const std::unique_ptr<CCommsPacket>& packet) {
        return packet->GetType() == PacketType::Send && packet->GetMessage().GetOpcode() == opcode;
    });
}

} // namespace tw::connections
