// The parts of the main frame's menu that change while it runs: the
// window list of "&Window", and the active display's "&Options" and
// "&Layout" popups with their status prompts.

#include "console/shell/ui/CMainFrame.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/ui/CMenuBarPopups.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace tw::shell {

void CMainFrame::connectMenus()
{
    // Opening any of the menu bar's popups is the menu's initialisation.
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* popup = top->menu())
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::OnInitMenu);
    }
    CMenuBarPopups popups;
    popups.Find(*this, false);
    for (QMenu* popup : { popups.options, popups.layout }) {
        if (popup != nullptr)
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { m_router.UpdateCommands(popup->actions()); });
    }
}

void CMainFrame::BuildOptionsMenus(const CustomMenu* menu, const OptionsMenuDisplay* display, bool fill,
    const QList<int>& commands, const QStringList& prompts)
{
    CMenuBarPopups popups;
    popups.Find(*this, false);
    if (popups.options == nullptr || popups.layout == nullptr)
        return;
    m_optionsMenus.Build(*popups.options, *popups.layout, menu, display, fill, commands, prompts);
}

void CMainFrame::GetMessageString(int command, QString& text)
{
    if (command >= OptionsMenus::kFirstPrompted && command <= OptionsMenus::kLastPrompted) {
        m_optionsMenus.GetPrompt(command, text);
        return;
    }
    ui::CommandMap& bars = m_router.Bars();
    if (bars.Commands().contains(command))
        text = bars.Action(command)->statusTip();
}

void CMainFrame::RefreshWindowMenu()
{
    OnInitMenu();
}

void CMainFrame::OnInitMenu()
{
    QMenu* popup = FindMenuBarPopup(QStringLiteral("Window"));
    if (popup == nullptr)
        return;
    for (QAction* action : std::as_const(m_windowListActions)) {
        popup->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    QAction* place = m_router.Bars().Action(ID_WINDOW_LIST_PLACE);
    place->setVisible(false);
    const QMdiSubWindow* activeChild = m_wndMDIClient->activeSubWindow();
    QWidget* active = activeChild != nullptr ? activeChild->widget() : nullptr;
    for (const WindowMenuItem& item : m_windows.BuildWindowMenu()) {
        // Each listed window is an item of its own; the routed action of the
        // command triggers it.
        auto* action = new QAction(item.text, popup);
        QAction* routed = m_router.Bars().Action(item.command);
        connect(action, &QAction::triggered, routed, &QAction::trigger);
        action->setCheckable(item.window != nullptr);
        action->setChecked(item.window != nullptr && item.window == active);
        popup->insertAction(place, action);
        m_windowListActions.append(action);
    }

    // The active display fills "&Options" and "&Layout" again.
    BuildOptionsMenus(nullptr, nullptr, false, {}, {});
    if (active != nullptr) {
        const QEvent::Type updateMenu = MessageRegistry::type(RegisteredMessage::UpdateMenu);
        QList<QWidget*> receivers { active };
        receivers += active->findChildren<QWidget*>();
        for (QWidget* receiver : std::as_const(receivers)) {
            RegisteredMessageEvent event(updateMenu, 0, 0);
            QCoreApplication::sendEvent(receiver, &event);
        }
    }
    menuBar()->update();
}

} // namespace tw::shell
