#pragma once
// The registered messages the program settings send to the main window on
// the UI thread: synchronous, wParam 0, handled before the call returns.

#include "console/messages/MessageRegistry.h"

#include <QObject>

namespace tw::settings {

void SendToWindow(QObject& window, shell::RegisteredMessage message, qint64 lParam);

// "RegisteredMessage::Appearance" (lParam 0) to the main window, then to
// every widget below it, deep; other objects below it are left out. A window
// that a handler destroys meanwhile is skipped.
void BroadcastAppearance(QObject& mainWindow);

} // namespace tw::settings
