#pragma once
// CAgentLinesReply: a list of lines from an agent (opcode 29, such as the
// agent's connections). The text is empty in every reply; a window that
// turns an error into this record sets the error flag and puts the error
// text there.

#include "console/messages/MessageRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class CAgentLinesReply final : public shell::MessageRecord {
public:
    static std::unique_ptr<CAgentLinesReply> FromReply(const net::CAgentMessage& reply);

    bool error = false;
    std::uint32_t connection = 0;
    std::uint32_t instance = 0;
    QString text;
    QStringList lines;
};

} // namespace tw::connections
