#pragma once
// CCommsPacket: one request for an agent connection's thread: what to do
// (the type), whom to tell (the notify window, a ReceiverRegistry id, 0 for
// none, with the requester's message id and lparam), the connection's
// context, the packet's serial number and, for sends, the message (for a
// receive loop, the link it reads). A packet
// belongs to its builder until it is queued and to the connection's thread
// from then on.

#include "console/agentlinks/ReplyAddress.h"

#include "common/net/AgentMessage.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace tw::net {
class CommsHost;
}

namespace tw::connections {

class CAgentLink;

enum class PacketType : std::uint32_t {
    None = 0, // after Clear
    Connect = 1,
    Disconnect = 2,
    Close = 3,
    Send = 8,
    ConnectAndReconnect = 9,
    ReceiveLoop = 10,
};

class CCommsPacket final {
public:
    // A packet with an empty message of opcode 0 whose encryption mode is
    // `encryption` (the "Comms Encryption" preference when it is built).
    // `host` must outlive the packet.
    CCommsPacket(PacketType type, quint32 window, std::uint32_t messageId, std::uint32_t lparam, std::uint32_t context,
        std::uint32_t serial, int encryption, net::CommsHost& host);
    CCommsPacket(const CCommsPacket&) = delete;
    CCommsPacket& operator=(const CCommsPacket&) = delete;

    // Zeroes the type, the window, the message id and the lparam.
    void Clear();

    PacketType GetType() const { return m_type; }
    std::uint32_t GetContext() const { return m_context; }
    std::uint32_t GetSerial() const { return m_serial; }
    quint32 GetNotifyWindow() const { return m_window; }
    std::uint32_t GetMessageId() const { return m_messageId; }
    std::uint32_t GetLParam() const { return m_lparam; }
    net::CAgentMessage& GetMessage() { return m_message; }
    const net::CAgentMessage& GetMessage() const { return m_message; }
    // A send whose reply is awaited: the address its message carries.
    void SetReplyAddress(const ReplyAddress& address) { m_replyAddress = address; }
    const ReplyAddress& GetReplyAddress() const { return m_replyAddress; }
    // A receive loop's packet: the sending connection's link it reads.
    void SetReceiveLink(std::shared_ptr<CAgentLink> link) { m_receiveLink = std::move(link); }
    const std::shared_ptr<CAgentLink>& GetReceiveLink() const { return m_receiveLink; }

private:
    PacketType m_type;
    std::uint32_t m_context;
    std::uint32_t m_serial;
    quint32 m_window;
    std::uint32_t m_messageId;
    std::uint32_t m_lparam;
    net::CAgentMessage m_message;
    ReplyAddress m_replyAddress;
    std::shared_ptr<CAgentLink> m_receiveLink;
};

} // namespace tw::connections
