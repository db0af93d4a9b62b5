// The decoding of the list replies (scripts, texts, lines) and of the type
// word reply.

#include "console/agentlinks/AgentLinesReply.h"
#include "console/agentlinks/AgentTextReply.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/ServerTypeReply.h"

#include "console/agentlinks/AddressedReply.h"
#include "console/connections/WireTexts.h"

namespace tw::connections {

// The error flag, connection and instance are not set in this body, so they hold what
// NewAddressedReply left in the record. The four lists stay apart, so the order in which output
// and error lines were written relative to each other is not kept.
std::unique_ptr<CScriptOutputReply> CScriptOutputReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CScriptOutputReply>(reply);
    record->dosErrors = FromWireTexts(reply.GetDosErrors());
    record->dosOutput = FromWireTexts(reply.GetDosOutput());
    record->scriptErrors = FromWireTexts(reply.Get(field::kScriptErrors));
    record->scriptOutput = FromWireTexts(reply.Get(field::kScriptOutput));
    return record;
}

std::unique_ptr<CAgentTextReply> CAgentTextReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    // The address and names are this reply's alone: when moreData is true, nothing here joins them
    // with those of another reply.
    auto record = NewAddressedReply<CAgentTextReply>(reply);
    record->moreData = reply.GetMoreData();
    record->address = QString::fromStdString(reply.GetAddress());
    record->names = FromWireTexts(reply.Get(field::kNames));
    return record;
}

std::unique_ptr<CAgentLinesReply> CAgentLinesReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CAgentLinesReply>(reply);
    // The lines travel in the message's comments field, so a reply with the comments "one" and
    // "two" gives a list of those two entries.
    record->lines = FromWireTexts(reply.GetComments());
    return record;
}

std::unique_ptr<CServerTypeReply> CServerTypeReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CServerTypeReply>(reply);
    // The word is copied whole, with no bit tested or masked here.
    record->type = reply.Get(field::kType);
    return record;
}

} // namespace tw::connections
