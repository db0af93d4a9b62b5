// The post-logon start-up: four steps, each posted by the one before, so
// that the message loop runs between them and the splash repaints.

#include "console/shell/ui/CMainFrame.h"

#include "console/access/SessionAccount.h"
#include "console/app/ConsoleServices.h"
#include "console/base/Clock.h"
#include "console/connections/SystemUserScope.h"
#include "console/core/EnglishDates.h"
#include "console/core/EventLogWriter.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/StringBufferPools.h"
#include "console/core/VersionInfo.h"
#include "console/guiservices/CFadeWnd.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/settings/CPrefs.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/CommandLine.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/SessionStatusReport.h"
#include "console/shell/SplashSteps.h"
#include "console/shell/ui/StartSession.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "platform/hostinfo/HostInfo.h"

#include <QCoreApplication>
#include <QMenuBar>

#include <malloc.h>

namespace tw::shell {

namespace {

constexpr int kCycleDisplaysCommand = 32876;
constexpr std::uint32_t kSplashFadeMs = 500;
constexpr std::uint32_t kOpaque = 255;

// The definition stores of the start-up in their order, with the splash
// text before each and the change-mark type consumed after it (0: none).
struct StoreRow {
    const char* text;
    std::uint32_t changeType;
};

// Gives the freed heap back, as trimming the working set does.
void trimWorkingSet()
{
    // The argument 0 asks glibc to keep no spare room at the top of the heap. The result is
    // ignored, as nothing depends on how much was given back.
    malloc_trim(0);
}

} // namespace

// Queues the number of the next step; OnRegStart receives it as its first parameter once the
// current step has returned to the event loop. Qt takes ownership of a posted event, so it must be
// made with new.
void CMainFrame::postStart(int step)
{
    QCoreApplication::postEvent(
        this, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), step, 0));
}

// The key selects a row of the splash table and is no running count: the steps use 0, 7, 11, 3 and
// so on. A key without a row leaves the picture unchanged, but events are still handled.
void CMainFrame::SetSplashStep(int key)
{
    if (const std::optional<SplashStep> step = FindSplashStep(key); step && m_splash != nullptr) {
        m_splash->SetProgress(step->position);
        m_splash->SetText(QString::fromLatin1(step->text));
    }
    // Lets the splash repaint in the middle of a long step. It also delivers other queued events
    // and input, so handlers may run between any two parts of a step and must cope with a frame
    // that is only partly set up.
    if (m_splash != nullptr)
        QCoreApplication::processEvents();
}

// Runs the start step whose number the message carries. The splash is made on the first message,
// before the step, so the steps find it in place. Another number does nothing further.
qint64 CMainFrame::OnRegStart(qint64 step, qint64)
{
    if (m_splash == nullptr)
        m_splash = m_splashFactory(this, kSplashStepCount);
    switch (step) {
    case 1:
        startStep1();
        break;
    case 2:
        startStep2();
        break;
    case 3:
        startStep3();
        break;
    case 4:
        startStep4();
        break;
    default:
        break;
    }
    return 0;
}

// Prepares what the later steps build on: the environment, the shortcuts and the command states.
// The next step is posted at the very end, when this one's work is done.
void CMainFrame::startStep1()
{
    raise();
    SetEnvironment();
    SetSplashStep(0);
    // The shortcuts are built from the menu bar, so the menus must be complete before this step.
    installShortcuts(m_services.commandTexts().BuildFromMenu(*menuBar()));
    menuBar()->update();
    // The viewer's control is a Qt widget that builds wherever the console
    // runs: only "-nohtml" keeps the browser from being used.
    m_htmlEnabled = !m_commandLine.IsSet(CCommandLine::kNoHtmlFlag);
    // Comes after m_htmlEnabled is set, so that the command states are worked out with its final
    // value.
    m_router.UpdateCommandUI();
    repaint();
    postStart(2);
}

// Sets the caption and logs who is logged on. The busy cursor ends with this routine, before step
// 3 is delivered.
void CMainFrame::startStep2()
{
    const ui::CBusyCursor busy;
    SetSplashStep(7);
    UpdateCaption();
    SetSplashStep(11);
    LogCurrentUsers(true);
    LogAccountInformation(m_services.sessionAccount());
    repaint();
    postStart(3);
}

