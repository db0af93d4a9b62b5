#pragma once
// The notification area of the desktop through QSystemTrayIcon: one icon.
// A right click on it (its context request) arrives as RightButtonUp, a
// double click as LeftDoubleClick. UI thread only.

#include "console/ui/TrayShell.h"

#include <QSystemTrayIcon>

namespace tw::ui {

class QtTrayShell final : public TrayShell {
public:
    QtTrayShell();

    bool IsAvailable() const override;
    bool AddIcon(unsigned iconId, const QIcon& icon, const QString& tip, MouseHandler handler) override;
    bool ModifyTip(unsigned iconId, const QString& tip) override;
    bool DeleteIcon(unsigned iconId) override;

private:
    QSystemTrayIcon m_icon;
    unsigned m_iconId = 0;
    bool m_added = false;
    MouseHandler m_handler;
};

} // namespace tw::ui
