#pragma once
// CPingReply: the result of the console's own echo test of an agent's
// address, sent with the request's message. Times are in milliseconds; the
// average is 0 when no answer came back.

#include "console/messages/MessageRecord.h"

#include <QString>

#include <cstdint>

namespace tw::connections {

class CPingReply final : public shell::MessageRecord {
public:
    bool error = false;
    std::uint32_t context = 0;
    std::uint32_t lparam = 0;
    QString dottedAddress; // the address pinged, "%u.%u.%u.%u"
    QString description; // the agent definition's description
    QString target; // the host name the ping was given
    QString errorText; // the test's last error; empty when none
    std::uint32_t averageTime = 0;
    std::uint32_t lost = 0; // requests without a good answer
    std::uint32_t maximumTime = 0;
    std::uint32_t minimumTime = 0;
    std::uint32_t received = 0; // good answers
    std::uint32_t timeOuts = 0;
    std::uint32_t requests = 0; // echo requests sent
};

} // namespace tw::connections
