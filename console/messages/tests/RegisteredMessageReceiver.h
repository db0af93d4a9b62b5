#pragma once
// A receiver for tests that stands where the code under test sends or posts
// registered messages: each one goes to Received with its name in the
// registry; every other event is handled as QObject handles it.

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QEvent>
#include <QObject>
#include <QString>

namespace tw::shell::test {

class RegisteredMessageReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        const QString name = MessageRegistry::nameOf(event->type());
        if (name.isEmpty())
            return QObject::event(event);
        Received(name, *static_cast<const RegisteredMessageEvent*>(event));
        return true;
    }

protected:
    // `name` is the registry's full name ("RegisteredMessage::Logfile").
    virtual void Received(const QString& name, const RegisteredMessageEvent& message) = 0;
};

} // namespace tw::shell::test
