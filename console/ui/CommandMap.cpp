/*
 * Makes one QAction per command id on demand and shares it between menus, prompts and update
 * passes. The menu builders and SetPrompt get their actions through Action, so a new text or
 * enabled state shows wherever that action was added. A trigger reaches the slots connected by
 * OnCommand and, once RouteTriggers has run, also one function that receives the command id.
 */
#include "console/ui/CommandMap.h"

#include <QMenu>
#include <QMenuBar>

namespace tw::ui {

CommandMap::CommandMap(QWidget* owner)
    : m_owner(owner)
{
}

QAction* CommandMap::Action(int command)
{
    // The QPointer turns null when its action is deleted, so the next request makes a new one
    // under the same id.
    QPointer<QAction>& action = m_actions[command];
    if (action.isNull()) {
        action = new QAction(m_owner);
        action->setData(command);
        if (m_route)
            QObject::connect(action, &QAction::triggered, m_owner, [this, command] { m_route(command); });
    }
    return action;
}

void CommandMap::RouteTriggers(std::function<void(int command)> route)
{
    // The connections call through m_route instead of a copy, so a later route takes effect
    // without reconnecting. Connecting again would run a command twice per trigger.
    const bool first = !m_route;
    m_route = std::move(route);
    if (!first)
        return;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (!it.value().isNull()) {
            const int command = it.key();
            QObject::connect(it.value(), &QAction::triggered, m_owner, [this, command] { m_route(command); });
        }
    }
}

int CommandMap::CommandOf(const QAction* action)
{
    // An action without data, such as a separator, also gives 0, which UpdateCommandUI skips.
    return action != nullptr ? action->data().toInt() : 0;
}

void CommandMap::SetPrompt(int command, const QString& prompt)
{
    if (prompt.isEmpty())
        return;
    QAction* action = Action(command);
    const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
    // Without a newline the index is -1 and left(-1) returns the whole prompt. "Open a file\nOpen"
    // gives the status tip "Open a file" and the tooltip "Open".
    action->setStatusTip(prompt.left(newline));
    if (newline >= 0)
        action->setToolTip(prompt.mid(newline + 1).left(kMaxToolTip));
}

void CommandMap::OnUpdateCommand(int command, std::function<void(QAction&)> update)
{
    m_updates.insert(command, std::move(update));
}

void CommandMap::UpdateCommandUI(const QList<QAction*>& actions, bool disableIfNoHandler)
{
    for (QAction* action : actions) {
        const int command = CommandOf(action);
        if (command == 0)
            continue;
        const auto update = m_updates.constFind(command);
        if (update != m_updates.constEnd())
            (*update)(*action);
        else if (HasHandler(command))
            action->setEnabled(true);
        else if (disableIfNoHandler)
            action->setEnabled(false);
    }
}

void CommandMap::RunMenuCommand(int command)
{
    if (!HasHandler(command))
        return;
    // The state may be stale, so it is refreshed first; an update handler that disables the
    // command here stops the trigger.
    QAction* action = Action(command);
    UpdateCommandUI({ action }, true);
    if (action->isEnabled())
        action->trigger();
}

QMenu* CommandMap::BuildMenu(const MenuPopupResource& popup, QWidget* parent)
{
    auto* menu = new QMenu(popup.title, parent);
    for (const MenuItemResource& item : popup.items) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = Action(item.command);
        action->setText(item.text);
        SetPrompt(item.command, item.prompt);
        menu->addAction(action);
    }
    return menu;
}

QMenuBar* CommandMap::BuildMenuBar(const MenuResource& menu, QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    for (const MenuPopupResource& popup : menu)
        bar->addMenu(BuildMenu(popup, bar));
    return bar;
}

} // namespace tw::ui
