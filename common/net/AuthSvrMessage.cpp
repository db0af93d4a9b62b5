/*
 * Supplies the error reporting, field naming and status reply that CNetMessage leaves to this kind
 * of message.
 */
#include "common/net/AuthSvrMessage.h"

#include "common/net/FieldNameTable.h"

namespace tw::net {

CAuthSvrMessage::CAuthSvrMessage(const TransportPolicy& policy, CommsHost& host)
    : CNetMessage(0, kSlotCounts, policy, host)
{
}

void CAuthSvrMessage::ReportError(const std::string& text)
{
    m_error.report(host(), "Authorization Server", text);
}

std::string CAuthSvrMessage::GetFieldNameByKey(std::uint32_t) const
{
    return std::string(CFieldNameTable::kUnknown);
}

bool CAuthSvrMessage::SendStatus(Socket socket, std::uint32_t status, std::string_view text)
{
    // One object can hold a request and then its reply, so request fields must go before the
    // status is put.
    Clear();
    Put(authsvr::reply::kStatus, status);
    Put(authsvr::reply::kErrorText, text);
    return SendOnly(socket);
}

} // namespace tw::net
