#pragma once
// CLogonDlg: the "Logon" dialog (template 214) that the start-up shows
// before anything else. It names the authorization server, takes a user
// name and a password and, on Logon, runs the logon sequence (DoLogon):
// connect, secure the link, read the accounts, validate the user, check the
// account's state and connection limit, register the session. Every failure
// shows its box, leaves the dialog open with the focus on the password and
// returns to the user; only a logon that passed every check closes it with
// Accepted. After that the caller reads the user name (the account's own,
// whatever case was typed), password, address and port.
//
// Trusted logons: a logon that asks for no password ("-b" or "-sb" with a
// user name) needs a restart ticket that the running console issued (the
// start-up checks it and names its launcher here). "-b" is honoured only
// when the launcher's account holds privilege 41 by the server's accounts,
// profiles and master profile; otherwise the logon runs with every check.
//
// The account exempt from failed-logon counting is the installed setting
// kLockoutExemptName (default "simple").
//
// Controls by id: 1093 user name, 1041 password, 1287 server text, 1148
// "&Select...", 1134 picture, 1029 flag, 1291/1290/1292 progress marks, 1119
// status line, 1 Logon, 2 Cancel. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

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
namespace tw::tools {
class EventLogSink;
}

namespace tw::access {

class CSessionAccount;
class CUserAccounts;

// What the dialog works with; everything must outlive it.
struct LogonServices {
    connections::CAuthSvrClient& client;
    definitions::CDefinitionServices& definitions;
    CSessionAccount& session;
    // The remembered details and server lists (the local profile here).
    settings::CSettingsStore& settings;
    MessageBoxPresenter& messageBoxes;
    tools::EventLogSink& eventLog;
    // The system-wide policy and the installed settings.
    const registry::Registry& machine;
    const Clock& clock;
    // The folder of the logon picture files.
    QString programFolder;
    // The branding asks for the flag picture.
    bool showFlag = false;
    // This computer's name (what "localhost" becomes, and the name the
    // session registers); empty: CAuthSvrClient::LocalComputerName.
    QString computerName;
};

// The command line's part in the logon.
struct LogonOptions {
    QString userName; // "-usr=", "@" already a blank
    bool hasUserName = false;
    QString password; // "-pwd="
    bool hasPassword = false;
    QString serverAddress; // "-asaddr="
    bool hasServerAddress = false;
    QString serverPort; // "-asport="
    bool hasServerPort = false;
    bool become = false; // "-b"
    bool becomeStandard = false; // "-sb"
    // The account that issued a valid restart ticket; empty without one.
    QString ticketLauncher;
    bool unattended = false; // "-auto="
    QString session; // "-session="
};

// False when the system-wide policy value "DontDisplayLastUserName" exists
// and reads as a non-zero number (its leading digits); true otherwise.
bool ShowLastUserName(const registry::Registry& machine);

class CLogonDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 214;
    enum ControlId : int {
        IDC_FLAG = 1029,
        IDC_PASSWORD = 1041,
        IDC_USER_NAME = 1093,
        IDC_STATUS = 1119,
        IDC_PICTURE = 1134,
        IDC_SELECT = 1148,
        IDC_SERVER = 1287,
        IDC_SECURED_MARK = 1290,
        IDC_CONNECTED_MARK = 1291,
        IDC_REGISTERED_MARK = 1292,
    };
    static constexpr quint32 kDefaultPort = 7250;
    static constexpr const char* kLockoutExemptName = "Logon Lockout Exempt Account";
    static constexpr const char* kDefaultLockoutExempt = "simple";

    CLogonDlg(QWidget* parent, LogonServices services, LogonOptions options);
    ~CLogonDlg() override;

    int DoModal() { return exec(); }

    const QString& GetUserName() const { return m_userName; }
    const QString& GetPassword() const { return m_password; }
    const QString& GetServerAddress() const { return m_serverAddress; }
    const QString& GetServerPort() const { return m_serverPort; }
    const QString& GetProfileName() const { return m_profileName; }
    bool IsCancelled() const { return m_cancelled; }
    // The logon skipped the password and account-state checks.
    bool IsTrusted() const { return m_trusted; }

    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    // "RegisteredMessage::Start", posted by the first showing of an
    // automatic logon: presses Logon when it is enabled.
    void OnStart(qint64 wParam, qint64 lParam);
    bool DoLogon();
    // The checks after the accounts were read; false after the failure's box.
    bool CheckAccount(CUserAccounts& accounts);
    bool CheckConnectionLimit(const QString& user, quint32 limit);
    // The launcher of the restart ticket holds "Become User, Full Privileges".
    bool LauncherMayBecome(const CUserAccounts& accounts);
    void SetStatusText(const QString& text, int pauseMs);
    void ShowLogonError(const QString& text, const QString& caption, bool information = false);
    void Pause(int milliseconds);
    void UpdateServerText();
    void UpdateLogonButton();
    void SetMarks(bool connected, bool secured, bool registered);
    void OnSelect();
    void ClearPassword();

    LogonServices m_services;
    LogonOptions m_options;
    QString m_password;
    QString m_statusText;
    QString m_userName;
    bool m_autoLogon = false;
    bool m_trusted = false;
    bool m_cancelled = false;
    bool m_remember = true;
    QString m_profileName;
    QString m_serverAddress;
    QString m_serverPort;
    bool m_showLastUser = true;
    bool m_loggingOn = false;

    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLabel* m_server = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_logon = nullptr;
};

} // namespace tw::access
