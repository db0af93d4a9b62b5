// The queue of a connection's thread: where each kind of packet goes, which
// sends are dropped, and what a purge deletes.

#include "console/agentlinks/PacketQueue.h"

#include "common/net/CommsHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace packet_queue_test {

using namespace tw;
using namespace tw::connections;

// Feeds packets to the queue and reads the resulting order back through their serial numbers.
// Packet builds them, Queue tells whether each one was kept, and Drain takes them out from the
// head until none is left, which also readies the queue for the next case.
class PacketQueueTest : public ::testing::Test {
protected:
    // A packet whose serial number names it; sends carry the opcode.
    std::unique_ptr<CCommsPacket> Packet(PacketType type, std::uint32_t serial, std::uint32_t opcode = 0)
    {
        // Every value differs from the others, so the last test can tell by the getters that none
        // was swapped: window 4, message 0xC000, parameter 9, context 2 and encryption 3.
        auto packet = std::make_unique<CCommsPacket>(type, 4, 0xC000, 9, 2, serial, 3, m_host);
        if (opcode != 0)
            packet->GetMessage().SetOpcode(opcode);
        return packet;
    }
    // The serial numbers in queue order, emptying the queue.
    std::vector<std::uint32_t> Drain()
    {
        std::vector<std::uint32_t> serials;
        // TakeFirst gives null once the queue is empty, which ends the loop.
        while (std::unique_ptr<CCommsPacket> packet = m_queue.TakeFirst())
            serials.push_back(packet->GetSerial());
        return serials;
    }

    // Declared before the queue, so it is destroyed after it and outlives any packets still queued
    // that were built with it.
    net::StderrCommsHost m_host;
    CPacketQueue m_queue;
};

TEST_F(PacketQueueTest, EachKindOfPacketGoesWhereItsRuleSays)
{
    struct Step {
        PacketType type;
        std::uint32_t opcode;
        // The result expected from Queue; false means that the packet was dropped.
        bool queued;
    };
    struct Case {
        const char* name;
        // A dropped packet uses up its number too: of three like sends, 2 and 3 are dropped and
        // the order is just 1.
        std::vector<Step> steps; // serial numbers 1, 2, ... in step order
        std::vector<std::uint32_t> order;
    };
    // A send is dropped only when the tail is a send of the same opcode. With sends of 2, 15 and 2
    // the tail differs each time, so all three stay; a disconnect in between has the same effect.
    const Case cases[] = {
        { "connect, send, receive loop in order",
            { { PacketType::Connect, 0, true }, { PacketType::Send, 15, true }, { PacketType::ReceiveLoop, 0, true } },
            { 1, 2, 3 } },
        { "close goes to the head",
            { { PacketType::Connect, 0, true }, { PacketType::Send, 15, true }, { PacketType::Close, 0, true } },
            { 3, 1, 2 } },
        { "a send like the tail is dropped",
            { { PacketType::Send, 2, true }, { PacketType::Send, 2, false }, { PacketType::Send, 2, false } }, { 1 } },
        { "a send of another opcode is kept",
            { { PacketType::Send, 2, true }, { PacketType::Send, 15, true }, { PacketType::Send, 2, true } },
            { 1, 2, 3 } },
        { "only the tail counts",
            { { PacketType::Send, 2, true }, { PacketType::Disconnect, 0, true }, { PacketType::Send, 2, true } },
            { 1, 2, 3 } },
        { "a send into an empty queue is kept", { { PacketType::Send, 2, true } }, { 1 } },
        { "connects are never dropped", { { PacketType::Connect, 0, true }, { PacketType::Connect, 0, true } },
            { 1, 2 } },
    };
    for (const Case& c : cases) {
        std::uint32_t serial = 0;
        // EXPECT_EQ evaluates its arguments once, so the serial number rises by one for each step,
        // kept or dropped.
        for (const Step& step : c.steps)
            EXPECT_EQ(m_queue.Queue(Packet(step.type, ++serial, step.opcode)), step.queued) << c.name << " " << serial;
        EXPECT_EQ(Drain(), c.order) << c.name;
        EXPECT_TRUE(m_queue.IsEmpty());
    }
}

TEST_F(PacketQueueTest, PurgeDeletesEveryPacketAndCountsThem)
{
    // Purging an empty queue is allowed and counts nothing.
    EXPECT_EQ(m_queue.Purge(), 0U);
    m_queue.Queue(Packet(PacketType::Connect, 1));
    m_queue.Queue(Packet(PacketType::Send, 2, 15));
    EXPECT_FALSE(m_queue.HasClose());
    // The close moves to the head, yet it counts as a packet like the others, so the purge reports
    // three.
    m_queue.Queue(Packet(PacketType::Close, 3));
    EXPECT_TRUE(m_queue.HasClose());
    EXPECT_EQ(m_queue.GetCount(), 3U);
    EXPECT_EQ(m_queue.Purge(), 3U);
    EXPECT_TRUE(m_queue.IsEmpty());
    EXPECT_EQ(m_queue.TakeFirst(), nullptr);
}

TEST_F(PacketQueueTest, APacketKeepsWhatItWasBuiltWithUntilCleared)
{
    std::unique_ptr<CCommsPacket> packet = Packet(PacketType::ReceiveLoop, 77);
    EXPECT_EQ(packet->GetType(), PacketType::ReceiveLoop);
    EXPECT_EQ(packet->GetNotifyWindow(), 4U);
    EXPECT_EQ(packet->GetMessageId(), 0xC000U);
    EXPECT_EQ(packet->GetLParam(), 9U);
    EXPECT_EQ(packet->GetContext(), 2U);
    EXPECT_EQ(packet->GetSerial(), 77U);
    EXPECT_EQ(packet->GetMessage().GetEncryption(), 3U);
    // Clear resets the type and the notification values, but context and serial number remain, so
    // a cleared packet can still be told by its number.
    packet->Clear();
    EXPECT_EQ(packet->GetType(), PacketType::None);
    EXPECT_EQ(packet->GetNotifyWindow(), 0U);
    EXPECT_EQ(packet->GetMessageId(), 0U);
    EXPECT_EQ(packet->GetLParam(), 0U);
    EXPECT_EQ(packet->GetContext(), 2U) << "the context stays";
    EXPECT_EQ(packet->GetSerial(), 77U);
}

} // namespace packet_queue_test
