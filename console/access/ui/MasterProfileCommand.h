#pragma once
// The main frame's "Master P&rofile" command: the "System" account edits the
// master profile, which caps every user's privileges.
//
// Enabled when the session holds "Manage User Access Control" or its user
// name is exactly "System"; the command itself is not in the privilege table.
// Run by anyone whose name is not "System" (in any case) it shows an error
// box and does nothing else. Otherwise it opens the profile editor in master
// mode on the session's copy of the master profile; on OK it saves the
// master to the server, reloads the session's profile (capped by what the
// server now holds) and applies the edited master to it. A failed save is
// shown with its error text, and the session then holds only what the server
// holds. Cancel changes nothing.
//
// The frame owns it beside its command map; the services, session and
// presenter must outlive it. UI thread only.

#include <QObject>

namespace tw {
class MessageBoxPresenter;
}
namespace tw::definitions {
class CDefinitionServices;
}
namespace tw::ui {
class CommandMap;
}

namespace tw::access {

class CSessionAccount;

class MasterProfileCommand final : public QObject {
public:
    static constexpr int kCommand = 34127;

    MasterProfileCommand(
        definitions::CDefinitionServices& services, CSessionAccount& session, MessageBoxPresenter& messageBoxes);

    // Connects the handler and the update handler in the frame's map.
    void Connect(ui::CommandMap& frameCommands);

    bool IsEnabled() const;
    void Run();

private:
    definitions::CDefinitionServices& m_services;
    CSessionAccount& m_session;
    MessageBoxPresenter& m_messageBoxes;
};

} // namespace tw::access
