#pragma once
// CServerTypeReply: an agent's type word (opcode 22) with the connection
// and instance the request named.

#include "console/messages/MessageRecord.h"

#include <cstdint>
#include <memory>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class CServerTypeReply final : public shell::MessageRecord {
public:
    static std::unique_ptr<CServerTypeReply> FromReply(const net::CAgentMessage& reply);

    std::uint32_t connection = 0;
    std::uint32_t instance = 0;
    std::uint32_t type = 0;
};

} // namespace tw::connections
