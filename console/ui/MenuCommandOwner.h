#pragma once
// The window a context menu's commands belong to: it brings the menu's
// items up to date before the menu shows and runs the command chosen from
// it. A frame's command router is one; a control's own CommandMap is
// another. UI thread only.

#include <QList>

class QAction;

namespace tw::ui {

class MenuCommandOwner {
public:
    virtual ~MenuCommandOwner() = default;
    // Enables and checks the actions that carry a command id (data());
    // a command nobody takes is disabled. Other actions are left alone.
    virtual void UpdateMenuCommands(const QList<QAction*>& shown) = 0;
    // Runs a command chosen from the menu.
    virtual void RunMenuCommand(int command) = 0;
};

} // namespace tw::ui
