#pragma once
// SmsSender: what an alarm's SMS action asks of the console: send one text
// to the recipient text (a name of the GSM address book, or numbers
// separated by ";") through the port ("COMn:", "/dev/...:" or
// "Modem: <name>"). The outcome is logged; nothing is shown. Callable from
// any thread; a send blocks its caller for the whole modem dialogue, unless
// another thread sets `cancel`, which ends it as a failure at the next read.

#include <QString>

#include <atomic>

namespace tw::alarms {

class SmsSender {
public:
    virtual ~SmsSender() = default;
    // True when the phone took every part for every number.
    virtual bool Send(const QString& recipients, const QString& message, const QString& port,
        const std::atomic<bool>* cancel = nullptr)
        = 0;
};

} // namespace tw::alarms
