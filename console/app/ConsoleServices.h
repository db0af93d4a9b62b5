#pragma once
// ConsoleServices: the console program's composition root. It builds each
// service of the console once, in the order of the members below (a service
// is built after those it uses and destroyed before them), and hands them
// down: a component takes in its constructor the services it uses, a dialog
// only what it edits.
//
// The console program builds one in main() and registers its root()
// (ServiceRoot.h) for the run, so that the functions the design keeps
// global reach these services: GetProgramFolders, the logging calls, the
// warning boxes of CTextFile and the forwards at the end of this header.
// Tests build their own, as often as they like, with or without registering.
//
// Settings-dependent services follow the typed program settings owned here
// (CPrefs, and its change signal) instead of receiving copies. UI thread
// only; build it after the application object and destroy it before.

#include "console/access/SessionAccount.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agents/AgentDefinitions.h"
#include "console/agents/ProxyServers.h"
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/AlarmProcessor.h"
#include "console/alarms/AlarmQueue.h"
#include "console/alarms/AlarmThreadActions.h"
#include "console/alarms/CBackgroundProcessingThread.h"
#include "console/alarms/FilterDefinitionList.h"
#include "console/alarms/sms/SmsService.h"
#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/alarms/ui/FilterEditorContext.h"
#include "console/app/HelpPageWindow.h"
#include "console/app/MappingsLinkLibraries.h"
#include "console/app/ScriptPrefsCopy.h"
#include "console/app/ScriptSessionCopy.h"
#include "console/archive/ArchiveNotice.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/CODBCPlayback.h"
#include "console/archive/CODBCSecurity.h"
#include "console/archive/DefinitionFileArchive.h"
#include "console/connections/AuthSvrClient.h"
#include "console/connections/ConsoleCommsHost.h"
#include "console/core/DiagnosticLog.h"
#include "console/core/EventLogFileSink.h"
#include "console/core/GuideHelpService.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/SyslogEventSink.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/AuthSvrDefinitionLocks.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/DefinitionStores.h"
#include "console/definitions/DefinitionsManager.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/classes/CCustomClassRegistry.h"
#include "console/definitions/classes/CCustomClassRequest.h"
#include "console/definitions/ui/DefinitionEditorRegistry.h"
#include "console/definitions/ui/EventLoopPause.h"
#include "console/definitions/ui/IncludeFileDlg.h"
#include "console/definitions/ui/IntegrationClassSheet.h"
#include "console/display/DisplayIconNames.h"
#include "console/display/DisplayService.h"
#include "console/frame/CCommandTexts.h"
#include "console/html/OpenCommandTable.h"
#include "console/html/ui/ExportServices.h"
#include "console/links/KorLinkDialogs.h"
#include "console/mappings/DefinitionKinds.h"
#include "console/mappings/Mappings.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/scripts/IncludeResolver.h"
#include "console/scripts/ScriptContext.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CResellerConfig.h"
#include "console/settings/CSettingsStore.h"
#include "console/settings/PrefsStorage.h"
#include "console/shell/SessionStatus.h"
#include "console/tools/DosCommandList.h"
#include "console/tools/PingSettings.h"
#include "console/tools/RemoteDesktopList.h"
#include "console/tools/SystemIcmpEcho.h"
#include "console/tools/TelnetDefList.h"
#include "console/ui/grid/core/GridSerials.h"

#include "common/security/SecurityKeyStore.h"
#include "platform/desktop/ProcessOpener.h"
#include "platform/mail/XdgEmailClient.h"
#include "platform/sound/AplaySoundPlayer.h"

namespace tw {

class Clock;
class MessageBoxPresenter;

class ConsoleServices {
public:
    // `clock` and `messageBoxes` must outlive the services: the program hands
    // in the system clock and its warning boxes, tests their own.
    ConsoleServices(const Clock& clock, MessageBoxPresenter& messageBoxes);
    ~ConsoleServices();
    ConsoleServices(const ConsoleServices&) = delete;
    ConsoleServices& operator=(const ConsoleServices&) = delete;

    // What the program registers (ServiceRootRegistration) for its run.
    ServiceRoot root();

