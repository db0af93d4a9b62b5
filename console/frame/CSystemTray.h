#pragma once
// One icon in the desktop's notification area with its tip, the context menu
// of the numbered menu resource whose number is the icon's id, and a double
// click that runs the menu's default command.
//
// The menu's commands go through `frameCommands`, the frame's command map
// whose triggers the frame's command router routes, so they reach the same
// handlers as the frame's own menu items. Create fails while the desktop has
// no notification area; the caller tries again later. Tips are cut to
// kMaxTip UTF-16 units, before a surrogate pair that does not fit whole.
// The shell, the map and the window must outlive the object; UI thread only.

#include "console/ui/TrayShell.h"
#include "console/ui/UiResources.h"

#include <optional>

class QWidget;

namespace tw::ui {

class CommandMap;

class CSystemTray {
public:
    static constexpr int kMaxTip = 127;

    // `mainWindow` is brought to the front before the menu shows or the
    // double click's command runs.
    CSystemTray(TrayShell& shell, CommandMap& frameCommands, QWidget* mainWindow);
    // Removes the icon.
    ~CSystemTray();
    CSystemTray(const CSystemTray&) = delete;
    CSystemTray& operator=(const CSystemTray&) = delete;

    // Adds the icon with the first kMaxTip characters of `tip`; true when
    // the shell took it.
    bool Create(const QString& tip, const QIcon& icon, unsigned iconId);
    bool IsAdded() const { return m_added; }
    void RemoveFromTray();
    // The first kMaxTip characters of `text` become the tip; false when the
    // icon is not added or the shell refuses.
    bool ChangeTip(const QString& text);
    // The menu's default item, a position in its first popup (`byPosition`)
    // or a command id. False when the icon is not added, or when its menu
    // is missing (the values are kept all the same).
    bool ChooseDefaultMenuItem(unsigned item, bool byPosition);
    // A mouse notification of the shell: 1 when it was the icon's, else 0.
    int OnIconMouseEvent(unsigned iconId, TrayMouseEvent event);

private:
    std::optional<MenuPopupResource> trayPopup() const;
    void bringMainWindowForward();

    TrayShell& m_shell;
    CommandMap& m_commands;
    QWidget* m_mainWindow;
    bool m_added = false;
    unsigned m_iconId = 0;
    unsigned m_defaultMenuItem = 0;
    bool m_defaultItemIsPosition = true;
};

} // namespace tw::ui
