/*
 * Routes each command to the map that handles it and keeps the shown actions in step with that
 * map. Triggers from the bars enter Execute, which checks the privilege, then the interceptor,
 * then the target map. UpdateCommands walks the same choices for display, on the idle timer or for
 * a context menu. Both ask for the active child anew for each command they route, so a change of
 * window takes effect without any notice to the router.
 */
#include "console/frame/CommandRouter.h"

#include <QWidget>

namespace tw::shell {

CommandRouter::CommandRouter(QWidget* frame, ui::CommandMap& frameCommands, ActiveChild activeChild,
    const CommandPrivileges& privileges, const SessionPrivileges& session)
    : m_frameCommands(frameCommands)
    , m_activeChild(std::move(activeChild))
    , m_privileges(privileges)
    , m_session(session)
    , m_bars(frame)
{
    m_bars.RouteTriggers([this](int command) { Execute(command); });
    m_idle.setInterval(kIdleInterval);
    QObject::connect(&m_idle, &QTimer::timeout, frame, [this] { UpdateCommandUI(); });
    m_idle.start();
}

ui::CommandMap* CommandRouter::targetOf(int command) const
{
    ui::CommandMap* child = m_activeChild ? m_activeChild() : nullptr;
    if (child != nullptr && child->HasHandler(command))
        return child;
    if (m_frameCommands.HasHandler(command))
        return &m_frameCommands;
    return nullptr;
}

CommandRouter::Outcome CommandRouter::Execute(int command)
{
    // The privilege is read again here: the shown state may be older than a
    // change of user or profile, and accelerators skip the menus.
    if (!m_privileges.IsPermitted(command, m_session))
        return Outcome::Refused;
    if (m_interceptor != nullptr && m_interceptor->Takes(command)) {
        QAction* shown = m_bars.Action(command);
        m_interceptor->OnUpdateCommand(command, *shown);
        if (!shown->isEnabled())
            return Outcome::Disabled;
        m_interceptor->OnCommand(command);
        return Outcome::Ran;
    }
    ui::CommandMap* target = targetOf(command);
    if (target == nullptr)
        return Outcome::NoHandler;
    // This is the target map's own action, not the shown one: triggering the shown action would
    // lead back into Execute.
    QAction* action = target->Action(command);
    // The update runs right before the check, so the decision rests on the present state and not
    // on the last idle pass.
    target->UpdateCommandUI({ action }, true);
    if (!action->isEnabled())
        return Outcome::Disabled;
    action->trigger();
    return Outcome::Ran;
}

void CommandRouter::UpdateCommandUI()
{
    QList<QAction*> shown;
    const QList<int> commands = m_bars.Commands();
    for (int command : commands)
        shown.append(m_bars.Action(command));
    UpdateCommands(shown);
}

void CommandRouter::UpdateCommands(const QList<QAction*>& shown)
{
    for (QAction* action : shown) {
        const int command = ui::CommandMap::CommandOf(action);
        if (command == 0)
            continue;
        if (m_interceptor != nullptr && m_interceptor->Takes(command)) {
            m_interceptor->OnUpdateCommand(command, *action);
            // Applied after the interceptor's update, so that an action it enables still ends up
            // disabled without the privilege.
            if (!m_privileges.IsPermitted(command, m_session))
                action->setEnabled(false);
            continue;
        }
        ui::CommandMap* target = targetOf(command);
        if (target == nullptr) {
            action->setEnabled(false);
            continue;
        }
        QAction* own = target->Action(command);
        target->UpdateCommandUI({ own }, true);
        // The shown action mirrors the target's own. setChecked does not emit triggered, so
        // copying the mark starts no command.
        action->setCheckable(own->isCheckable());
        action->setChecked(own->isChecked());
        // Only the shown copy loses its enabled state for a missing privilege; the target's own
        // action keeps what its update decided.
        action->setEnabled(own->isEnabled() && m_privileges.IsPermitted(command, m_session));
    }
}

} // namespace tw::shell