// Opens the databases, loads the definitions and then starts what relies on them. No failure is
// tested for here, so the start-up goes on to step 4 whatever a single load or open comes to.
void CMainFrame::startStep3()
{
    StartupServices& startup = m_neighbours.startup;
    SetSplashStep(3);
    startup.OpenDatabase(StartupServices::ArchiveDatabase);
    SetSplashStep(4);
    startup.OpenDatabase(StartupServices::PlaybackDatabase);
    SetSplashStep(5);
    startup.OpenDatabase(StartupServices::SecurityDatabase);
    SetSplashStep(14);
    LoadDefinitions();
    startup.LoadStore(StartupServices::GsmAddressBook);
    // The address book above is loaded in any case; only the telephone interface depends on the
    // SMS preference. Its own lines are logged whether it is ready or not, with 0 or 3 as the last
    // argument.
    if (m_services.prefs().GetValue(settings::kEnableSms) != 0) {
        QStringList lines;
        const bool ready = startup.InitTapi(lines);
        LogLines(QStringLiteral("Initializing TAPI"), lines, 0, ready ? 0 : 3);
    }
    startup.LoadStore(StartupServices::TrendingDefinitions);
    SetSplashStep(15);
    // Runs straight after the definition loads, when their temporary memory has just been freed.
    trimWorkingSet();
    m_services.mappings().Load();
    m_services.mappings().Reload(false);
    SetSplashStep(16);
    // The event sources are added before writeLogonRecord makes its entry in the same log.
    tools::CEventLogWriter(m_eventLog)
        .AddEventSources(m_services.securityKeys().MachineRegistry(), m_services.programFolders().GetProgramFolder());
    writeLogonRecord();
    if (m_services.prefs().GetValue(settings::kStartupCycler) != 0) {
        SetSplashStep(9);
        // Goes through the router, so the start-up uses the same handler as the command itself.
        // The same holds for the alarm banner below.
        m_router.Execute(kCycleDisplaysCommand);
    }
    if (m_services.prefs().GetValue(settings::kStartupMarquee) != 0) {
        SetSplashStep(10);
        m_router.Execute(ID_ALARMS_BANNER);
    }
    SetSplashStep(17);
    m_neighbours.webPublisher.Restart();
    postStart(4);
}

// Builds the logon record with its colons in one column. Only the first lines begin with the
// product name, so the fixed labels are padded to follow its length.
QStringList CMainFrame::LogonRecordLines(const QString& product, const QString& user, const QString& server,
    const QString& systemUser, const QString& computer, const QString& address, const QString& machineId,
    const QString& systemVersion, const QString& timestamp)
{
    // The fixed labels are 20 characters long, and the product's labels are 17 plus the name. A
    // three-letter name therefore needs no dots, and a name of five gets two: 17 + 5 = 20 + 2. For
    // a shorter name the count stays at 0.
    const QString dots(std::max<qsizetype>(product.size() - 3, 0), QLatin1Char('.'));
    // Both places of a label are filled by a single arg call, so a user or computer name that
    // happens to contain "%1" or "%2" is not substituted again.
    return { product + QStringLiteral(" Login"), product + QStringLiteral(" Username .......: ") + user,
        product + QStringLiteral(" Auth Server ....: ") + server,
        QStringLiteral("Windows username ...%1: %2").arg(dots, systemUser),
        QStringLiteral("Windows hostname ...%1: %2").arg(dots, computer),
        QStringLiteral("Network address ....%1: %2").arg(dots, address),
        QStringLiteral("Ethernet address ...%1: %2").arg(dots, machineId),
        QStringLiteral("Windows version ....%1: %2").arg(dots, systemVersion),
        QStringLiteral("Windows timestamp ..") + dots + QStringLiteral(": ") + timestamp };
}

// Collects the facts of this logon from the session, the host and the clock. One text goes to both
// the event log and the security logins, so the two records are identical.
void CMainFrame::writeLogonRecord()
{
    const access::CSessionAccount& session = m_services.sessionAccount();
    const hostinfo::CHostInfo host;
    const QString text = LogonRecordLines(CVersionInfo().GetProductName(), session.GetUserName(),
        session.GetServerAddress() + QLatin1Char(':') + session.GetServerPort(),
        QString::fromStdString(host.GetUserName()), QString::fromStdString(host.GetComputerName()),
        QString::fromStdString(host.FirstAddress()),
        QString::fromStdString(m_services.securityKeys().Identity().GetId()),
        QString::fromStdString(host.OperatingSystem()), FormatLogTimestamp(m_services.clock().now()))
                             .join(QLatin1Char('\n'));
    tools::CEventLogWriter(m_eventLog).Report(tools::EventType::Information, 3, 7, text);
    m_neighbours.startup.AddSecurityLogin(text);
}

