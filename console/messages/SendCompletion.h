#pragma once
// The meeting point of a synchronous send across threads. The message is
// settled once: answered by the receiver (when the event that carries it is
// destroyed, handled or not) or withdrawn by the sender's side (time limit,
// receiver closing or gone). A withdrawn message that the receiver has not
// begun to handle is never handled. Thread-safe.

#include "console/messages/SendAnswer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tw::shell {

class SendCompletion {
public:
    // The receiver is about to handle the message. False when it was
    // withdrawn: the receiver must then drop it.
    bool claim();

    // Called once, by the event's destructor; ignored once withdrawn.
    void finish(qint64 result);

    // Settles the message with a failure; ignored once settled.
    void withdraw(SendStatus status);

    // Blocks until the message is settled or the deadline has passed, and
    // returns the answer. Past the deadline the answer is TimedOut and the
    // message is withdrawn, or with KeepQueued left for the receiver.
    SendAnswer wait(std::chrono::steady_clock::time_point deadline, OnSendTimeout onTimeout = OnSendTimeout::Withdraw);

private:
    enum class State { Waiting, Claimed, Settled };

    std::mutex m_mutex;
    std::condition_variable m_condition;
    State m_state = State::Waiting; // guarded by m_mutex
    SendAnswer m_answer; // guarded by m_mutex
};

} // namespace tw::shell
