#pragma once
// CAgentMessage: the message kind of all traffic between the console and
// agents, and between the console and proxy servers. Its fields are addressed
// by the typed slots of AgentFields.h (Put and Get, or the named accessors of
// the fields the console's requests use); the opcodes are in AgentOpcodes.h;
// CFieldNameTable names the fields for dumps.

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/CommsErrorRecord.h"
#include "common/net/NetMessage.h"

#include <span>
#include <string_view>

namespace tw::net {

class CAgentMessage final : public CNetMessage {
public:
    static constexpr SlotCounts kSlotCounts { 2, 19, 13, 23, 9 };
    // The opcode of the console's identification message.
    static constexpr std::uint32_t kConsoleInfoOpcode = agent::opcode::kConsoleInfo;

    // A message with opcode 0. `host` must outlive the message.
    CAgentMessage(const TransportPolicy& policy, CommsHost& host);

    // Logs the report under "KOR Console" and keeps the socket error.
    void ReportError(const std::string& text) override;
    std::string GetFieldNameByKey(std::uint32_t key) const override;
    int GetLastErrorCode() const override { return m_error.code(); }
    std::string GetLastErrorText() const override { return m_error.text(); }

    void Put(agent::BoolSlot slot, bool value) { PutBool(slot.index, value); }
    void Put(agent::UIntSlot slot, std::uint32_t value) { PutUInt(slot.index, value); }
    void Put(agent::StringSlot slot, std::string_view text) { PutString(slot.index, text); }
    void Put(agent::StringArraySlot slot, const std::vector<std::string>& entries)
    {
        PutStringArray(slot.index, entries);
    }
    void Put(agent::UIntArraySlot slot, std::span<const std::uint32_t> values) { PutUIntArray(slot.index, values); }
    void Put(agent::BinarySlot slot, const void* bytes, std::size_t length) { PutBinary(slot.index, bytes, length); }
    void Put(agent::BlobSlot slot, const void* bytes, std::size_t length) { PutBlob(slot.index, bytes, length); }

    bool Get(agent::BoolSlot slot) const { return GetBool(slot.index); }
    std::uint32_t Get(agent::UIntSlot slot) const { return GetUInt(slot.index); }
    const std::string& Get(agent::StringSlot slot) const { return GetString(slot.index); }
    const std::vector<std::string>& Get(agent::StringArraySlot slot) const { return GetStringArray(slot.index); }
    const std::vector<std::uint32_t>& Get(agent::UIntArraySlot slot) const { return GetUIntArray(slot.index); }
    std::vector<std::uint8_t> Get(agent::BlobSlot slot) const { return GetBlob(slot.index); }

    // The fields the console's requests and their replies use, by name.
    void PutAddress(std::string_view value) { Put(agent::kAddress, value); }
    const std::string& GetAddress() const { return Get(agent::kAddress); }
    void PutComputer(std::string_view value) { Put(agent::kComputer, value); }
    const std::string& GetComputer() const { return Get(agent::kComputer); }
    const std::string& GetEventLog() const { return Get(agent::kEventLog); }
    const std::string& GetText() const { return Get(agent::kText); }
    void PutUsername(std::string_view value) { Put(agent::kUsername, value); }
    const std::string& GetUsername() const { return Get(agent::kUsername); }
    void PutServerTitle(std::string_view value) { Put(agent::kServerTitle, value); }
    const std::string& GetServerTitle() const { return Get(agent::kServerTitle); }
    void PutDosFileErrors(std::string_view value) { Put(agent::kDosFileErrors, value); }
    void PutDosFileInput(std::string_view value) { Put(agent::kDosFileInput, value); }
    void PutDosFileOutput(std::string_view value) { Put(agent::kDosFileOutput, value); }
    void PutScriptFileErrors(std::string_view value) { Put(agent::kScriptFileErrors, value); }
    void PutScriptFileInput(std::string_view value) { Put(agent::kScriptFileInput, value); }
    void PutScriptFileOutput(std::string_view value) { Put(agent::kScriptFileOutput, value); }
    void PutLocalTime(std::string_view value) { Put(agent::kLocalTime, value); }
    void PutSystemTime(std::string_view value) { Put(agent::kSystemTime, value); }
    const std::string& GetTimeZone() const { return Get(agent::kTimeZone); }
    void PutTitle(std::string_view value) { Put(agent::kTitle, value); }
    void PutAuthSvrAddress(std::string_view value) { Put(agent::kAuthSvrAddress, value); }
    void PutUseDomain(bool value) { Put(agent::kUseDomain, value); }
    bool GetUseDomain() const { return Get(agent::kUseDomain); }
    void PutConnection(std::uint32_t value) { Put(agent::kConnection, value); }
    std::uint32_t GetConnection() const { return Get(agent::kConnection); }
    void PutCount1(std::uint32_t value) { Put(agent::kCount1, value); }
    std::uint32_t GetCount1() const { return Get(agent::kCount1); }
    void PutCount2(std::uint32_t value) { Put(agent::kCount2, value); }
    std::uint32_t GetCount2() const { return Get(agent::kCount2); }
    void PutCount3(std::uint32_t value) { Put(agent::kCount3, value); }
    std::uint32_t GetCount3() const { return Get(agent::kCount3); }
    void PutMilliseconds(std::uint32_t value) { Put(agent::kMilliseconds, value); }
    std::uint32_t GetMilliseconds() const { return Get(agent::kMilliseconds); }
    std::uint32_t GetMoreData() const { return Get(agent::kMoreData); }
    void PutPort(std::uint32_t value) { Put(agent::kPort, value); }
    void PutTimeSeconds(std::uint32_t value) { Put(agent::kTimeSeconds, value); }
    std::uint32_t GetTimeSeconds() const { return Get(agent::kTimeSeconds); }
    void PutWindow(std::uint32_t value) { Put(agent::kWindow, value); }
    std::uint32_t GetWindow() const { return Get(agent::kWindow); }
    void PutInstance(std::uint32_t value) { Put(agent::kInstance, value); }
    std::uint32_t GetInstance() const { return Get(agent::kInstance); }
    void PutDomainId(std::uint32_t value) { Put(agent::kDomainId, value); }
    const std::vector<std::string>& GetComments() const { return Get(agent::kComments); }
    const std::vector<std::string>& GetDosErrors() const { return Get(agent::kDosErrors); }
    const std::vector<std::string>& GetDosOutput() const { return Get(agent::kDosOutput); }
    void PutDosInput(const std::vector<std::string>& value) { Put(agent::kDosInput, value); }
    void PutScriptInput(const std::vector<std::string>& value) { Put(agent::kScriptInput, value); }
    const std::vector<std::uint32_t>& GetTypes() const { return Get(agent::kTypes); }
    void PutChallenge(const void* bytes, std::size_t length) { Put(agent::kChallenge, bytes, length); }
    std::vector<std::uint8_t> GetChallenge() const { return Get(agent::kChallenge); }
    void PutResponse(const void* bytes, std::size_t length) { Put(agent::kResponse, bytes, length); }
    std::vector<std::uint8_t> GetResponse() const { return Get(agent::kResponse); }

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