// Finishes the start: the unattended session, checks that may ask the user something, then the
// panes and menus, and last the threads and timers. The parts that wait for a person are skipped
// in an unattended run.
void CMainFrame::startStep4()
{
    const access::CSessionAccount& session = m_services.sessionAccount();
    if (m_commandLine.IsSet(CCommandLine::kServiceHostFlag))
        LogLines(
            QStringLiteral("Not available"), { QStringLiteral("Service-host mode is not part of this build.") }, 0, 1);
    // The session is only looked up and posted here. A later SetSplashStep handles events, so its
    // configuration may already be applied while this step is still running.
    if (!m_commandLine.GetSessionTitle().isEmpty())
        startSession();
    if (!m_commandLine.IsUnattended()) {
        SetSplashStep(20);
        CheckModuleImport();
    }
    SetSplashStep(21);
    LoadFonts();
    if (!m_commandLine.IsUnattended()) {
        SetSplashStep(22);
        CheckDefaultAccount();
    }
    SetSplashStep(23);
    CreateLocalAgentDefinitions();

    SetSplashStep(18);
    // A minimised frame is not marked as started; m_restorePending is set instead.
    if (isMinimized())
        m_restorePending = true;
    else
        m_started = true;
    ShowAlarmBar(false);
    m_wndFavouritesBar->BuildCategories();
    // The number of favourites decides which pane comes up first: Favourites if there is at least
    // one, otherwise Selection.
    const bool hasFavourites = m_wndFavouritesBar->RefreshTree() > 0;
    m_wndSelectionBar->RefreshTree();
    ShowPane(hasFavourites ? kFavouritesPane : kSelectionPane);
    // The stored layout can open and close panes, so it is loaded after the default pane is shown,
    // and the pane rules that follow have to come after it.
    if (!m_runtimeInstallation)
        LoadLayout(m_layoutFiles.layoutFile);
    if (!hasFavourites && session.HasPrivilege(Privilege::UseClassicMode) && !IsPaneOpen(kFavouritesPane))
        ShowPane(kSelectionPane);
    // The privileges are applied last, so that neither the default pane nor the stored layout can
    // leave a pane open that the user may not use.
    if (!session.HasPrivilege(Privilege::UseClassicMode))
        HidePane(kSelectionPane);
    if (!session.HasPrivilege(Privilege::UseFavorites))
        HidePane(kFavouritesPane);
    BuildFavouritesMenu();
    BuildOptionsMenus(nullptr, nullptr, false, {}, {});
    AdjustHelpMenu();

    SetSplashStep(25);
    // Threads and timers start only when the stores, panes and menus are in place, so their work
    // does not meet a half-built frame.
    m_neighbours.threads.Start();
    StartTimer(kExpireAlarmsTimer);
    StartTimer(kKeepAliveTimer);
    StartTimer(kOneSecondTimer);
    finishStartStep4();
}

// Ends the start-up: notices to the user, removal of the splash, the remaining timers, the session
// status and the welcome page.
void CMainFrame::finishStartStep4()
{
    MessageBoxPresenter& boxes = m_services.messageboxes();
    // Either form of the option brings up the warning, but only this flag adds the line about all
    // options.
    const bool become = m_commandLine.IsSet(CCommandLine::kBecomeFlag);
    if (become || m_commandLine.IsBecomeStandard()) {
        QString text = QStringLiteral("This display has been started using the \"Become User\" option.\n \nYou are "
                                      "logged in as \"%1\".\n")
                           .arg(m_services.sessionAccount().GetUserName());
        if (become)
            text += QStringLiteral(" \nAll options are enabled!");
        boxes.showWarning(QStringLiteral("Become User"), text);
    }
    if (!m_commandLine.IsUnattended())
        profileNotice();
    if (m_commandLine.IsSet(CCommandLine::kIconizedFlag))
        showMinimized();
    // Posted and not sent, so the lockout is handled from the event loop and not inside this call.
    if (m_commandLine.IsSet(CCommandLine::kLockedOutFlag))
        QCoreApplication::postEvent(
            this, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Lockout), 0, 0));

    // The fade needs the splash's window, so it must be created before the reset below.
    if (!m_commandLine.IsUnattended() && m_services.prefs().GetValue(settings::kSplashFade) != 0 && m_splash != nullptr
        && m_splash->Window() != nullptr)
        new ui::CFadeWnd(m_splash->Window(), kSplashFadeMs, kOpaque); // deletes itself
    // From here on m_splash is null; SetSplashStep and LoadDefinitions test for that and simply
    // leave the splash out.
    m_splash.reset();
    if (m_logWindowStart)
        m_logWindowStart();
    LogReady();
    repaint();
    ShowClockAtStart();
    RecoverStringBuffers();
    StartTimer(kHousekeepingTimer);
    StartTimer(kTrayIconTimer);
    QString error;
    SendSessionStatus(m_commandLine, m_services.sessionStatus(), m_services.authSvrClient(), error);
    if (m_commandLine.IsUnattended())
        applyUnattendedLogging();
    // No full-screen window exists this early in this build.
    if (m_services.prefs().GetWelcomeScreen() && m_htmlEnabled && !m_commandLine.IsSet(CCommandLine::kNoWelcomeFlag))
        OpenWelcomePage();
    m_wndMDIClient->update();
    trimWorkingSet();
}

