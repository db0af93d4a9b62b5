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

// What becomes of a message its receiver has not taken within the time limit.
enum class OnSendTimeout {
    Withdraw, // freed with its event, never handled
    KeepQueued, // left queued, handled as a posted message would be
};

struct SendAnswer {
    SendStatus status = SendStatus::NoReceiver;
    qint64 result = 0; // the receiver's result; 0 unless Answered
};

} // namespace tw::shell
