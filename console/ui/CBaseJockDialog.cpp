/*
 * Builds a dialog's menu bar and toolbar from resources and keeps the toolbar's buttons current.
 * The buttons are the actions of the dialog's command map, looked up by command id, so icon,
 * visibility and enabled state are set on the action. Building the toolbar also starts the timer,
 * and each tick runs the map's update over the toolbar's actions.
 */
#include "console/ui/CBaseJockDialog.h"

#include <QMenuBar>

namespace tw::ui {

CBaseJockDialog::CBaseJockDialog(quint32 templateId, QWidget* parent, SettingsStore* localStore)
    : CBaseDialog(templateId, parent, localStore)
{
    m_idleTimer.setInterval(kIdleUpdateMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &CBaseJockDialog::UpdateCommandBars);
}

bool CBaseJockDialog::CreateMenuBar(const QString& name, const MenuResource& menu)
{
    // The old bar goes before the new one is built, so a second call replaces the menu.
    delete GetMenuBar();
    QMenuBar* bar = Commands().BuildMenuBar(menu, this);
    bar->setObjectName(name);
    SetMenuBar(bar);
    bar->show();
    RepositionBars(false);
    return true;
}

bool CBaseJockDialog::CreateCommandBar(const ToolbarResource& toolbar, int controlId, bool)
{
    BuildCommandBar(toolbar);
    PlaceBelowCommandBars(controlId);
    return true;
}

void CBaseJockDialog::BuildCommandBar(const ToolbarResource& toolbar)
{
    delete m_standard;
    m_standard = new QToolBar(QStringLiteral("Standard"), this);
    m_standard->setObjectName(QStringLiteral("Standard"));
    m_standard->setIconSize(QSize(20, 20));
    m_standard->setMovable(false);
    m_standard->setFloatable(false);
    // Counts commands only, since separators have no image: command, separator, command use images
    // 0 and 1.
    int image = 0;
    for (const ToolbarItemResource& item : toolbar.items) {
        if (item.command == 0) {
            m_standard->addSeparator();
            continue;
        }
        Commands().SetPrompt(item.command, item.prompt);
        QAction* action = Commands().Action(item.command);
        const QImage icon = toolbar.image(image++);
        // A null image leaves the action with the icon it already had.
        if (!icon.isNull())
            action->setIcon(QIcon(QPixmap::fromImage(icon)));
        m_standard->addAction(action);
    }
    m_standard->show();
    AddTopBar(m_standard);
    UpdateCommandBars();
    m_idleTimer.start();
}

void CBaseJockDialog::SetToolbarIcons(const ToolbarResource& toolbar, const QImage& images)
{
    // Works on a copy, so the caller's resource keeps its own images while the new strip is cut by
    // the same image size.
    ToolbarResource strip = toolbar;
    strip.images = images;
    int image = 0;
    for (const ToolbarItemResource& item : toolbar.items) {
        if (item.command == 0)
            continue;
        const QImage icon = strip.image(image++);
        if (!icon.isNull())
            Commands().Action(item.command)->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
}

void CBaseJockDialog::ShowToolbarControls(const QList<int>& shown, const QList<int>& hidden)
{
    if (m_standard.isNull())
        return;
    for (QAction* action : m_standard->actions()) {
        const int command = CommandMap::CommandOf(action);
        if (command == 0)
            continue;
        // An id in both lists is shown; an id in neither keeps its state.
        if (shown.contains(command))
            action->setVisible(true);
        else if (hidden.contains(command))
            action->setVisible(false);
    }
    RepositionBars(false);
}

void CBaseJockDialog::EnableCommandBarButtons(const QList<int>& enabled, const QList<int>& disabled)
{
    // Both steps are needed: the handler makes later update passes repeat the state, and the
    // direct call applies it now instead of at the next tick. An id in both lists ends up
    // disabled, because that loop runs second.
    const auto keep = [this](int command, bool enable) {
        Commands().OnUpdateCommand(command, [enable](QAction& action) { action.setEnabled(enable); });
        Commands().Action(command)->setEnabled(enable);
    };
    for (const int command : enabled)
        keep(command, true);
    for (const int command : disabled)
        keep(command, false);
}

void CBaseJockDialog::UpdateCommandBars()
{
    if (!m_standard.isNull())
        Commands().UpdateCommandUI(m_standard->actions(), true);
}

} // namespace tw::ui
