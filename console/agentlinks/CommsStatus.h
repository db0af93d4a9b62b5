#pragma once
// CCommsStatus: a change of an agent link's state, posted with
// RegisteredMessage::CommsStatus: the connection's context, the requester's
// lparam, the state (0 connecting, 1 connected, 2 failed, 3 idle), whether
// the agent takes UTF-16 string arrays, the link's socket number (for log
// lines; a receive loop is started on the sending connection itself) and
// the status or error text.

#include "console/messages/MessageRecord.h"

#include <QString>

#include <cstdint>

namespace tw::connections {

class CCommsStatus final : public shell::MessageRecord {
public:
    std::uint32_t context = 0;
    std::uint32_t lparam = 0;
    int state = 0;
    bool unicodeAgent = false;
    int socket = -1;
    QString text;
};

} // namespace tw::connections
