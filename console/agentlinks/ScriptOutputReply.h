#pragma once
// CScriptOutputReply: the results of a script run on an agent (opcode 15):
// what the command file and the script wrote to their error and output
// files, line by line.

#include "console/messages/MessageRecord.h"

#include <QStringList>

#include <cstdint>
#include <memory>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class CScriptOutputReply final : public shell::MessageRecord {
public:
    static std::unique_ptr<CScriptOutputReply> FromReply(const net::CAgentMessage& reply);

    bool error = false;
    std::uint32_t connection = 0;
    std::uint32_t instance = 0;
    QStringList dosErrors;
    QStringList dosOutput;
    QStringList scriptErrors;
    QStringList scriptOutput;
};

} // namespace tw::connections
