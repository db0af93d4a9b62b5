#pragma once
// CAuthSvrMessage: the message kind of the traffic between the console (and
// the client library) and the authorization server, and the server's own
// request and reply object. It has no field-name table: dumps name every
// field "<unknown>". Replies carry the status in UINT 1 (non-zero: done) and,
// on failure, the server's text in String 5. Byte blocks (keys, challenges)
// travel with PutBlob / GetBlob.

#include "common/net/CommsErrorRecord.h"
#include "common/net/NetMessage.h"

#include <string_view>

namespace tw::net {

class CAuthSvrMessage final : public CNetMessage {
public:
    static constexpr SlotCounts kSlotCounts { 3, 10, 6, 10, 4 };
    static constexpr std::uint32_t kStatusSlot = 1; // UINT
    static constexpr std::uint32_t kErrorTextSlot = 5; // String

    // A message with opcode 0. `host` must outlive the message.
    CAuthSvrMessage(const TransportPolicy& policy, CommsHost& host);

    // Logs the report under "Authorization Server" and keeps the socket error.
    void ReportError(const std::string& text) override;
    std::string GetFieldNameByKey(std::uint32_t key) const override;
    int GetLastErrorCode() const override { return m_error.code(); }
    std::string GetLastErrorText() const override { return m_error.text(); }

    // The server's reply form: clears the fields (opcode and mode stay), puts
    // the status and the text, and sends without waiting for a reply.
    bool SendStatus(Socket socket, std::uint32_t status, std::string_view text);

private:
    CommsErrorRecord m_error;
};

} // namespace tw::net
