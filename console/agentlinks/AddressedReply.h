#pragma once
// NewAddressedReply: a new reply record with the connection (UINT 2) and
// instance (UINT 19) the agent's reply echoes from its request; the record
// kind's FromReply fills the rest.

#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"

#include <memory>

namespace tw::connections {

template <typename Record> std::unique_ptr<Record> NewAddressedReply(const net::CAgentMessage& reply)
{
    auto record = std::make_unique<Record>();
    record->connection = reply.GetConnection();
    record->instance = reply.GetInstance();
    return record;
}

} // namespace tw::connections
