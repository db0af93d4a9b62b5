#pragma once
// The commands of one window: one action per command id, shared by its menu
// items and toolbar buttons, the handlers connected to them and the
// handlers that keep their state up to date.
//
// Connecting a handler with OnCommand takes the place of a message-map
// entry; OnUpdateCommand that of an update handler. UpdateCommandUI brings
// actions up to date: an update handler decides for its command; without
// one, a command is enabled when it has a handler and, when asked, disabled
// when it has none. UI thread only; the actions belong to the owner widget.
//
// A frame's menus and bars are the actions of a map whose triggers are
// routed (RouteTriggers): the CommandRouter hands each command to the
// active child window's map or the frame's own.

#include "console/ui/MenuCommandOwner.h"
#include "console/ui/UiResources.h"

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

class QMenu;
class QMenuBar;

namespace tw::ui {

class CommandMap final : public MenuCommandOwner {
public:
    explicit CommandMap(QWidget* owner);

    // The command's action, made on first use (its id in data()).
    QAction* Action(int command);
    // The command id of an action of this map; 0 for any other action.
    static int CommandOf(const QAction* action);
    // The commands that have an action, in no particular order.
    QList<int> Commands() const { return m_actions.keys(); }

    // Tooltips are cut to this many characters.
    static constexpr int kMaxToolTip = 80;

    // Sets the status tip and tooltip from a "status\ntooltip" prompt.
    void SetPrompt(int command, const QString& prompt);

    template <typename Receiver, typename Slot> void OnCommand(int command, const Receiver* receiver, Slot slot)
    {
        m_handled.insert(command);
        QObject::connect(Action(command), &QAction::triggered, receiver, slot);
    }
    bool HasHandler(int command) const { return m_handled.contains(command); }

    void OnUpdateCommand(int command, std::function<void(QAction&)> update);

    // From now on every action of the map, present and future, hands its
    // command to `route` when triggered. Meant for maps without handlers.
    void RouteTriggers(std::function<void(int command)> route);

    void UpdateCommandUI(const QList<QAction*>& actions, bool disableIfNoHandler);

    // A context menu of the owner's commands: the same pass, a command
    // without handler disabled; a chosen command triggers its action.
    void UpdateMenuCommands(const QList<QAction*>& shown) override { UpdateCommandUI(shown, true); }
    void RunMenuCommand(int command) override;

    // Builds a popup menu of the commands (separators included).
    QMenu* BuildMenu(const MenuPopupResource& popup, QWidget* parent);
    // Builds a menu bar of popups.
    QMenuBar* BuildMenuBar(const MenuResource& menu, QWidget* parent);

private:
    QWidget* m_owner;
    QHash<int, QPointer<QAction>> m_actions;
    QSet<int> m_handled;
    QHash<int, std::function<void(QAction&)>> m_updates;
    std::function<void(int)> m_route;
};

} // namespace tw::ui
