#pragma once
// CMachineInfoReply: an agent's machine information (opcodes 11 and 28) as
// a window receives it: the first four system-information lines (empty
// where the reply has fewer) and the fifth, the agent's build date (empty
// where missing), the first seven entries of the type array cut
// to 16 bits (0 where missing), and the time since the request was sent,
// on the steady clock (a wall-clock step while the request is out does not
// change it; the request time the reply echoes is not used): split into
// whole seconds and the milliseconds left over, both 0 when the send time
// is not earlier than now.

#include "console/messages/MessageRecord.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class CMachineInfoReply final : public shell::MessageRecord {
public:
    static std::unique_ptr<CMachineInfoReply> FromReply(const net::CAgentMessage& reply,
        std::chrono::steady_clock::time_point sentAt, std::chrono::steady_clock::time_point now);

    bool error = false;
    std::uint32_t connection = 0;
    std::uint32_t instance = 0;
    std::array<QString, 4> systemInfo; // lines 1 to 4
    QString buildDate; // line 5
    QString computer;
    QString timeZone;
    std::array<std::uint16_t, 7> types {};
    std::uint32_t elapsedSeconds = 0;
    std::uint32_t elapsedMilliseconds = 0;
    std::uint32_t count1 = 0;
    std::uint32_t count2 = 0;
    std::uint32_t count3 = 0;
};

} // namespace tw::connections
