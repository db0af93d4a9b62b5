#pragma once
// The answer a synchronous send of a registered message gets.

#include <QtGlobal>

namespace tw::shell {

enum class SendStatus {
    Answered, // handled or dropped on the receiver's thread; result holds its answer (0 when none)
    NoReceiver, // no receiver has that id, or it went before the message was handled
    Closing, // the receiver is closing and takes no more sends
    TimedOut, // no answer within the time limit
};

struct SendAnswer {
    SendStatus status = SendStatus::NoReceiver;
    qint64 result = 0; // the receiver's result; 0 unless Answered
};

} // namespace tw::shell
