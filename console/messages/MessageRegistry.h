#pragma once
// Registered messages: named Qt event types shared by every window of the
// console.
//
// A message is known by its full name, "RegisteredMessage::" plus its own
// name. The first use of the registry registers the console's whole table
// (RegisteredMessageList.h) in its order, so the numbers are the same in
// every run of the same build; any further name gets a number of its own the
// first time it is asked for and keeps it. The same name always gives the
// same event type. All functions are thread-safe.

#include "console/messages/RegisteredMessageList.h"

#include <QEvent>
#include <QString>

namespace tw::shell {

enum class RegisteredMessage : int {
#define TW_REGISTERED_MESSAGE(name) name,
    TW_REGISTERED_MESSAGES
#undef TW_REGISTERED_MESSAGE
        // "RegisteredMessage::CCustomCreateMenu::Drag", the custom-menu editor's own message.
        CCustomCreateMenuDrag,
    Count
};

class MessageRegistry {
public:
    // The event type of one of the console's messages.
    static QEvent::Type type(RegisteredMessage message);

    // "RegisteredMessage::" plus the message's name.
    static QString fullName(RegisteredMessage message);

    // The event type registered under a full name, registering it when new.
    // Returns QEvent::None when Qt has no event types left.
    static QEvent::Type registerName(const QString& fullName);

    // The full name of a registered event type; empty for any other type.
    static QString nameOf(QEvent::Type type);
};

} // namespace tw::shell