    const Clock& clock() const { return m_clock; }
    MessageBoxPresenter& messageboxes() { return m_messageBoxes; }
    CProgramFolders& programFolders() { return m_programFolders; }
    // The branding of the program folder's "Configuration.cfg"; the program
    // reads it first of all (CResellerConfig::Initialise) and stops when it
    // cannot. Until then the maker's defaults stand.
    settings::CResellerConfig& resellerConfig() { return m_resellerConfig; }
    // Its start-up log lies in the data folder of the program folders.
    CDiagnosticLog& diagnosticLog() { return m_diagnosticLog; }
    shell::ReceiverRegistry& receivers() { return m_receivers; }
    // The serial numbers of the console's grids (the first grid takes 2).
    grid::GridSerials& gridSerials() { return m_gridSerials; }
    // The display windows' shared counters.
    display::DisplayService& displays() { return m_displays; }
    // The "Application" event log, under the program's product name: the
    // account audit and the logon entries go here. Syslog, and where its
    // socket is missing the console's own event-log file,
    // "<data folder>/eventlog/application.evt".
    tools::EventLogSink& eventLog() { return m_eventLog; }
    // The program settings, built-in values until prefsStorage() loads them;
    // the client, the comms host and the definition services follow them.
    settings::CPrefs& prefs() { return m_prefs; }
    connections::CConsoleCommsHost& commsHost() { return m_commsHost; }
    const security::CSecurityKeyStore& securityKeys() const { return m_securityKeys; }
    connections::CAuthSvrClient& authSvrClient() { return m_authSvrClient; }
    // The central-storage flag and the registry key of the local settings;
    // the application object (CSecClientApp) sets them at logon.
    settings::ApplicationState& applicationState() { return m_applicationState; }
    // The global settings-store handle.
    settings::CSettingsStore& settingsStore() { return m_settingsStore; }
    definitions::DefinitionFileTransport& definitionTransport() { return m_definitionTransport; }
    // Filled by the user interface with the dialogs of the kinds.
    definitions::DefinitionEditorRegistry& definitionEditors() { return m_definitionEditors; }
    definitions::CDefinitionServices& definitionServices() { return m_definitionServices; }
    // The user's stores of every kind of the kind table (DefinitionKinds.h),
    // empty until the definitions are loaded; the start-up loads them in a
    // loop over it. The accessors below name the kinds that have stores.
    definitions::DefinitionStores& definitionStores() { return m_stores; }
    // The user's own include files, empty until the definitions are loaded.
    definitions::CIncludeFiles& includeFiles()
    {
        return m_stores.Get<definitions::CIncludeFiles>(definitions::kFileDefinitions);
    }
    // The user's own integration classes, empty until the definitions are loaded.
    definitions::CIntegrationClasses& integrationClasses()
    {
        return m_stores.Get<definitions::CIntegrationClasses>(definitions::kIntegrationClasses);
    }
    // The user's custom displays, not loaded until the definitions are.
    customdisplay::CCusDspList& customDisplays()
    {
        return m_stores.Get<customdisplay::CCusDspList>(definitions::kCustomDisplayDefinitions);
    }
    // The user's display filters and alarm definitions, empty until the
    // definitions are loaded.
    alarms::CFilterDefinitionList& filterDefinitions()
    {
        return m_stores.Get<alarms::CFilterDefinitionList>(definitions::kFilterDefinitions);
    }
    alarms::CAlarmDefinitionList& alarmDefinitions()
    {
        return m_stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions);
    }
    // The include files of the user's lists and of every mapping, as scripts
    // resolve their include lines (SetSource on a copy picks where first).
    const scripts::CIncludeResolver& includeResolver() const { return m_includeResolver; }
    // What the filter editors work with: the boxes, the session's
    // privileges, the user's custom displays and mappings, the access list
    // dialog and the settings store; `simpleUi` is the console's "-sui".
    alarms::FilterEditorContext filterEditorContext(bool simpleUi);
    // What the alarm definition wizard works with: the filter editors'
    // context, the GSM address book dialog's, the grid's and the desktop's
    // services, the clock and the sound player.
    alarms::AlarmEditorContext alarmEditorContext(bool simpleUi);
    // The logged-on user's account, profile and tokens, empty until logon.
    access::CSessionAccount& sessionAccount() { return m_sessionAccount; }
    // The record of the console's own databases, their tables and columns.
    archive::CODBCLookup& odbcLookup() { return m_odbcLookup; }
    // The console's own databases, closed until the start-up after logon
    // opens them; their data source names follow the settings. Their
    // stored rows light the archive indicator of the main window, whose
    // receiver id the frame hands to archiveNotice().
    archive::ArchiveNotice& archiveNotice() { return m_archiveNotice; }
    archive::CODBCArchive& odbcArchive() { return m_odbcArchive; }
    // What every definitions manager works with: the server's locks, the
    // session's privileges and name, the boxes, the waits, the archive and
    // the main selection pane's refresh (null while no main frame set one).
    definitions::DefinitionsManager::Context definitionsManagerContext();
    // The main frame's, for its life; null when it goes.
    void SetSelectionTreeRefresh(definitions::SelectionTreeRefresh* refresh) { m_selectionRefresh = refresh; }
    archive::CODBCPlayback& odbcPlayback() { return m_odbcPlayback; }
    archive::CODBCSecurity& odbcSecurity() { return m_odbcSecurity; }
    // The session's library mappings, empty until the start-up after logon
    // loads them.
    definitions::CMappings& mappings() { return m_mappings; }
    // The installation's proxy servers and the user's agent definitions,
    // empty until the application object loads them after logon.
    connections::CProxyServers& proxyServers() { return m_proxyServers; }
    connections::CAgentDefinitions& agentDefinitions() { return m_agentDefinitions; }
    // Loads and saves the program settings in the global handle's store and
    // the account's "Settings.txt".
    settings::PrefsStorage& prefsStorage() { return m_prefsStorage; }
    // The user's telnet clients, remote desktops and DOS commands, empty
    // until the definitions are loaded.
    tools::CTelnetDefList& telnetClients() { return m_stores.Get<tools::CTelnetDefList>(definitions::kTelnetClients); }
    tools::CRemoteDesktopList& remoteDesktops()
    {
        return m_stores.Get<tools::CRemoteDesktopList>(definitions::kRemoteDesktops);
    }
    tools::CDosCommandList& dosCommands() { return m_stores.Get<tools::CDosCommandList>(definitions::kDosCommands); }
    // The ping options (defaults at every start) and what ping runs use.
    tools::CPingSettings& pingSettings() { return m_pingSettings; }
    const tools::IcmpEchoOpener& icmpEcho() const { return m_icmpEcho; }
    const tools::HostResolver& hostResolver() const { return m_hostResolver; }
    // What every agent connection shares: the connection storage, the
    // dispatch and ping locks, the counters, the compatibility notice.
    connections::ConnectionsContext& connectionsContext() { return m_connections; }
    // The guides beside the program, opened by the help files (CHelpFile).
    HelpService& help() { return m_help; }
    // The console's session status record: this computer and its user, the
    // logged-on user (also GetSessionStatus).
    shell::CSessionStatus& sessionStatus() { return m_sessionStatus; }
    // The keyboard shortcuts and command texts of the main menu.
    shell::CCommandTexts& commandTexts() { return m_commandTexts; }
    // Starts the desktop's programs: browsers, editors, the mail program.
    desktop::DesktopOpener& desktopOpener() { return m_desktopOpener; }
    // The desktop's mail program.
    mail::MailClient& mailClient() { return m_mailClient; }
    // What the console's export dialogs work with: the settings store, the
    // folders, the "Display As" applications shared by every export, the
    // mail program, no display icons yet, the standard file dialogs.
    html::ExportServices exportServices();
    // What the console links of the HTML viewer reach: the mappings' custom
    // displays, and the managers, which are not part of this build (their
    // links end as cancelled).
    html::KorLinkLibraries& linkLibraries() { return m_linkLibraries; }
    html::KorLinkDialogs& linkDialogs() { return m_linkDialogs; }
    // Text messages: the GSM address book (loaded by the start-up), the
    // pass-through devices and the sender of alarms and the test dialog,
    // which follows the "Enable SMS" setting.
    alarms::SmsService& sms() { return m_sms; }
    // What script preparation (CPrepareScriptFiles) and local Perl runs
    // (CPerlRun) read of the console, with their run counter and message index.
    scripts::CScriptContext& scriptContext() { return m_scriptContext; }
    // The background processing threads: alarm actions, local Perl runs and
    // scheduled reports, trending samples. The main frame starts and ends them.
    alarms::CBackgroundProcessingThread& alarmsThread() { return m_alarmsThread; }
    alarms::CBackgroundProcessingThread& perlThread() { return m_perlThread; }
    alarms::CBackgroundProcessingThread& trendingThread() { return m_trendingThread; }
    // Plays the alarms' sound files.
    sound::SoundPlayer& soundPlayer() { return m_soundPlayer; }
    // The alarm engine: raises, the outstanding alarms, their completion;
    // the main frame hands it its windows. Raised alarms go to the alarms
    // thread, whose alarm items run the alarm actions.
    alarms::CAlarmProcessor& alarmProcessor() { return m_alarmProcessor; }
    alarms::AlarmThreadActions& alarmActions() { return m_alarmActions; }
    // Which display shows each integration class's current entry (also
    // GetCustomClassRegistrations), and what the class directives work with:
    // the user's own classes, then the mappings', run when the user may
    // execute them.
    definitions::CCustomClassRegistry& customClassRegistry() { return m_customClasses; }
    definitions::CustomClassServices customClassServices();

private:
    const Clock& m_clock;
    MessageBoxPresenter& m_messageBoxes;
    CProgramFolders m_programFolders;
    settings::CResellerConfig m_resellerConfig;
    CDiagnosticLog m_diagnosticLog;
    shell::ReceiverRegistry m_receivers;
    grid::GridSerials m_gridSerials;
    display::DisplayService m_displays;
    tools::EventLogFileSink m_eventLogFile;
    tools::SyslogEventSink m_eventLog;
    settings::CPrefs m_prefs;
    // What the Perl and alarms threads read of the preferences.
    ScriptPrefsCopy m_scriptPrefs { m_prefs };
    connections::CConsoleCommsHost m_commsHost;
    security::CSecurityKeyStore m_securityKeys;
    connections::CAuthSvrClient m_authSvrClient;
    settings::ApplicationState m_applicationState;
    settings::CSettingsStore m_settingsStore;
    definitions::AuthSvrFileTransport m_definitionTransport;
    definitions::DefinitionEditorRegistry m_definitionEditors;
    definitions::CDefinitionServices m_definitionServices;
    // The custom displays are handed the resolver, built next, over the
    // include files of these stores; they only keep it until they resolve.
    definitions::DefinitionStores m_stores;
    scripts::CIncludeResolver m_includeResolver;
    access::CSessionAccount m_sessionAccount;
    // What the Perl and alarms threads read of the session and the server link.
    ScriptSessionCopy m_scriptSession { m_sessionAccount, m_authSvrClient };
    archive::CODBCLookup m_odbcLookup;
    definitions::CMappings m_mappings;
    connections::CProxyServers m_proxyServers;
    connections::CAgentDefinitions m_agentDefinitions;
    archive::ArchiveNotice m_archiveNotice { m_receivers };
    archive::CODBCArchive m_odbcArchive { m_odbcLookup, m_programFolders,
        databaseServices([this] { return m_prefs.GetArchiveDSN(); }), archiveSources() };
    archive::CODBCPlayback m_odbcPlayback { m_odbcLookup, m_programFolders,
        databaseServices([this] { return m_prefs.GetPlaybackDSN(); }) };
    archive::DefinitionFileArchive m_definitionArchive { m_odbcArchive };
    definitions::AuthSvrDefinitionLocks m_definitionLocks { m_authSvrClient };
    definitions::EventLoopPause m_uiPause;
    definitions::SelectionTreeRefresh* m_selectionRefresh = nullptr;
    archive::CODBCSecurity m_odbcSecurity { m_odbcLookup, m_programFolders,
        databaseServices([this] { return m_prefs.GetSecurityDSN(); }) };
    settings::PrefsStorage m_prefsStorage;
    alarms::SmsService m_sms { m_definitionServices };
    tools::CPingSettings m_pingSettings;
    tools::SystemIcmpEcho m_icmpEcho;
    tools::SystemHostResolver m_hostResolver;
    connections::ConnectionsContext m_connections { connectionServices() };
    desktop::ProcessOpener m_desktopOpener;
    HelpPageWindow m_helpPage;
    GuideHelpService m_help { m_helpPage, m_desktopOpener };
    shell::CSessionStatus m_sessionStatus { m_clock, sessionStatusSources() };
    shell::CCommandTexts m_commandTexts;
    mail::XdgEmailClient m_mailClient { m_desktopOpener };
    html::OpenCommandTable m_openCommands;
    display::DisplayIconNames m_displayIcons;
    MappingsLinkLibraries m_linkLibraries { m_mappings, m_definitionServices, includeFiles() };
    html::PendingKorLinkDialogs m_linkDialogs { m_desktopOpener };
    // The editors of the include files and integration classes, registered
    // with definitionEditors() while the services live; their dialogs open
    // without a parent window.
    definitions::IncludeFileDlgEditor m_includeFileEditor { nullptr,
        { m_sessionAccount, m_messageBoxes, m_desktopOpener, accessListEditor() } };
    definitions::IntegrationClassSheetEditor m_integrationClassEditor { nullptr, integrationClassContext() };
    scripts::CScriptContext m_scriptContext { scriptInputs(), m_clock };
    sound::AplaySoundPlayer m_soundPlayer { m_desktopOpener };
    // The alarms thread's alarm items, which run as long as the threads.
    alarms::AlarmThreadActions m_alarmActions { { m_scriptContext, m_connections, m_sms } };
    definitions::CCustomClassRegistry m_customClasses;
    // After everything their items use, so they end first.
    alarms::CBackgroundProcessingThread m_alarmsThread { backgroundServices() };
    alarms::CBackgroundProcessingThread m_perlThread { backgroundServices() };
    alarms::CBackgroundProcessingThread m_trendingThread { backgroundServices() };
    alarms::ThreadAlarmQueue m_alarmQueue { m_alarmsThread };
    alarms::CAlarmProcessor m_alarmProcessor { alarmProcessorServices() };

