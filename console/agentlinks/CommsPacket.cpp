/*
 * Builds a packet whose message already carries its encryption mode, and can later wipe what it
 * asks for and whom it tells.
 */
#include "console/agentlinks/CommsPacket.h"

#include "common/net/TransportPolicy.h"

namespace tw::connections {

CCommsPacket::CCommsPacket(PacketType type, quint32 window, std::uint32_t messageId, std::uint32_t lparam,
    std::uint32_t context, std::uint32_t serial, int encryption, net::CommsHost& host)
    : m_type(type)
    , m_context(context)
    , m_serial(serial)
    , m_window(window)
    , m_messageId(messageId)
    , m_lparam(lparam)
    , m_message(net::TransportPolicy::console(), host)
{
    m_message.SetEncryption(std::uint32_t(encryption));
}

// The context, serial, message, reply address and receive link keep their values.
void CCommsPacket::Clear()
{
    m_type = PacketType::None;
    m_window = 0;
    m_messageId = 0;
    m_lparam = 0;
}

} // namespace tw::connections
