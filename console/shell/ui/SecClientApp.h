#pragma once
// CSecClientApp: the console's one application object. It is the program's
// QApplication and its single-instance part (CSingleInstanceApp), and
// InitInstance drives the whole start-up in this order: the branding file,
// crash reports (InstallCrashReports), the command line with the unattended options file, the modes that only
// store keys and end ("-k0=" to "-k9=", "-u=", "-k"), the single-instance
// check, the logon dialog, the logged-on user's account, profile and
// tokens, the session's central storage and preferences, and finally the
// main window (CreateMainFrame), over which the authorization server's
// reconnect dialog then runs.
//
// Once the command line is read, the filter definition sheet is the
// filters' editor in the services' editor registry, until ExitInstance.
//
// The runtime installation's reduced interface is on with "-sui", or when
// the server's system-wide area holds "Runtime Installation.txt" (any
// answer but "missing" counts).
//
// Trusted starts: "-b" and "-sb" count only with a restart ticket the
// running console issued (RestartTicket); "-b" then grants every privilege
// only when the logon honoured it. A same-user restart hands the user name
// and password in through an inherited pipe (TakeRestartCredentials).
//
// The object also stamps the user's last activity (an event filter on the
// application) and holds the central-storage, runtime-installation and
// comms-UI flags. Installed settings read here: kConnectTimeoutName, the
// authorization server's connect time-out in milliseconds. UI thread only.

#include "console/shell/CommandLine.h"
#include "console/shell/PageSetupDefaults.h"
#include "console/shell/SingleInstanceApp.h"
#include "console/shell/ui/ActivityStamp.h"
#include "console/shell/ui/DisplayTemplate.h"

#include <QApplication>
#include <QPointer>

#include <memory>

class QMainWindow;

namespace tw {
class ConsoleServices;
}
namespace tw::connections {
class AuthSvrReconnectHandler;
}
namespace tw::definitions {
class DefinitionEditor;
}
namespace tw::ui {
class TrayShell;
}

namespace tw::shell {

class AbsentNeighbours;
class ConsoleBackgroundThreads;
class StartupDatabases;
class StartupSms;

class CSecClientApp : public QApplication, public CSingleInstanceApp {
public:
    static constexpr const char* kConnectTimeoutName = "Authorization Server Connect Timeout";
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    // Exit codes of a start that ends in InitInstance.
    static constexpr int kExitEnded = 0; // nothing more to do: keys stored, logon cancelled, ...
    static constexpr int kExitFailed = 1; // the start-up failed

    // `argc` and `argv` must live as long as the object.
    CSecClientApp(int& argc, char** argv);
    ~CSecClientApp() override;

    // The whole run: InitInstance, then the event loop while the main
    // window runs, then ExitInstance. Returns the process's exit code.
    int Run(ConsoleServices& services);
    // What makes the main frame's display template once the frame is
    // built; without one the frame opens no display window.
    void SetDisplayTemplateFactory(DisplayTemplateFactory factory) { m_displayTemplates = std::move(factory); }
    // The start-up. True: the main window runs; false: the process ends
    // with ExitCode(). `services` must outlive ExitInstance.
    bool InitInstance(ConsoleServices& services);
    // Closes the main window and lets go of the services.
    void ExitInstance();
    int ExitCode() const { return m_exitCode; }

    const CCommandLine& GetCommandLine() const { return m_commandLine; }
    bool IsCentralStorage() const;
    // Turns central storage on once the user's data is loaded (the main
    // frame's close turns it off again) and loads the agent definitions.
    void PrepareSession();
    bool IsRuntimeInstallation() const { return m_runtimeInstallation; }
    // The simple interface: "-sui" on the command line.
    bool IsSimpleUI() const { return m_commandLine.IsSet(CCommandLine::kSimpleUiFlag); }
    void SetRuntimeInstallation() { m_runtimeInstallation = true; }
    bool IsCommsUiSuppressed() const { return m_commsUiSuppressed; }
    void SuppressCommsUi() { m_commsUiSuppressed = true; }
    // "-b" was honoured: the session holds every privilege.
    bool IsBecomeFull() const { return m_becomeFull; }
    bool WasActiveWithin(std::chrono::milliseconds milliseconds) const
    {
        return m_activity.WasActiveWithin(milliseconds);
    }
    const PageSetupMargins& GetPageSetup() const { return m_pageSetup; }
    QMainWindow* GetMainWindow() const { return m_mainWindow.get(); }

    // Command 34077, "&Unattended Operation": the dialog over `parent`.
    void OnUnattendedOperation(QWidget* parent);
    // Command 34330, "Monitor Unattended Sessions": the monitor over `parent`.
    void OnMonitorUnattendedSessions(QWidget* parent);
    // A chart window on a chart file, through the main frame
    // (CMainFrame::OpenChartFile); false without a main frame.
    bool OpenChartFile(const QString& path, const QString& title, bool zoom, quint32 averageSeconds);
    // The alarm report window: shown (made when needed) and redrawn unless
    // it is open and visible; ShowAlarmBrowser is the same. Nothing without
    // a main frame.
    void ShowAlarmReport();
    void ShowAlarmBrowser() { ShowAlarmReport(); }
    // Puts the alarm report window away when there is one.
    void CloseAlarmReport();
    // Run by the main frame at the end of its start-up: the log window
    // exists from then on, hidden, and receives the diagnostic log's
    // entries, those written since the start first (LogWindowStart.h).
    void StartLogWindow();

private:
    bool End(int exitCode);
    // Steps of InitInstance.
    // Reports of a crash: private text files in the data folder.
    void SetUpCrashReporting();
    void ParseCommandLine();
    // True when a key-only mode ran (the start-up then ends).
    bool RunKeyOnlyModes();
    bool LogOn();
    bool LoadLoggedOnUser();
    // The main frame; false when it cannot be built.
    bool CreateMainFrame();
    void ShowMainFrame();

    int& m_argc;
    char** m_argv;
    ConsoleServices* m_services = nullptr;
    int m_exitCode = kExitEnded;
    CCommandLine m_commandLine;
    bool m_runtimeInstallation = false;
    bool m_commsUiSuppressed = false;
    bool m_becomeFull = false;
    PageSetupMargins m_pageSetup;
    ActivityStamp m_activity;
    DisplayTemplateFactory m_displayTemplates;
    std::unique_ptr<AbsentNeighbours> m_absentNeighbours;
    std::unique_ptr<ConsoleBackgroundThreads> m_backgroundThreads;
    std::unique_ptr<definitions::DefinitionEditor> m_filterEditor;
    std::unique_ptr<definitions::DefinitionEditor> m_alarmEditor;
    std::unique_ptr<StartupSms> m_startupSms;
    std::unique_ptr<StartupDatabases> m_startupDatabases;
    std::unique_ptr<ui::TrayShell> m_trayShell;
    std::unique_ptr<QMainWindow> m_mainWindow;
    std::unique_ptr<connections::AuthSvrReconnectHandler> m_reconnect;
};

} // namespace tw::shell