    shell::SessionStatusSources sessionStatusSources() const;
    scripts::ScriptInputs scriptInputs();
    alarms::BackgroundServices backgroundServices();
    connections::ConnectionServices connectionServices();
    archive::DatabaseServices databaseServices(std::function<QString()> configuredName);
    archive::ArchiveSources archiveSources();
    alarms::AlarmProcessorServices alarmProcessorServices();
    definitions::IntegrationClassContext integrationClassContext();
    // The "Access Control" list dialog, as every definition editor opens it.
    definitions::AccessListEditor accessListEditor();
};

} // namespace tw

// The services of the registered root under the names the design gives them;
// each stops the program when no console root is registered.
namespace tw::connections {
// The console's one authorization-server client.
CAuthSvrClient& GetAuthSvrClient();
// The user's agent definitions and the installation's proxy servers.
CAgentDefinitions& GetAgentDefinitions();
CProxyServers& GetProxyServers();
// The links of the console's agent connections.
CConnectionStorage& GetConnectionStorage();
} // namespace tw::connections

namespace tw::settings {
// The global settings-store handle.
CSettingsStore& GetSettingsStore();
// The program settings.
CPrefs& GetPrefs();
// The branding of "Configuration.cfg".
CResellerConfig& GetResellerConfig();
} // namespace tw::settings

