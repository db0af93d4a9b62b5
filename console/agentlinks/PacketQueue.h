#pragma once
// CPacketQueue: the packets waiting for a connection's thread, in the order
// they run:
//  - a close packet goes to the head, so that no queued request runs after
//    it;
//  - a send packet is dropped when the packet at the tail is a send of the
//    same opcode (a display asking again before its last request left);
//  - any other packet goes to the tail.
// Not locked itself: the connection thread's queue lock guards it.

#include "console/agentlinks/CommsPacket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace tw::connections {

class CPacketQueue final {
public:
    // False when the packet was dropped (and deleted) by the rule above.
    bool Queue(std::unique_ptr<CCommsPacket> packet);
    // The packet at the head; null when the queue is empty.
    std::unique_ptr<CCommsPacket> TakeFirst();
    // Deletes every packet; returns how many there were.
    std::size_t Purge();
    bool HasClose() const;
    // True when a send packet of `opcode` waits.
    bool HasSend(std::uint32_t opcode) const;
    std::size_t GetCount() const { return m_packets.size(); }
    bool IsEmpty() const { return m_packets.empty(); }

private:
    std::deque<std::unique_ptr<CCommsPacket>> m_packets;
};

} // namespace tw::connections
