// The decoding of the list replies (scripts, texts, lines) and of the type
// word reply.

#include "console/agentlinks/AgentLinesReply.h"
#include "console/agentlinks/AgentTextReply.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/ServerTypeReply.h"

#include "console/agentlinks/AddressedReply.h"

namespace tw::connections {
namespace reply_records {

QStringList toList(const std::vector<std::string>& entries)
{
    QStringList list;
    list.reserve(qsizetype(entries.size()));
    for (const std::string& entry : entries)
        list.append(QString::fromStdString(entry));
    return list;
}

} // namespace reply_records

using reply_records::toList;

std::unique_ptr<CScriptOutputReply> CScriptOutputReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CScriptOutputReply>(reply);
    record->dosErrors = toList(reply.GetStringArray(field::kDosErrors));
    record->dosOutput = toList(reply.GetStringArray(field::kDosOutput));
    record->scriptErrors = toList(reply.GetStringArray(field::kScriptErrors));
    record->scriptOutput = toList(reply.GetStringArray(field::kScriptOutput));
    return record;
}

std::unique_ptr<CAgentTextReply> CAgentTextReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CAgentTextReply>(reply);
    record->moreData = reply.GetUInt(field::kMoreData);
    record->address = QString::fromStdString(reply.GetString(field::kAddress));
    record->names = toList(reply.GetStringArray(field::kNames));
    return record;
}

std::unique_ptr<CAgentLinesReply> CAgentLinesReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CAgentLinesReply>(reply);
    record->lines = toList(reply.GetStringArray(field::kComments));
    return record;
}

std::unique_ptr<CServerTypeReply> CServerTypeReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CServerTypeReply>(reply);
    record->type = reply.GetUInt(field::kType);
    return record;
}

} // namespace tw::connections
