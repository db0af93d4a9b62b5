#pragma once
// The frame's command routing: the menus and bars of a frame show the
// actions of the router's own map (Bars()); a triggered command goes to the
// active child window's CommandMap when that map has a handler for it,
// otherwise to the frame's map. Commands that need a privilege
// (CommandPrivileges) are disabled without it and refused when they are
// triggered all the same.
//
// One update pass (UpdateCommandUI) brings every shown action up to date
// from the window that would take the command: its update handler decides,
// or its handler's presence, and then the privilege. The router runs the
// pass on the frame's idle timer, at most every kIdleInterval.
//
//     CommandRouter router(this, m_commands, [this] { return activeChildCommands(); }, privileges, session);
//     setMenuBar(router.Bars().BuildMenuBar(kMainMenu, this));
//
// The frame owns the router; the frame's map, the table and the session
// must outlive it. A window takes a command when its map has a handler for
// it. UI thread only.

#include "console/core/SessionPrivileges.h"
#include "console/frame/CommandPrivileges.h"
#include "console/ui/CommandMap.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace tw::shell {

// Commands a frame numbers while it runs (its favourites menu), taken
// ahead of the routing, as a frame's own command dispatch takes them before
// its windows see them.
class CommandInterceptor {
public:
    virtual ~CommandInterceptor() = default;
    virtual bool Takes(int command) const = 0;
    virtual void OnCommand(int command) = 0;
    // Brings the command's action up to date; it may leave it as it is.
    virtual void OnUpdateCommand(int command, QAction& action) = 0;
};

class CommandRouter final : public ui::MenuCommandOwner {
public:
    // The map of the active child window; null when no child is active.
    using ActiveChild = std::function<ui::CommandMap*()>;

    enum class Outcome {
        Ran, // a handler ran
        Refused, // the session lacks the command's privilege
        Disabled, // the taking window's update handler disables it
        NoHandler, // neither the active child nor the frame handles it
    };

    static constexpr std::chrono::milliseconds kIdleInterval { 100 };

    CommandRouter(QWidget* frame, ui::CommandMap& frameCommands, ActiveChild activeChild,
        const CommandPrivileges& privileges, const SessionPrivileges& session);

    // The map whose actions the frame's menus and bars show; its triggers
    // are routed. Build the menu bar and load the toolbars from it.
    ui::CommandMap& Bars() { return m_bars; }

    // Runs a command as a trigger of its menu item does.
    Outcome Execute(int command);

    // Commands the interceptor takes go to it before any window; null: none.
    // It must outlive the router or be reset first.
    void SetInterceptor(CommandInterceptor* interceptor) { m_interceptor = interceptor; }

    // Brings every shown action up to date.
    void UpdateCommandUI();
    // The same pass over other actions that carry a command id (a context
    // menu's items); actions without one are left alone.
    void UpdateCommands(const QList<QAction*>& shown);

    // A context menu's items go through the same pass and its chosen
    // command through Execute.
    void UpdateMenuCommands(const QList<QAction*>& shown) override { UpdateCommands(shown); }
    void RunMenuCommand(int command) override { Execute(command); }

private:
    // The map that takes the command: the active child's, else the frame's;
    // null when neither has a handler.
    ui::CommandMap* targetOf(int command) const;

    ui::CommandMap& m_frameCommands;
    ActiveChild m_activeChild;
    const CommandPrivileges& m_privileges;
    const SessionPrivileges& m_session;
    ui::CommandMap m_bars;
    CommandInterceptor* m_interceptor = nullptr;
    QTimer m_idle;
};

} // namespace tw::shell
