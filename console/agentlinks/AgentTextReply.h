#pragma once
// CAgentTextReply: a text reply of an agent (opcode 27, such as the files a
// search found): the names, the address text (empty when the reply has
// none) and whether the agent has more to send.

#include "console/messages/MessageRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class CAgentTextReply final : public shell::MessageRecord {
public:
    static std::unique_ptr<CAgentTextReply> FromReply(const net::CAgentMessage& reply);

    std::uint32_t connection = 0;
    std::uint32_t instance = 0;
    std::uint32_t moreData = 0; // non-zero: more follows
    QString address;
    QStringList names;
};

} // namespace tw::connections
