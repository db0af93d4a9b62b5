#pragma once
// The autostart service: a service of the computer's service manager,
// "KOR Autostart", that starts the console with "-auto=" and the unattended
// options file "Autostart.txt" whenever the computer boots. Installing,
// removing, starting, stopping and the status report each append their
// steps as status lines, in order; nothing is rolled back after a failed
// step. The console program's path and its parameters are also kept as the
// machine-registry values "Application" and "AppParameters" under the
// service's "Parameters" key, where the status report reads them.
//
// The service runs as a plain account, never as root: the "system account"
// choice is the dedicated account of the installed setting
// kServiceAccountName (default "tarnwell"); a chosen account's password is
// asked for by the dialog but neither stored nor handed on. The account is
// looked up among the local accounts (platform/accounts); Install writes
// nothing when it does not exist. The options file belongs to the account
// (mode 0600), in a data folder that the account's group may pass through
// and others may not (0710); when the account cannot pass through a folder
// above it, or the file cannot be given to the account (which takes root
// unless the account is the caller's own), nothing is installed. UI thread
// only.

#include <QString>
#include <QStringList>

#include <functional>

namespace tw::registry {
class Registry;
}

namespace tw::service {
class ServiceControl;
}

namespace tw {

struct AutostartValues {
    QString userName;
    QString password;
    QString serverAddress;
    QString serverPort;
    QString session;
    bool lockProgram = true;
    bool minimize = true;
    bool userAccount = false; // false: the dedicated service account
    QString accountName; // with userAccount
    int scriptsLogging = 0; // 0 none, 1 to the log, 2 to a disk file, 3 both
    int receivedLogging = 0;
    QString logFolder;
};

struct AutostartSetup {
    service::ServiceControl& services;
    const registry::Registry& machine;
    QString dataFolder; // where "Autostart.txt" is written
    QString application; // the console program's full path
    QString codecKey; // CUnattendedOptions::GetCodecKey
};

class AutostartService {
public:
    static constexpr const char* kServiceName = "KOR Autostart";
    static constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\KOR Autostart";
    static constexpr const char* kParametersKey = "SYSTEM\\CurrentControlSet\\Services\\KOR Autostart\\Parameters";
    static constexpr const char* kServiceAccountName = "Autostart Service Account";
    static constexpr const char* kDefaultServiceAccount = "tarnwell";

    // The levels of status lines: 0 information, 2 error, 6 a line of the options file.
    enum Level : int { kInformation = 0, kError = 2, kOptionsLine = 6 };
    using Report = std::function<void(int level, const QString& line)>;

    AutostartService(AutostartSetup setup, Report report);

    // Writes the options file and creates the service with its registry
    // values; an installed service must be removed first.
    void Install(const AutostartValues& values);
    // Sets the service to manual start, stops and deletes it.
    void Remove();
    // The installation status. Returns whether the service runs, and sets
    // `session` to the session of the installed options file when one was read.
    bool ReportStatus(QString& session);
    // Stops a running service, or (after a stop request) starts a stopped
    // one. Returns the text of the error box the caller shows when that
    // failed, else empty. `running` is the state before and after.
    QString StartOrStop(bool& running);

    // Whether the service is installed and runs.
    bool IsRunning() const;
    // "-auto=" and the options file's path.
    QString Parameters() const;
    QString OptionsFile() const;

private:
    void line(int level, const QString& text) const { m_report(level, text); }
    bool createKey(const QString& parent, const QString& name) const;
    bool setValue(const QString& key, const QString& name, const QString& value) const;
    // The value; an error line, an empty text and `ok` false when it cannot be read.
    QString readValue(const QString& key, const QString& name, bool& ok) const;
    void listOptionsLines(const QStringList& lines) const;

    AutostartSetup m_setup;
    Report m_report;
};

} // namespace tw
