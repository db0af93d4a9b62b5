#pragma once
// CCommsErrorReport: an error an agent connection reports to a window, with
// the message the sender chose (RegisteredMessage::CommsError from a
// connection's work loop). A socket error report carries "title: error" and
// its aligned lines, an access-check refusal its text and lines, and the
// report of a failed automatic reconnection the worker's error lparam and
// the link's status text without title or lines. The error flag is set only
// by windows that turn their own errors into such a record.

#include "console/messages/MessageRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::connections {

class CCommsErrorReport final : public shell::MessageRecord {
public:
    bool error = false;
    std::uint32_t context = 0;
    std::uint32_t lparam = 0;
    QString statusText;
    QString title;
    QStringList lines;
};

} // namespace tw::connections
