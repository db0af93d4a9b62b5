// Status-report sessions and reports (opcodes 22 to 25).

#include "authserver/Connection.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerLog.h"
#include "authserver/StatusReportStore.h"

#include "common/net/AuthSvrMessage.h"

namespace tw::authserver {

namespace {

// Sends status 1 even for an empty list, so a session without a report is answered with no lines
// and not with an error.
void replyWithLines(RequestContext& request, const std::vector<std::string>& lines)
{
    request.message.Clear();
    request.message.Put(authsvr::reply::kStatus, 1);
    request.message.Put(authsvr::status_report::kLines, lines);
    request.Send();
}

} // namespace

void NewSession(RequestContext& request)
{
    ServerLog& log = GetServerLog();
    log.TraceText(9, "NewSession()");
    const std::uint32_t session = GetStatusReportStore().NewSessionId();
    // The session gets its keeper at once, so the end of this connection removes it even if no
    // report is ever saved.
    GetStatusReportStore().OpenSession(session, request.connection.Number());
    log.Trace(9, "  Session ID ...: %u", session);
    log.TraceText(9, "");
    request.message.Clear();
    request.message.Put(authsvr::reply::kStatus, 1);
    request.message.Put(authsvr::status_report::kSessionId, session);
    request.Send();
}

void SaveStatusReport(RequestContext& request)
{
    const std::uint32_t session = request.message.Get(authsvr::status_report::kSessionId);
    const std::vector<std::string>& lines = request.message.Get(authsvr::status_report::kLines);
    ServerLog& log = GetServerLog();
    log.TraceText(9, "SaveStatusReport()");
    log.Trace(9, "  Session ID ......: %u", session);
    log.Trace(9, "  Report length ...: %zu", lines.size());
    log.TraceText(9, "");
    StatusReportStore& store = GetStatusReportStore();
    // The client chooses the session number, and a number without a keeper is tied to this
    // connection here. A session opened by another connection stays with that one.
    store.KeepSession(session, request.connection.Number());
    store.SetReportTime(session);
    // An empty report only renews the time; lines saved earlier stay as they are.
    if (!lines.empty())
        store.SaveReport(session, lines);
    request.SendStatus(1, {});
}

void GetStatusSummary(RequestContext& request)
{
    ServerLog& log = GetServerLog();
    log.TraceText(9, "GetStatusSummary()");
    // The store returns a copy, so its lock is already released while the reply is sent. Each
    // report adds its summary plus three lines: two reports with 4 summary lines each make 14.
    const std::vector<std::string> lines = GetStatusReportStore().GetSummary();
    log.Trace(9, "  Report length ...: %zu", lines.size());
    log.TraceText(9, "");
    replyWithLines(request, lines);
}

void GetStatusReport(RequestContext& request)
{
    const std::uint32_t session = request.message.Get(authsvr::status_report::kSessionId);
    ServerLog& log = GetServerLog();
    log.TraceText(9, "GetStatusReport()");
    // The session may belong to any connection; no keeper is checked.
    const std::vector<std::string> lines = GetStatusReportStore().GetReport(session);
    log.Trace(9, "  Session ID ......: %u", session);
    log.Trace(9, "  Report length ...: %zu", lines.size());
    log.TraceText(9, "");
    replyWithLines(request, lines);
}

} // namespace tw::authserver
