#pragma once
// InstallationSetup: lays down what a new installation ships on an
// authorization server, through the console's own connection and
// definition transport: "User Profiles.txt" with the default profiles,
// "User Accounts.txt" with the default accounts (DefaultInstallation.h), and
// with an agent given, "Server Definitions.txt" of the account "system" with
// that agent as "Local".
//
// Files the server already holds are left as they are unless the options
// ask to overwrite them; the accounts and profiles go together, so that
// either both are written or neither. Generated passwords are written to the
// password file (mode 0600) before anything reaches the server: a password
// file that cannot be written stops the run with nothing changed. The old
// temporaries a killed run's write left beside it are removed first
// (removeStaleTemporaries).
//
// The report lines say what was written and what was left; the generated
// passwords appear only in the password file and in PasswordLines, for the
// caller to show once. UI thread only.

#include "console/setup/SetupOptions.h"

#include <QString>
#include <QStringList>

namespace tw {
class Clock;
class MessageBoxPresenter;
}
namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::definitions {
class CDefinitionServices;
}
namespace tw::registry {
class Registry;
}
namespace tw::settings {
class CSettingsStore;
}

namespace tw::setup {

class InstallationSetup {
public:
    enum class Outcome { Written, NothingWritten, Failed };

    // All must outlive the object. `machine` holds the installed settings
    // (the default accounts and their shipped password).
    InstallationSetup(definitions::CDefinitionServices& services, connections::CAuthSvrClient& client,
        const settings::CSettingsStore& settings, MessageBoxPresenter& messageBoxes, const Clock& clock,
        const registry::Registry& machine);

    // Connects to the server, proves the key and registers as "system" from
    // this computer. False with the error text, e.g. "Console <->
    // Authorization Server security key mismatch.".
    bool Connect(const SetupOptions& options, QString& error);
    // Writes what is missing (everything, with overwrite). Written: at least
    // one file; NothingWritten: every file was there; Failed: `error` says
    // why, and what the report lists was written before.
    Outcome Run(const SetupOptions& options, QStringList& report, QString& error);

    // "<account>: <password>" for each account written with a generated
    // password, in account order; empty otherwise.
    const QStringList& PasswordLines() const { return m_passwordLines; }

private:
    enum class Presence { Present, Missing, Unknown };
    Presence Find(bool system, const QString& fileName, QString& error);
    [[nodiscard]] bool WriteAccounts(const SetupOptions& options, QStringList& report, QString& error);
    bool WriteLocalAgent(const SetupOptions& options, QStringList& report, QString& error);

    definitions::CDefinitionServices& m_services;
    connections::CAuthSvrClient& m_client;
    const settings::CSettingsStore& m_settings;
    MessageBoxPresenter& m_messageBoxes;
    const Clock& m_clock;
    const registry::Registry& m_machine;
    QStringList m_passwordLines;
};

} // namespace tw::setup