// Turns the command line's four log switches into trace settings and log options. With only the
// switch for sending to a file, output tracing goes off, script tracing goes on, and the log
// options are false, false, true, false. A switch that is not given counts as off.
void CMainFrame::applyUnattendedLogging()
{
    const bool receiveToFile = m_commandLine.IsSet(CCommandLine::kLogRxToFileFlag);
    const bool receiveToWindow = m_commandLine.IsSet(CCommandLine::kLogRxToWindowFlag);
    const bool sendToFile = m_commandLine.IsSet(CCommandLine::kLogTxToFileFlag);
    const bool sendToWindow = m_commandLine.IsSet(CCommandLine::kLogTxToWindowFlag);
    // Replies coming in are the results; scripts going out are the scripts.
    m_services.prefsStorage().SetTraceOutput(receiveToFile || receiveToWindow);
    m_services.prefsStorage().SetTraceScripts(sendToFile || sendToWindow);
    // The folder text is used only if its switch was given; otherwise the log goes to the program
    // folder.
    const QString folder = m_commandLine.IsSet(CCommandLine::kLogFolderFlag)
        ? m_commandLine.GetText(CCommandLine::kLogFolderText)
        : m_services.programFolders().GetProgramFolder();
    m_services.diagnosticLog().SetDiagnosticLogOptions(
        receiveToFile, receiveToWindow, sendToFile, sendToWindow, folder);
}

// Compares the user's profile with the one stored at the last start, tells the user of a
// difference, and stores the present one.
void CMainFrame::profileNotice()
{
    settings::CSettingsStore& store = m_services.settingsStore();
    // The values are read and written centrally, so the store's mode is changed here and put back
    // at the end. An early return in between would leave the store in central mode.
    const bool wasLocal = store.IsLocalOnly();
    store.SetCentral(true);
    const int storedCount = store.GetInt(QStringLiteral("Reg Profile Max Field"), 0);
    const QString storedTitle = store.GetString(QStringLiteral("Reg Profile Title"), QString());
    const access::CAccessProfile& profile = m_services.sessionAccount().GetAccessProfile();
    // The privilege string's length serves as the number of fields.
    const int count = int(profile.GetPrivilegeString().size());
    const QString title = profile.GetTitle();
    // A new title takes precedence over a new count. With "Operator" and 40 stored, "Manager" with
    // 42 fields gives only the first message, and "Operator" with 42 only the second. An empty
    // stored title means there is nothing to compare with, so a first start stays silent.
    if (!storedTitle.isEmpty() && storedTitle != title) {
        m_services.messageboxes().showInformation(
            QStringLiteral("KOR User Profile"), QStringLiteral("Your user profile is now \"%1\".").arg(title));
    } else if (!storedTitle.isEmpty() && storedCount != count) {
        m_services.messageboxes().showInformation(QStringLiteral("KOR User Profile"),
            QStringLiteral("New fields have been added to your user profile \"%1\".").arg(title)
                + QStringLiteral("\n \nIf you have questions, please contact your system administrator."));
    }
    // Stored on every pass, whether or not a message was shown, so each change is announced once.
    store.SetInt(QStringLiteral("Reg Profile Max Field"), count);
    store.SetString(QStringLiteral("Reg Profile Title"), title);
    store.SetLocalOnly(wasLocal);
}

