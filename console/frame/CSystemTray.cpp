/*
 * Keeps one notification area icon and turns the shell's mouse events on it into a context menu or
 * a default command. Create hands the shell a callback that leads to OnIconMouseEvent, and the
 * other calls depend on m_added, which Create sets and RemoveFromTray clears. The icon id also
 * selects the menu resource, and the stored default item serves both the menu and the double
 * click.
 */
#include "console/frame/CSystemTray.h"

#include "console/core/WholeCharacters.h"
#include "console/ui/CommandMap.h"
#include "console/ui/NumberedResources.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <memory>

namespace tw::ui {

CSystemTray::CSystemTray(TrayShell& shell, CommandMap& frameCommands, QWidget* mainWindow)
    : m_shell(shell)
    , m_commands(frameCommands)
    , m_mainWindow(mainWindow)
{
}

CSystemTray::~CSystemTray()
{
    // The callback given to AddIcon captures this object, so the icon has to go before the object
    // does.
    RemoveFromTray();
}

bool CSystemTray::Create(const QString& tip, const QIcon& icon, unsigned iconId)
{
    if (m_added || !m_shell.IsAvailable())
        return false;
    m_iconId = iconId;
    // m_added changes only after AddIcon returns, so an event that arrived during the call would
    // be answered with 0.
    m_added = m_shell.AddIcon(iconId, icon, LeftWholeCharacters(tip, kMaxTip),
        [this](unsigned id, TrayMouseEvent event) { OnIconMouseEvent(id, event); });
    return m_added;
}

void CSystemTray::RemoveFromTray()
{
    if (!m_added)
        return;
    m_shell.DeleteIcon(m_iconId);
    m_added = false;
}

bool CSystemTray::ChangeTip(const QString& text)
{
    if (!m_added)
        return false;
    return m_shell.ModifyTip(m_iconId, LeftWholeCharacters(text, kMaxTip));
}

bool CSystemTray::ChooseDefaultMenuItem(unsigned item, bool byPosition)
{
    if (!m_added)
        return false;
    if (item == m_defaultMenuItem && byPosition == m_defaultItemIsPosition)
        return true;
    m_defaultMenuItem = item;
    m_defaultItemIsPosition = byPosition;
    return trayPopup().has_value();
}

std::optional<MenuPopupResource> CSystemTray::trayPopup() const
{
    // The resource is looked up by icon id on each call; a missing or empty menu gives nullopt,
    // which callers must check.
    const std::optional<MenuResource> menu = LoadMenuResource(int(m_iconId));
    if (!menu || menu->isEmpty())
        return std::nullopt;
    return menu->first();
}

void CSystemTray::bringMainWindowForward()
{
    if (m_mainWindow == nullptr)
        return;
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

int CSystemTray::OnIconMouseEvent(unsigned iconId, TrayMouseEvent event)
{
    if (!m_added || iconId != m_iconId)
        return 0;
    if (event == TrayMouseEvent::RightButtonUp) {
        const std::optional<MenuPopupResource> popup = trayPopup();
        if (!popup)
            return 0;
        const std::unique_ptr<QMenu> menu(m_commands.BuildMenu(*popup, m_mainWindow));
        const QList<QAction*> items = menu->actions();
        // Positions count separators: with the actions Open, separator, Exit, position 2 makes
        // Exit the default and position 1 sets none. By command id, the first matching action that
        // is no separator wins.
        for (qsizetype position = 0; position < items.size(); ++position) {
            const bool isDefault = m_defaultItemIsPosition
                ? position == qsizetype(m_defaultMenuItem)
                : CommandMap::CommandOf(items[position]) == int(m_defaultMenuItem);
            if (isDefault && !items[position]->isSeparator()) {
                menu->setDefaultAction(items[position]);
                break;
            }
        }
        // Read before the window comes forward, so the menu opens where the cursor was when the
        // event was handled.
        const QPoint cursor = QCursor::pos();
        bringMainWindowForward();
        // A chosen item triggers its action in the frame's map, which the
        // router hands on like a click on the frame's own menu.
        menu->exec(cursor);
        return 1;
    }
    if (event == TrayMouseEvent::LeftDoubleClick) {
        bringMainWindowForward();
        int command = int(m_defaultMenuItem);
        if (m_defaultItemIsPosition) {
            const std::optional<MenuPopupResource> popup = trayPopup();
            if (!popup)
                return 0;
            // A position past the end gives command 0: item 5 of a popup with 3 items triggers
            // nothing, though the window has come forward.
            command = qsizetype(m_defaultMenuItem) < popup->items.size() ? popup->items[m_defaultMenuItem].command : 0;
        }
        if (command != 0)
            m_commands.Action(command)->trigger();
    }
    return 1;
}

} // namespace tw::ui
