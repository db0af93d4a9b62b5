#pragma once
// CDisplayDataReply: an agent's event data (opcode 2) as a window receives
// it. The data block is a copy of the reply's binary field, a block whose
// first 32-bit word is its own length in bytes; a reply without the field,
// or whose length word is below 4 or beyond the bytes received, gives none.

#include "console/messages/MessageRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class CDisplayDataReply final : public shell::MessageRecord {
public:
    static std::unique_ptr<CDisplayDataReply> FromReply(const net::CAgentMessage& reply);

    std::uint32_t connection = 0;
    std::uint32_t instance = 0;
    std::uint32_t timeSeconds = 0;
    QString category;
    QString computer;
    QString eventLog;
    QString text;
    QString userName;
    std::vector<std::uint8_t> data; // empty: no block
};

} // namespace tw::connections
