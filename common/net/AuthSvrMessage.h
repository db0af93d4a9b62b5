#pragma once
// CAuthSvrMessage: the message kind of the traffic between the console (and
// the client library) and the authorization server, and the server's own
// request and reply object. It has no field-name table: dumps name every
// field "<unknown>". Its fields are addressed by the typed slots of
// AuthSvrFields.h; byte blocks (keys, challenges) travel as blobs.

#include "common/net/AuthSvrFields.h"
#include "common/net/CommsErrorRecord.h"
#include "common/net/NetMessage.h"

#include <string_view>

namespace tw::net {

class CAuthSvrMessage final : public CNetMessage {
public:
    static constexpr SlotCounts kSlotCounts { 3, 10, 6, 10, 4 };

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

    void Put(authsvr::BoolSlot slot, bool value) { PutBool(slot.index, value); }
    void Put(authsvr::UIntSlot slot, std::uint32_t value) { PutUInt(slot.index, value); }
    void Put(authsvr::StringSlot slot, std::string_view text) { PutString(slot.index, text); }
    void Put(authsvr::StringArraySlot slot, const std::vector<std::string>& entries)
    {
        PutStringArray(slot.index, entries);
    }
    void Put(authsvr::BlobSlot slot, const void* bytes, std::size_t length) { PutBlob(slot.index, bytes, length); }

    bool Get(authsvr::BoolSlot slot) const { return GetBool(slot.index); }
    std::uint32_t Get(authsvr::UIntSlot slot) const { return GetUInt(slot.index); }
    const std::string& Get(authsvr::StringSlot slot) const { return GetString(slot.index); }
    const std::vector<std::string>& Get(authsvr::StringArraySlot slot) const { return GetStringArray(slot.index); }
    std::vector<std::uint8_t> Get(authsvr::BlobSlot slot) const { return GetBlob(slot.index); }

private:
    CommsErrorRecord m_error;
};

} // namespace tw::net
