#pragma once
// Which frame command needs which privilege: one table, read both when the
// command's menu items and buttons are enabled and when the command runs
// (CommandRouter). A command outside the table needs no privilege; its own
// update handler may still add conditions of its own (central storage, an
// open window). Immutable after construction; owned by the frame.

#include "console/core/Privilege.h"
#include "console/core/SessionPrivileges.h"

#include <QHash>

#include <optional>

namespace tw::shell {

class CommandPrivileges {
public:
    // The console's table of main-frame and application commands.
    CommandPrivileges();

    // The privilege a command needs; none for a command outside the table.
    std::optional<Privilege> PrivilegeOf(int command) const;

    // True when the session may run the command.
    bool IsPermitted(int command, const SessionPrivileges& session) const;

private:
    QHash<int, Privilege> m_table;
};

} // namespace tw::shell
