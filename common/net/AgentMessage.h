#pragma once
// CAgentMessage: the message kind of all traffic between the console and
// agents, and between the console and proxy servers. Field slots are named in
// AgentFields.h; CFieldNameTable names them for dumps.

#include "common/net/CommsErrorRecord.h"
#include "common/net/NetMessage.h"

#include <string_view>

namespace tw::net {

class CAgentMessage final : public CNetMessage {
public:
    static constexpr SlotCounts kSlotCounts { 2, 19, 13, 23, 9 };
    // The opcode of the console's identification message.
    static constexpr std::uint32_t kConsoleInfoOpcode = 31;

    // A message with opcode 0. `host` must outlive the message.
    CAgentMessage(const TransportPolicy& policy, CommsHost& host);

    // Logs the report under "KOR Console" and keeps the socket error.
    void ReportError(const std::string& text) override;
    std::string GetFieldNameByKey(std::uint32_t key) const override;
    int GetLastErrorCode() const override { return m_error.code(); }
    std::string GetLastErrorText() const override { return m_error.text(); }

    // Clears the fields, puts UINT "Status" and String "Error", sends without
    // waiting for a reply.
    bool SendStatus(Socket socket, std::uint32_t status, std::string_view text);
    // Binary "Binary data" and UINT "Binary data size".
    void PutBinaryData(const void* bytes, std::size_t length);
    // Sends the console's identification (opcode 31): the local host's first
    // IPv4 address, "computer (process user)", the console user's logon name
    // and the title of the window that asks (empty for none).
    bool SendConsoleInfo(std::string_view windowTitle, Socket socket, std::string_view logonUser);

private:
    CommsErrorRecord m_error;
};

} // namespace tw::net
