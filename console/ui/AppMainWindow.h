#pragma once
// The console's main window, as the application shell sets it: dialogs
// restore their saved places only where they show over it. UI thread only.

#include <QPointer>
#include <QWidget>

namespace tw::ui {

class AppMainWindow {
public:
    // Null until set, and again once the window is destroyed.
    static QWidget* Get();
    static void Set(QWidget* window);
};

} // namespace tw::ui
