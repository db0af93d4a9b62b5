#pragma once
// CUnattendedOperationDlg: the "Unattended Operation" dialog, with which an
// administrator fills in the logon values, the session and the start-up
// switches of an unattended console, writes "Autostart.txt" and installs,
// removes, starts, stops and reports on the autostart service
// (AutostartService). Closed with Cancel; nothing is saved on closing, the
// file and the service are written by Install alone. Questions and
// refusals are modal message boxes; every service step is a line of the
// status list (its level in the item's Qt::UserRole). UI thread only.

#include "console/shell/AutostartService.h"
#include "console/ui/CBaseDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::shell {

struct UnattendedOperationContext {
    AutostartSetup setup;
    // The current logon, the defaults of the logon fields.
    QString userName;
    QString password;
    QString serverAddress;
    QString serverPort;
    QStringList sessions; // the titles of the saved sessions
    bool becomeUser = false; // the console was started with "-b" or "-sb"
};

class CUnattendedOperationDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 740;
    enum ControlId : int {
        IDC_LOG_FOLDER_LABEL = 1027,
        IDC_ACCOUNT_NAME_LABEL = 1024,
        IDC_ACCOUNT_PASSWORD_LABEL = 1025,
        IDC_PASSWORD = 1041,
        IDC_SERVER_ADDRESS = 1042,
        IDC_SERVER_PORT = 1043,
        IDC_ACCOUNT_NAME = 1044,
        IDC_ACCOUNT_PASSWORD = 1045,
        IDC_STATUS_LIST = 1072,
        IDC_USER_NAME = 1093,
        IDC_STATUS_BUTTON = 1119,
        IDC_INFORMATION = 1134,
        IDC_LOCK_PROGRAM = 1290,
        IDC_INSTALL = 1323,
        IDC_DEINSTALL = 1324,
        IDC_MINIMIZE = 1584,
        IDC_SESSION = 1658,
        IDC_SYSTEM_ACCOUNT = 1821,
        IDC_USER_ACCOUNT = 1822,
        IDC_SCRIPTS_LOGGING = 1861,
        IDC_RECEIVED_LOGGING = 1862,
        IDC_LOG_FOLDER = 1863,
        IDC_START_TEST = 32801,
    };

    // `boxes` shows the dialog's questions and errors and must outlive it.
    CUnattendedOperationDlg(
        QWidget* parent, SettingsStore* localStore, MessageBoxPresenter& boxes, UnattendedOperationContext context);
    ~CUnattendedOperationDlg() override;

    int DoModal() { return exec(); }

protected:
    void OnInitDialog() override;

private:
    void OnInstall();
    void OnDeinstall();
    void OnStatus();
    void OnStartTest();
    void OnAccountChoice();
    void OnLoggingChange();

    // Runs the status report; returns the session of the installed file.
    QString reportStatus();
    // Trims the field; false (after the box) when it is then empty.
    bool checkFilled(QLineEdit* field, const char* name);
    bool ask(const QString& title, const QString& text, bool warning, bool yesIsDefault);
    void addLine(int level, const QString& text);
    void startList(const QString& heading);
    void setStartText(bool running);
    AutostartValues values() const;

    MessageBoxPresenter& m_boxes;
    UnattendedOperationContext m_context;
    AutostartService m_service;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_serverAddress = nullptr;
    QLineEdit* m_serverPort = nullptr;
    QCheckBox* m_lockProgram = nullptr;
    QCheckBox* m_minimize = nullptr;
    QComboBox* m_session = nullptr;
    QRadioButton* m_systemAccount = nullptr;
    QRadioButton* m_userAccount = nullptr;
    QLineEdit* m_accountName = nullptr;
    QLineEdit* m_accountPassword = nullptr;
    QComboBox* m_scriptsLogging = nullptr;
    QComboBox* m_receivedLogging = nullptr;
    QLineEdit* m_logFolder = nullptr;
    QLabel* m_information = nullptr;
    QTreeWidget* m_statusList = nullptr;
    QPushButton* m_startTest = nullptr;
};

} // namespace tw::shell
