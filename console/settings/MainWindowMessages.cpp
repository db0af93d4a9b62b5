/*
 * Delivers registered messages as Qt events through QCoreApplication::sendEvent, so the event can
 * live on the stack: its handler has returned before SendToWindow does.
 */
#include "console/settings/MainWindowMessages.h"

#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace tw::settings {

void SendToWindow(QObject& window, shell::RegisteredMessage message, qint64 lParam)
{
    shell::RegisteredMessageEvent event(shell::MessageRegistry::type(message), 0, lParam);
    QCoreApplication::sendEvent(&window, &event);
}

void BroadcastAppearance(QObject& mainWindow)
{
    // The list is complete before the first send, and a QPointer turns null when its object is
    // destroyed, so handlers may delete windows during the round.
    QList<QPointer<QObject>> windows { &mainWindow };
    for (QObject* child : mainWindow.findChildren<QObject*>()) {
        if (child->isWidgetType())
            windows.append(child);
    }
    for (const QPointer<QObject>& window : windows) {
        if (window)
            SendToWindow(*window, shell::RegisteredMessage::Appearance, 0);
    }
}

} // namespace tw::settings
