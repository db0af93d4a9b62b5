/*
 * Carries the console from process start to exit. Run calls InitInstance, which works through the
 * start-up steps and can stop at several of them with an exit code; otherwise the event loop runs,
 * and ExitInstance cleans up on both paths. The steps share the services pointer, the parsed
 * command line and the flags that LogOn sets and CreateMainFrame passes to the frame, so their
 * order matters. Once the window exists, the remaining methods open dialogs over it or pass
 * requests on to it.
 */
#include "console/shell/ui/SecClientApp.h"

#include "console/access/ui/LogonDlg.h"
#include "console/alarms/ui/CAlarmCreate.h"
#include "console/alarms/ui/CAlarmFrame.h"
#include "console/alarms/ui/CFilterPropertySheet.h"
#include "console/app/ConsoleServices.h"
#include "console/connections/DomainKeyInstall.h"
#include "console/connections/ui/DialogReconnectHandler.h"
#include "console/connections/ui/SecurityKeysDlg.h"
#include "console/core/CrashReports.h"
#include "console/core/InstalledSetting.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/VersionInfo.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/scripts/PerlRun.h"
#include "console/shell/RestartTicket.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/UnattendedOptions.h"
#include "console/shell/ui/AbsentNeighbours.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/shell/ui/CMonitorSessionsDlg.h"
#include "console/shell/ui/ConsoleBackgroundThreads.h"
#include "console/shell/ui/LogWindowStart.h"
#include "console/shell/ui/StartupDatabases.h"
#include "console/shell/ui/StartupSms.h"
#include "console/shell/ui/UnattendedOperationDlg.h"
#include "console/ui/BusyState.h"
#include "console/ui/QtTrayShell.h"

#include "common/net/Md5Digest.h"
#include "common/security/MachineIdentity.h"
#include "common/security/SecurityKeyPaths.h"
#include "platform/registry/Registry.h"
#include "platform/service/SystemdServiceControl.h"

#include <QMainWindow>
#include <QSysInfo>

#include <csignal>

