// Status reports of the console's session (opcodes 23 to 25).

#include "console/connections/AuthSvrClient.h"

#include "console/connections/AuthSvrOpcodes.h"
#include "console/connections/WireTexts.h"

namespace tw::connections {

namespace {

constexpr std::uint32_t kSessionSlot = 7; // UINT
constexpr std::uint32_t kLinesSlot = 0; // StringArray

} // namespace

bool CAuthSvrClient::SaveStatusReport(const QStringList& lines, QString& error)
{
    if (m_statusSessionId == 0)
        return true;
    net::CAuthSvrMessage& request = BeginRequest(opcode::kSaveStatusReport, true);
    request.PutUInt(kSessionSlot, m_statusSessionId);
    request.PutStringArray(kLinesSlot, ToWireTexts(lines));
    return Transact(error) && ReplyStatus(error);
}

bool CAuthSvrClient::GetStatusSummary(QStringList& lines, QString& error)
{
    BeginRequest(opcode::kGetStatusSummary, true);
    const bool done = Transact(error) && ReplyStatus(error);
    lines = FromWireTexts(m_message.GetStringArray(kLinesSlot));
    return done;
}

bool CAuthSvrClient::GetStatusReport(std::uint32_t sessionId, QStringList& lines, QString& error)
{
    BeginRequest(opcode::kGetStatusReport, true).PutUInt(kSessionSlot, sessionId);
    const bool done = Transact(error) && ReplyStatus(error);
    lines = FromWireTexts(m_message.GetStringArray(kLinesSlot));
    return done;
}

} // namespace tw::connections