namespace tw::archive {
// The record of the console's own databases.
CODBCLookup& GetODBCLookup();
// The console's archive, playback and security databases.
CODBCArchive& GetODBCArchive();
CODBCPlayback& GetODBCPlayback();
CODBCSecurity& GetODBCSecurity();
} // namespace tw::archive

namespace tw::alarms {
// The console's stores of the user's display filters and alarm definitions.
CFilterDefinitionList& GetFilterDefinitions();
CAlarmDefinitionList& GetAlarmDefinitions();
} // namespace tw::alarms

namespace tw::customdisplay {
// The console's store of the user's custom displays.
CCusDspList& GetCustomDisplays();
} // namespace tw::customdisplay

namespace tw::definitions {
// The table of definition files of the console's definition services.
CDefinitionFiles& GetDefinitionFiles();
// The console's store of the user's own include files; never null.
CIncludeFiles* GetIncludeFiles();
// The same store, under the name the script code knows it by.
CIncludeFiles* GetLibraryList();
// The session's library mappings.
CMappings& GetMappings();
// The console's store of the user's own integration classes.
CIntegrationClasses& GetIntegrationClasses();
// The displays registered as the integration classes' current entries.
CCustomClassRegistry& GetCustomClassRegistrations();
} // namespace tw::definitions

namespace tw::shell {
// The console's session status record.
CSessionStatus& GetSessionStatus();
// The console's shortcuts and command texts.
CCommandTexts& GetCommandTexts();
} // namespace tw::shell