namespace tw::shell {
namespace {

constexpr int kUnattendedOperationCommand = 34077;
constexpr int kMonitorUnattendedSessionsCommand = 34330;

// Whether an option was given is kept apart from its text, so an empty user name on the command
// line can be told from none at all. The ticket launcher is not set here; LogOn adds it.
access::LogonOptions logonOptions(const CCommandLine& line)
{
    access::LogonOptions options;
    options.hasUserName = line.IsSet(CCommandLine::kUserNameFlag);
    options.userName = line.GetText(CCommandLine::kUserNameText);
    options.hasPassword = line.IsSet(CCommandLine::kPasswordFlag);
    options.password = line.GetText(CCommandLine::kPasswordText);
    options.hasServerAddress = line.IsSet(CCommandLine::kServerAddressFlag);
    options.serverAddress = line.GetText(CCommandLine::kServerAddressText);
    options.hasServerPort = line.IsSet(CCommandLine::kServerPortFlag);
    options.serverPort = line.GetText(CCommandLine::kServerPortText);
    options.become = line.IsSet(CCommandLine::kBecomeFlag);
    options.becomeStandard = line.IsSet(CCommandLine::kBecomeStandardFlag);
    options.unattended = line.IsUnattended();
    options.session = line.GetSessionTitle();
    return options;
}

// Used both for reading the unattended options file at start and for the Unattended Operation
// dialog, so the two get their key in the same way.
QString codecKey(const registry::Registry& machine)
{
    security::CMachineIdentity identity;
    return CUnattendedOptions::GetCodecKey(machine, identity);
}

} // namespace

CSecClientApp::CSecClientApp(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_argc(argc)
    , m_argv(argv)
    , m_pageSetup(PageSetupDefaults(QLocale()))
{
    // The console waits for the programs it starts (editors, commands, the
    // desktop's queries): SIGCHLD ignored by its starter, under which the
    // system would reap them itself, would have each reported as crashed.
    std::signal(SIGCHLD, SIG_DFL);
}

CSecClientApp::~CSecClientApp() = default;

// A start that ends early returns m_exitCode, a full run the event loop's result. ExitInstance
// runs in both cases, so it has to cope with a start that got only part of the way.
int CSecClientApp::Run(ConsoleServices& services)
{
    if (!InitInstance(services)) {
        ExitInstance();
        return m_exitCode;
    }
    const int exitCode = exec();
    ExitInstance();
    return exitCode;
}

// The services are told to forget the window, the reconnect handler and the editors before those
// objects are destroyed; otherwise they would be left with pointers to dead objects. After an
// early end some members are still empty, and resetting those does nothing.
void CSecClientApp::ExitInstance()
{
    removeEventFilter(&m_activity);
    if (m_services != nullptr) {
        m_services->authSvrClient().SetReconnectHandler(nullptr);
        m_services->prefsStorage().SetMainWindow(nullptr);
        m_services->scriptContext().SetMainWindow(nullptr, 0);
        // The log window goes with the main window: what is written after
        // it goes to the start-up log again instead of nowhere.
        m_services->diagnosticLog().SetLogWindowReady(false);
        m_services->diagnosticLog().SetLogEntryReceiver(nullptr);
        m_services->definitionEditors().remove(definitions::kFilterDefinitions);
        m_services->definitionEditors().remove(definitions::kAlarmDefinitions);
    }
    m_filterEditor.reset();
    m_alarmEditor.reset();
    // The handler was made over the main window, so it goes first. The window in turn goes before
    // the tray shell and the neighbours it was built with.
    m_reconnect.reset();
    m_mainWindow.reset();
    m_trayShell.reset();
    m_absentNeighbours.reset();
    m_services = nullptr;
}

// The constant false lets a step record its exit code and stop the start-up in one statement,
// "return End(...)".
bool CSecClientApp::End(int exitCode)
{
    m_exitCode = exitCode;
    return false;
}

bool CSecClientApp::IsCentralStorage() const
{
    return m_services != nullptr && m_services->applicationState().IsCentralStorage();
}

void CSecClientApp::PrepareSession()
{
    m_services->applicationState().SetCentralStorage(true);
    // A failure is logged by the load and does not stop the start-up.
    QString error;
    m_services->agentDefinitions().Load(nullptr, error);
}

bool CSecClientApp::InitInstance(ConsoleServices& services)
{
    // Set before anything can fail: the steps below reach the services through this member, and
    // ExitInstance uses it to undo what was registered.
    m_services = &services;
    // Without a home of the account's the console's files would go below "/".
    if (services.programFolders().GetAppDataFolder().isEmpty()
        || services.programFolders().GetDocumentsFolder().isEmpty()) {
        services.messageboxes().showError(QStringLiteral("No Home Folder"),
            QStringLiteral("The console cannot start: HOME is not set and this account has no home folder."));
        return End(kExitFailed);
    }
    if (!services.resellerConfig().Initialise())
        return End(kExitFailed);
    scripts::CPerlRun::RemoveLeftFiles(services.programFolders().GetProgramTempFolder());
    SetUpCrashReporting();
    ParseCommandLine();
    // LogOn is the other place that turns this on. Both come before CreateMainFrame, which passes
    // the flag's value to the frame.
    if (IsSimpleUI())
        SetRuntimeInstallation();
    // The editors have no parent because no window exists yet. The registry is given the object
    // itself, so ExitInstance removes the entry before it destroys the editor.
    m_filterEditor = std::make_unique<alarms::FilterSheetEditor>(nullptr, services.filterEditorContext(IsSimpleUI()));
    services.definitionEditors().add(definitions::kFilterDefinitions, *m_filterEditor);
    m_alarmEditor = std::make_unique<alarms::AlarmWizardEditor>(nullptr, services.alarmEditorContext(IsSimpleUI()));
    services.definitionEditors().add(definitions::kAlarmDefinitions, *m_alarmEditor);
    // Returns without End because the mode has already left its result in m_exitCode;
    // End(kExitEnded) here would hide a key that could not be stored.
    if (RunKeyOnlyModes())
        return false;
    // Comes after the key-only modes, so keys can be stored while another console is running.
    if (!CheckSingleInstance(m_commandLine.IsSet(CCommandLine::kMultiAllowedFlag), &services.messageboxes()))
        return End(kExitEnded);
    // No user is set during the logon; LogOn puts the name in once the dialog is accepted.
    services.applicationState().SetRegistryUser({});
    if (!LogOn())
        return false;
    if (!LoadLoggedOnUser())
        return End(kExitFailed);
    PrepareSession();
    services.prefsStorage().ResetAndImport();
    // Message and file tracing is switched on for one run at a time.
    services.prefs().ClearLoggingFlags();
    if (m_commandLine.IsSet(CCommandLine::kNoWelcomeFlag)) {
        services.prefs().SetWelcomeScreen(false);
        // Saved at once instead of being set for this run alone.
        services.prefsStorage().Save();
    }
    if (!CreateMainFrame())
        return End(kExitFailed);
    ShowMainFrame();
    // Installed on the application object, the filter sees the events of its windows. It starts
    // only now, so input in the logon dialog is not counted as activity.
    installEventFilter(&m_activity);
    return true;
}

void CSecClientApp::SetUpCrashReporting()
{
    const CVersionInfo version;
    // Each arg call fills the lowest-numbered markers still left: the first takes %1 and %2, the
    // second %3, the last %4 to %6. Reordering the calls would therefore move values to other
    // lines.
    const QString header = QStringLiteral("%1\nVersion %2 build %3\nQt %4\nSystem %5 %6\n")
                               .arg(version.GetProductName(), version.GetVersionText())
                               .arg(version.GetBuildNumber())
                               .arg(QString::fromLatin1(qVersion()), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    InstallCrashReports(m_services->programFolders().GetDataFolder().toStdString(), header.toStdString());
}

void CSecClientApp::ParseCommandLine()
{
    // Parsed before the passwords are concealed, because Qt builds arguments() from the same argv
    // that the next call is given.
    m_commandLine.Parse(CCommandLine::JoinArguments(arguments()));
    CCommandLine::ConcealPasswordArguments(m_argc, m_argv);
    // The file's options are merged into m_commandLine, so later steps such as the logon read them
    // like typed ones.
    if (m_commandLine.IsUnattended()) {
        const CUnattendedOptions options(
            m_commandLine.GetText(CCommandLine::kUnattendedFileText), codecKey(registry::Registry::localMachine()));
        m_commandLine.ApplyUnattendedOptions(options);
    }
}

// Tries the numbered keys, then the installation key, then the key manager, and stops at the first
// that applies: with both a numbered key and an installation key given, only the numbered one is
// handled. No one has logged on at this point.
bool CSecClientApp::RunKeyOnlyModes()
{
    ConsoleServices& services = *m_services;
    bool anyKey = false;
    for (int slot = 0; slot < 10; ++slot) {
        // The slot is added to the first flag and the first text, so slot 3 reads kKey0Flag + 3
        // and kKey0Text + 3. Both enumerations must keep their ten key entries consecutive and in
        // order.
        if (!m_commandLine.IsSet(CCommandLine::Flag(CCommandLine::kKey0Flag + slot)))
            continue;
        anyKey = true;
        const QString key = m_commandLine.GetText(CCommandLine::Text(CCommandLine::kKey0Text + slot));
        // A key that fails does not stop the remaining slots. Nothing in the loop sets the exit
        // code back, so one failure among ten keys still makes the process return kExitFailed.
        try {
            if (!services.securityKeys().SetKey(security::kConsoleKeys, unsigned(slot), key.toStdString()))
                m_exitCode = kExitFailed;
        } catch (const net::DigestUnavailable& unavailable) {
            // Without MD5 the key has no protection text to be stored under.
            m_exitCode = kExitFailed;
            if (!m_commandLine.IsSet(CCommandLine::kQuietFlag))
                services.messageboxes().showError(QStringLiteral("Security Key Not Stored"),
                    QStringLiteral("Key %1 was not stored: %2")
                        .arg(QString::number(slot), QString::fromStdString(unavailable.what())));
        }
    }
    if (anyKey)
        return true;
    if (m_commandLine.IsSet(CCommandLine::kInstallationKeyFlag)) {
        QString message;
        const bool used = connections::ApplyInstallationKey(services.authSvrClient(), services.securityKeys(),
            m_commandLine.GetText(CCommandLine::kInstallationKeyText), message);
        // The quiet flag holds back only the message; the exit code below reports the outcome
        // either way.
        if (!m_commandLine.IsSet(CCommandLine::kQuietFlag)) {
            if (used)
                services.messageboxes().showInformation(QStringLiteral("Installation Key Used"), message);
            else
                services.messageboxes().showError(QStringLiteral("Unable to use Installation Key"), message);
        }
        m_exitCode = used ? kExitEnded : kExitFailed;
        return true;
    }
    if (m_commandLine.IsSet(CCommandLine::kKeyManagerFlag)) {
        connections::CSecurityKeysDlg dialog(
            nullptr, services.authSvrClient(), services.securityKeys(), services.messageboxes());
        // The exit code keeps its initial kExitEnded, whatever is done in the dialog.
        dialog.exec();
        return true;
    }
    return false;
}

// Gathers the credentials, runs the dialog and, only once it is accepted, hands the results to the
// session and the other services. On false the exit code is already recorded, which is why
// InitInstance returns straight away.
bool CSecClientApp::LogOn()
{
    ConsoleServices& services = *m_services;
    const registry::Registry machine = registry::Registry::localMachine();
    bool ok = false;
    // An unreadable or non-positive setting falls back to the default: "2500" gives 2500 ms, while
    // "abc" and "0" both give 10000 ms. It is set before the dialog, so it applies to the logon's
    // own connection.
    const int timeout
        = InstalledText(machine, kConnectTimeoutName, QString::number(kDefaultConnectTimeoutMs)).toInt(&ok);
    services.authSvrClient().SetConnectTimeout(
        std::chrono::milliseconds(ok && timeout > 0 ? timeout : kDefaultConnectTimeoutMs));

    access::LogonOptions options = logonOptions(m_commandLine);
    // Credentials handed over by a restart replace a user name and password from the command line;
    // the server address and port still come from there.
    if (const std::optional<RestartCredentials> restart = TakeRestartCredentials()) {
        options.hasUserName = options.hasPassword = true;
        options.userName = restart->userName;
        options.password = restart->password;
    }
    // The ticket is asked for only in a become start. Without one the launcher keeps its default,
    // and the logon decides what to make of it.
    if (options.become || options.becomeStandard) {
        if (const std::optional<QString> launcher = RestartTicket::Take())
            options.ticketLauncher = *launcher;
    }
    access::LogonServices logon { services.authSvrClient(), services.definitionServices(), services.sessionAccount(),
        services.settingsStore(), services.messageboxes(), services.eventLog(), machine, services.clock(),
        services.programFolders().GetProgramFolder(), services.resellerConfig().ShowBadge(), {} };
    access::CLogonDlg dialog(nullptr, std::move(logon), options);
    // Cancelling the logon is an ordinary end with exit code 0, not a failure.
    if (dialog.DoModal() != QDialog::Accepted)
        return End(kExitEnded);

    // Lowercased so that "Anna" and "anna" share one registry user; the session below gets the
    // name as the dialog returns it.
    services.applicationState().SetRegistryUser(dialog.GetUserName().toLower());
    SetLogonDetails(dialog.GetServerAddress(), dialog.GetServerPort(), dialog.GetUserName(), dialog.GetPassword());
    access::CSessionAccount& session = services.sessionAccount();
    // LoadLoggedOnUser loads the account from this session object, so the session is filled before
    // LogOn returns.
    session.SetPassword(dialog.GetPassword());
    session.SetUserName(dialog.GetUserName());
    services.sessionStatus().SetUserName(dialog.GetUserName());
    session.SetServerAddress(dialog.GetServerAddress());
    session.SetServerPort(dialog.GetServerPort());
    // Stays false for a standard become start, even a trusted one. LoadLoggedOnUser acts on it,
    // and the frame is told as well.
    m_becomeFull = options.become && dialog.IsTrusted();
    // The system-wide marker turns the reduced interface on, unless the
    // server says it is missing.
    QStringList marker;
    QString error;
    std::uint32_t errorCode = 0;
    // Only the outcome of the read counts; the lines in the marker are not looked at. A read that
    // fails for another reason, such as a lost connection, also turns the interface on. "Not
    // found" merely leaves the flag as it was, so "-sui" keeps its effect.
    if (services.authSvrClient().ReadFile(true, QStringLiteral("Runtime Installation.txt"), marker, error, errorCode)
        || errorCode != connections::CAuthSvrClient::kFileNotFound)
        SetRuntimeInstallation();
    return true;
}

bool CSecClientApp::LoadLoggedOnUser()
{
    ConsoleServices& services = *m_services;
    services.programFolders().Init();
    access::CSessionAccount& session = services.sessionAccount();
    // Account, profile and tokens load in this order, and the first failure skips the rest.
    if (!session.LoadAccount(true) || !session.LoadSessionProfile() || !session.LoadSessionTokens())
        return false;
    // Granted after the loads, so that it applies on top of what they brought in.
    if (m_becomeFull)
        session.GrantAllPrivileges();
    return true;
}

// Builds the frame's helpers first, each from those before it, and keeps them as members because
// the frame works with them after this method returns. The frame itself moves into m_mainWindow
// only at the end, so a failed Create destroys it and GetMainWindow stays null.
bool CSecClientApp::CreateMainFrame()
{
    ConsoleServices& services = *m_services;
    m_absentNeighbours = std::make_unique<AbsentNeighbours>();
    m_backgroundThreads = std::make_unique<ConsoleBackgroundThreads>(
        services.alarmsThread(), services.perlThread(), services.trendingThread());
    const MainFrameNeighbours absent = m_absentNeighbours->Neighbours(services.alarmProcessor(), *m_backgroundThreads);
    // The start-up neighbour is a chain: StartupSms is given the absent one, StartupDatabases is
    // given StartupSms, and the frame receives only StartupDatabases.
    m_startupSms = std::make_unique<StartupSms>(services.sms(), absent.startup);
    m_startupDatabases = std::make_unique<StartupDatabases>(
        services.odbcArchive(), services.odbcPlayback(), services.odbcSecurity(), *m_startupSms);
    m_trayShell = std::make_unique<ui::QtTrayShell>();
    auto frame = std::make_unique<CMainFrame>(MainFrameContext { services,
        { absent.alarms, absent.threads, absent.webPublisher, absent.windows, absent.services, *m_startupDatabases,
            absent.favourites, absent.sessions },
        m_commandLine, *this, *m_trayShell, m_runtimeInstallation });
    if (!frame->Create())
        return false;
    if (m_displayTemplates)
        frame->SetDisplayTemplate(m_displayTemplates(*frame));
    // A plain pointer for the registrations below. It stays valid when the unique_ptr is moved
    // into m_mainWindow, whereas `frame` itself is empty from then on.
    CMainFrame* window = frame.get();
    services.archiveNotice().SetReceiver(services.receivers().add(window));
    frame->Commands().OnCommand(kUnattendedOperationCommand, window, [this, window] { OnUnattendedOperation(window); });
    frame->Commands().OnCommand(
        kMonitorUnattendedSessionsCommand, window, [this, window] { OnMonitorUnattendedSessions(window); });
    // StartLogWindow finds the frame through m_mainWindow, so a call before the assignment below
    // would do nothing.
    frame->SetLogWindowStart([this] { StartLogWindow(); });
    frame->SetBecomeFull(m_becomeFull);
    m_mainWindow = std::move(frame);
    return true;
}

void CSecClientApp::ShowMainFrame()
{
    ConsoleServices& services = *m_services;
    // The cast holds because CreateMainFrame is the only place that fills m_mainWindow, and it
    // stores a CMainFrame. The methods further down rely on the same.
    auto* window = static_cast<CMainFrame*>(m_mainWindow.get());
    services.prefsStorage().SetMainWindow(window);
    // Local Perl runs light the status bar's "Script" pane through the frame.
    services.scriptContext().SetMainWindow(&services.receivers(), services.receivers().add(window));
    m_reconnect = connections::MakeAuthSvrReconnectHandler(window, m_commandLine.IsUnattended());
    services.authSvrClient().SetReconnectHandler(m_reconnect.get());
    // ExitInstance does not withdraw this callback, so it holds a QPointer, which turns null when
    // the window is destroyed.
    ListenForRaise([window = QPointer<QMainWindow>(window)] {
        if (!window)
            return;
        // Clears the minimized bit alone, so a window that was maximized before comes back
        // maximized.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });
    bool zoomed = false;
    // The placement is set before the window is shown, so it first appears where it belongs.
    window->RestorePlacement(zoomed);
    window->show();
    window->SaveDefaultLayout();
    // Posted, not sent: the frame gets it when the event loop runs, after InitInstance has
    // finished. Qt owns the event from here and deletes it.
    postEvent(window, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), 1, 0));
}

void CSecClientApp::OnUnattendedOperation(QWidget* parent)
{
    ConsoleServices& services = *m_services;
    const registry::Registry machine = registry::Registry::localMachine();
    service::SystemdServiceControl serviceControl;
    const access::CSessionAccount& session = services.sessionAccount();
    // The service control and the registry are locals of this method; the dialog is declared after
    // them and so is destroyed before them. The last value says that a become start was asked for
    // on the command line, which is not the same as m_becomeFull, set only when the logon honoured
    // it.
    UnattendedOperationContext context { { serviceControl, machine, services.programFolders().GetDataFolder(),
                                             services.programFolders().GetProgramPath(), codecKey(machine) },
        session.GetUserName(), session.GetPassword(), session.GetServerAddress(), session.GetServerPort(), {},
        m_commandLine.IsSet(CCommandLine::kBecomeFlag) || m_commandLine.IsBecomeStandard() };
    CUnattendedOperationDlg dialog(parent, &services.settingsStore(), services.messageboxes(), std::move(context));
    dialog.DoModal();
}

void CSecClientApp::StartLogWindow()
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments, instead of the free function.
    if (auto* frame = static_cast<CMainFrame*>(m_mainWindow.get()))
        shell::StartLogWindow(*frame, m_services->diagnosticLog());
}

void CSecClientApp::ShowAlarmReport()
{
    auto* frame = static_cast<CMainFrame*>(m_mainWindow.get());
    if (frame == nullptr)
        return;
    const alarms::CAlarmFrame* report = frame->AlarmReport();
    // A report that exists but is hidden is opened again like a missing one; one already on screen
    // is left alone.
    if (report == nullptr || !report->isVisible())
        frame->OpenAlarmReport();
}

void CSecClientApp::CloseAlarmReport()
{
    if (auto* frame = static_cast<CMainFrame*>(m_mainWindow.get()))
        frame->CloseAlarmReport();
}

bool CSecClientApp::OpenChartFile(const QString& path, const QString& title, bool zoom, quint32 averageSeconds)
{
    auto* frame = static_cast<CMainFrame*>(m_mainWindow.get());
    // The null test comes first, so without a frame the result is false and nothing is called.
    return frame != nullptr && frame->OpenChartFile(path, title, zoom, averageSeconds);
}

void CSecClientApp::OnMonitorUnattendedSessions(QWidget* parent)
{
    // Lives until the method returns, so it covers the making of the dialog as well as its run.
    const ui::CBusyCursor busy;
    CMonitorSessionsDlg dialog(parent, m_services->authSvrClient(), m_services->clock());
    dialog.DoModal();
}

} // namespace tw::shell
