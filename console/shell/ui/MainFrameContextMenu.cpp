// The main frame's context menu (menu 170): its first popup, or its second
// in runtime installation, shown where the MDI area's background is
// clicked. Its items run the frame's commands as the main menu's do. The
// command bars' own context menu ends with the Customize command.

#include "console/shell/ui/CMainFrame.h"

#include "console/ui/CMyXTPTabClientWnd.h"
#include "console/ui/NumberedResources.h"

#include <QMenu>

namespace tw::shell {

void CMainFrame::connectContextMenu()
{
    m_wndMDIClient->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_wndMDIClient, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { ShowContextMenu(m_wndMDIClient->mapToGlobal(position)); });
}

QMenu* CMainFrame::BuildContextMenu(QWidget* parent)
{
    const std::optional<ui::MenuResource> resource = ui::LoadMenuResource(kContextMenu);
    const qsizetype popup = m_runtimeInstallation ? 1 : 0;
    if (!resource || resource->size() <= popup)
        return nullptr;
    auto* menu = new QMenu(parent);
    // Items of their own: the shared actions keep the main menu's captions.
    for (const ui::MenuItemResource& item : resource->at(popup).items) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setData(item.command);
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { m_router.Execute(command); });
    }
    m_router.UpdateCommands(menu->actions());
    return menu;
}

QMenu* CMainFrame::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (m_runtimeInstallation)
        return menu;
    if (menu == nullptr)
        menu = new QMenu(this);
    else
        menu->addSeparator();
    QAction* customize = m_router.Bars().Action(ID_CUSTOMIZE_BARS);
    m_router.UpdateCommands({ customize });
    menu->addAction(customize);
    return menu;
}

void CMainFrame::ShowContextMenu(const QPoint& globalPoint)
{
    QMenu* menu = BuildContextMenu(this);
    if (menu == nullptr)
        return;
    menu->exec(globalPoint);
    delete menu;
}

} // namespace tw::shell