// The server is asked even when log is false; only the logging is left out.
void CMainFrame::LogCurrentUsers(bool log)
{
    QStringList addresses;
    QStringList computers;
    QStringList users;
    m_services.authSvrClient().GetUsers(addresses, computers, users);
    if (!log)
        return;
    QStringList lines;
    // The three lists run in parallel and the user names set the length. value() gives an empty
    // text if another list is shorter, where at() would go out of range.
    for (qsizetype i = 0; i < users.size(); ++i)
        lines << QStringLiteral("Username=%1, Computer=%2, Address=%3")
                     .arg(users.at(i), computers.value(i), addresses.value(i));
    if (lines.isEmpty())
        lines << QStringLiteral("None");
    LogLines(QStringLiteral("Current Users of %1").arg(CVersionInfo().GetProductName()), lines, 0, 0);
}

// Loads the favourites and then each kind of definition, and counts this logon at the server.
void CMainFrame::LoadDefinitions()
{
    connections::CAuthSvrClient& client = m_services.authSvrClient();
    StartupServices& startup = m_neighbours.startup;
    const std::uint32_t logons = client.RegGetInt(QStringLiteral("Logon count"), 0);
    startup.LoadStore(StartupServices::Favourites);
    const QString location = QStringLiteral("User: ") + m_services.sessionAccount().GetUserName();
    // Each kind of the table in its order, then its change mark: the mark is
    // consumed, its answer not needed.
    for (definitions::DefinitionStores::Entry& kind : m_services.definitionStores().Entries()) {
        if (m_splash != nullptr)
            m_splash->SetText(QString::fromLatin1(kind.row.splashText));
        // Each kind gets an error text of its own, and the result is dropped, so one kind that
        // fails does not keep the rest from loading.
        QString error;
        (void)kind.store->Load(nullptr, error);
        // A mark of 0 means the kind has none, so the server is not asked.
        if (kind.row.startMark != 0)
            (void)client.HasLibraryChanged(kind.row.startMark, location);
    }
    // Uses the count read at the top and is written only after the loads; a first logon goes from
    // 0 to 1.
    client.RegSetInt(QStringLiteral("Logon count"), logons + 1);
}

// Acts once for each new build. With 120 stored and build 125 running, 125 is stored, the import
// is marked as pending, 120 is kept as the earlier build, and the modules are loaded unless this
// is a runtime installation.
void CMainFrame::CheckModuleImport()
{
    if (!m_services.sessionAccount().HasPrivilege(Privilege::ImportDefinitions))
        return;
    const ui::CBusyCursor busy;
    int stored = 0;
    const int build = int(CVersionInfo().GetBuildNumber());
    {
        // The inner block ends this scope before the import runs, so only the reading and writing
        // of the build number take place under it.
        const connections::CSystemUserScope system(m_services.authSvrClient(), m_services.settingsStore());
        stored = m_services.settingsStore().GetInt(QStringLiteral("Import on start build"), 0);
        if (stored >= build)
            return;
        // The build is recorded before the import starts, so the next start of the same build
        // returns above.
        m_services.settingsStore().SetInt(QStringLiteral("Import on start build"), build);
    }
    m_moduleImportPending = true;
    // With no earlier build on record the import is left pending and nothing is run.
    if (stored == 0)
        return;
    // This is the earlier build, not the running one; OpenWelcomePage later hands it to the choice
    // of page.
    m_moduleImportBuild = stored;
    if (!m_runtimeInstallation)
        m_neighbours.startup.RunLoadModules(this);
}

// Looks up the session named on the command line among the titles and the mapped titles. The
// outcome is logged whether or not there is a hit, so a mistyped name leaves a trace.
void CMainFrame::startSession()
{
    const QString name = m_commandLine.GetSessionTitle();
    const StartSessionHit hit
        = FindStartSession(name, m_neighbours.sessions.GetTitles(), m_neighbours.sessions.GetMappedTitles());
    LogLines(QStringLiteral("Unattended Action"), StartSessionLines(hit, name), 0, 0);
    if (!hit.found)
        return;
    // The status gets the title that was found, which need not be the text typed on the command
    // line.
    m_services.sessionStatus().SetSession(hit.title);
    QCoreApplication::postEvent(
        this, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::ApplyConfig), 0, hit.Locator()));
}

} // namespace tw::shell
