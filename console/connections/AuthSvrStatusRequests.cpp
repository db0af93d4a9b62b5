// Status reports of the console's session (opcodes 23 to 25).

#include "console/connections/AuthSvrClient.h"

#include "console/connections/WireTexts.h"

namespace tw::connections {

namespace {

} // namespace

bool CAuthSvrClient::SaveStatusReport(const QStringList& lines, QString& error)
{
    // Without a status session there is nothing to report to; this counts as success and leaves
    // `error` untouched.
    if (m_statusSessionId == 0)
        return true;
    // A reconnect opens another session: the report goes to that one.
    const auto build = [&] {
        net::CAuthSvrMessage& request = BeginRequest(authsvr::kSaveStatusReport, true);
        request.Put(authsvr::status_report::kSessionId, m_statusSessionId);
        request.Put(authsvr::status_report::kLines, ToWireTexts(lines));
    };
    // The lambda reads m_statusSessionId each time it runs, not when it is created, so a request
    // built again carries the id of that moment.
    build();
    return Transact(error, build) && ReplyStatus(error);
}

bool CAuthSvrClient::GetStatusSummary(QStringList& lines, QString& error)
{
    BeginRequest(authsvr::kGetStatusSummary, true);
    const bool done = Transact(error) && ReplyStatus(error);
    // Copied whether or not the exchange succeeded, so the caller's list is replaced on failure
    // too; only the result tells whether it is an answer.
    lines = FromWireTexts(m_message.Get(authsvr::status_report::kLines));
    return done;
}

bool CAuthSvrClient::GetStatusReport(std::uint32_t sessionId, QStringList& lines, QString& error)
{
    BeginRequest(authsvr::kGetStatusReport, true).Put(authsvr::status_report::kSessionId, sessionId);
    const bool done = Transact(error) && ReplyStatus(error);
    // As in GetStatusSummary, the list is replaced even when the result is false.
    lines = FromWireTexts(m_message.Get(authsvr::status_report::kLines));
    return done;
}

} // namespace tw::connections
