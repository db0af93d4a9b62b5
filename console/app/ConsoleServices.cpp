/*
 * Builds the console's shared services as members of one object and hands them out in two ways.
 * Methods such as filterEditorContext() and connectionServices() bundle members and callbacks into
 * the structs that editors and connections take, while the free functions at the end fetch a
 * single service from the console registered in the service root. Many callbacks capture this and
 * read preferences, session or definitions when called, so they see later changes but must not be
 * used once the object is gone. root() supplies the record that names this object as the console.
 */
#include "console/app/ConsoleServices.h"

#include "console/access/AccountTokens.h"
#include "console/access/DefinitionAccess.h"
#include "console/access/UserAccounts.h"
#include "console/access/ui/CAccessControlEditorDlg.h"
#include "console/access/ui/CAccessControlListDlg.h"
#include "console/base/Clock.h"
#include "console/core/VersionInfo.h"
#include "console/core/VersionRecord.h"
#include "console/html/ui/CExportFormat.h"

#include "platform/eventlog/EventLogFile.h"
#include "platform/hostinfo/HostInfo.h"

#include <QFile>

#include <chrono>

namespace tw {
namespace {

// The console's own event-log file: in its data folder, else in the
// machine's event-log folder.
std::filesystem::path eventLogFolder(CProgramFolders& folders)
{
    // encodeName turns the folder into the bytes used for local file names before the path is
    // built from them. A data folder of /data/console puts the log in /data/console/eventlog.
    const QString data = folders.GetDataFolder();
    if (data.isEmpty())
        return eventlog::EventLogFolder();
    return std::filesystem::path(QFile::encodeName(data).toStdString()) / "eventlog";
}

// Looks the console up at every call, so the getters below work only while the service root has
// its console field set, as root() fills it. qFatal ends the program, so a null pointer is not
// dereferenced.
ConsoleServices& registeredConsole()
{
    ConsoleServices* console = serviceRoot().console;
    if (!console)
        qFatal("No console services are registered.");
    return *console;
}

} // namespace

// Members are built in the order the class declares them, not the order written here. One that
// reads another while being built, as m_resellerConfig reads the program folder, needs that one
// declared earlier, so check the declarations before moving any. The callbacks given to the
// diagnostic log and the event-log file refer to the caller's clock, which therefore has to
// outlive them.
ConsoleServices::ConsoleServices(const Clock& clock, MessageBoxPresenter& messageBoxes)
    : m_clock(clock)
    , m_messageBoxes(messageBoxes)
    , m_resellerConfig(m_programFolders.GetProgramFolder(), messageBoxes)
    , m_diagnosticLog([&clock] { return clock.now(); }, m_programFolders.GetDataFolder())
    , m_eventLogFile(CVersionInfo().QueryValue(QStringLiteral("ProductName")), eventLogFolder(m_programFolders),
          [&clock] { return clock.now(); })
    , m_eventLog(CVersionInfo().QueryValue(QStringLiteral("ProductName")), tools::SyslogEventSink::kSystemSocket,
          &m_eventLogFile)
    , m_commsHost(m_prefs)
    , m_authSvrClient(m_commsHost, m_securityKeys, m_prefs)
    , m_settingsStore(m_applicationState, m_authSvrClient)
    , m_definitionTransport(m_authSvrClient)
    , m_definitionServices(clock, m_prefs, &m_definitionTransport, &m_definitionEditors)
    , m_stores(definitions::DefinitionKindTable(), { m_definitionServices, m_includeResolver })
    , m_includeResolver(includeFiles())
    , m_sessionAccount(m_definitionServices, m_authSvrClient, m_messageBoxes)
    , m_mappings(m_definitionServices, m_authSvrClient, m_sessionAccount, m_includeResolver)
    , m_proxyServers(m_definitionServices, m_authSvrClient, m_sessionAccount)
    , m_agentDefinitions(m_definitionServices, m_authSvrClient, m_sessionAccount, m_proxyServers, m_settingsStore)
    , m_prefsStorage(m_prefs, m_settingsStore, m_authSvrClient, m_sessionAccount, m_definitionServices,
          m_programFolders.GetProgramFolder())
{
    m_definitionEditors.add(definitions::kFileDefinitions, m_includeFileEditor);
    m_definitionEditors.add(definitions::kIntegrationClasses, m_integrationClassEditor);
    // Called once directly because the signal tells of later changes only. After that each changed
    // signal sets the switch again from the stored value, where nonzero means on. m_prefs is also
    // the connection's context object, so the connection ends with it.
    const auto followSms = [this] { m_sms.SetEnabled(m_prefs.GetValue(settings::kEnableSms) != 0); };
    followSms();
    QObject::connect(&m_prefs, &settings::CPrefs::changed, &m_prefs, followSms);
    m_alarmsThread.SetAlarmRunner(&m_alarmActions);
    m_alarmProcessor.SetQueue(&m_alarmQueue);
}

// Members are destroyed after this body has run, so both entries leave the registry while it and
// the two editors still exist.
ConsoleServices::~ConsoleServices()
{
    m_definitionEditors.remove(definitions::kFileDefinitions);
    m_definitionEditors.remove(definitions::kIntegrationClasses);
}

alarms::AlarmProcessorServices ConsoleServices::alarmProcessorServices()
{
    // The agent lookup returns a copy, so the caller's agent does not depend on what later happens
    // to the list; a title that is not found gives nullopt. The link environment is asked for at
    // each call instead of being stored here.
    return { m_clock, m_prefs, m_programFolders, m_odbcArchive, m_eventLog, m_soundPlayer,
        [this](const QString& title) -> std::optional<connections::CAgentDefinition> {
            if (const connections::CAgentDefinition* agent = m_agentDefinitions.Find(title))
                return *agent;
            return std::nullopt;
        },
        [this] { return m_connections.Environment(); } };
}

html::ExportServices ConsoleServices::exportServices()
{
    return { m_settingsStore, m_programFolders, m_openCommands, m_mailClient, m_displayIcons,
        definitions::DefaultTextEditingHooks(), m_desktopOpener };
}

definitions::IntegrationClassContext ConsoleServices::integrationClassContext()
{
    // The export callback calls exportServices() when an export is asked for, not when this
    // context is built.
    return { m_sessionAccount, m_messageBoxes, m_desktopOpener, accessListEditor(),
        [this](QWidget* parent, const QString& title, const QStringList& lines) {
            html::CExportFormat dialog(parent, lines, title, exportServices());
            dialog.exec();
        } };
}

alarms::FilterEditorContext ConsoleServices::filterEditorContext(bool simpleUi)
{
    // Values are matched to fields by position: the session account stands where privileges are
    // asked for, and the settings store fills two neighbouring pointers, so a field added in the
    // middle shifts the rest.
    return { m_messageBoxes, m_sessionAccount, m_definitionServices, customDisplays(), m_mappings, accessListEditor(),
        simpleUi, &m_settingsStore, &m_settingsStore, definitionsManagerContext() };
}

alarms::AlarmEditorContext ConsoleServices::alarmEditorContext(bool simpleUi)
{
    return { filterEditorContext(simpleUi),
        { m_definitionServices, m_sms.AddressBook(), m_messageBoxes, m_sessionAccount, exportServices(),
            &m_settingsStore },
        { m_receivers, m_gridSerials, m_messageBoxes, &m_settingsStore, &m_prefs, &m_desktopOpener }, m_desktopOpener,
        m_clock, m_soundPlayer };
}

definitions::DefinitionsManager::Context ConsoleServices::definitionsManagerContext()
{
    // The user name is read when the context is made, unlike in archiveSources(), which asks for
    // it through a callback. After a change of session a new context is needed to get the new
    // name.
    return { m_definitionLocks, m_sessionAccount, m_messageBoxes, m_uiPause, &m_definitionArchive, m_selectionRefresh,
        m_sessionAccount.GetUserName() };
}

definitions::AccessListEditor ConsoleServices::accessListEditor()
{
    // Returns true, and changes lines, only when the dialog was accepted with a different list.
    // Confirming { "a", "b" } unchanged returns false just as Cancel does, so true tells the
    // caller there is something new to store. Order counts: { "b", "a" } is a change.
    return [this](QWidget* parent, QStringList& lines) {
        // The editor offers the accounts and tokens as stored now; a failed
        // load leaves its names out.
        access::CAccessControlListDlg dialog(parent, lines, m_messageBoxes, [this] {
            access::CAccessControlListDlg::Names names;
            QString error;
            // Accounts and tokens are loaded separately, so if only the accounts fail the token
            // names are still offered. Both lists are local to this call.
            access::CUserAccounts accounts(m_definitionServices);
            if (accounts.Load(nullptr, error))
                accounts.GetTitles(names.users);
            access::CAccountTokens tokens(m_definitionServices);
            if (tokens.Load(nullptr, error))
                names.tokens = access::TokenGranteeNames(tokens);
            return names;
        });
        if (dialog.exec() != QDialog::Accepted || dialog.GetLines() == lines)
            return false;
        lines = dialog.GetLines();
        return true;
    };
}

ServiceRoot ConsoleServices::root()
{
    // Designated initialisers have to follow the order of the struct's fields. The record holds
    // addresses of members, so it is good only while this object lives; the console field is what
    // registeredConsole() reads.
    return { .programFolders = &m_programFolders,
        .diagnosticLog = &m_diagnosticLog,
        .messageBoxes = &m_messageBoxes,
        .branding = &m_resellerConfig,
        .console = this,
        .help = &m_help,
        .desktopOpener = &m_desktopOpener };
}

archive::DatabaseServices ConsoleServices::databaseServices(std::function<QString()> configuredName)
{
    return { m_clock, m_archiveNotice, std::move(configuredName) };
}

archive::ArchiveSources ConsoleServices::archiveSources()
{
    // The first and third callbacks both give a user name, one from the host and one from the
    // console's session, and the two can differ. The last gives an empty address for a server that
    // has no agent definition.
    return { [] { return QString::fromStdString(hostinfo::GetHostInfo().GetUserName()); },
        [] { return QString::fromStdString(hostinfo::GetHostInfo().GetComputerName()); },
        [this] { return m_sessionAccount.GetUserName(); },
        [this](const QString& server) {
            const connections::CAgentDefinition* agent = m_agentDefinitions.Find(server);
            return agent ? agent->GetAddress() : QString();
        } };
}

shell::SessionStatusSources ConsoleServices::sessionStatusSources() const
{
    return { [] { return connections::CAuthSvrClient::LocalComputerName(); },
        [] { return QString::fromStdString(hostinfo::GetHostInfo().GetUserName()); },
        [this] { return m_sessionAccount.GetUserName(); } };
}

connections::ConnectionServices ConsoleServices::connectionServices()
{
    // Host facts are read once here and copied into the callback, while preferences, profile,
    // proxies and ping settings are read at each call. Computer "pc7" with user "ann" gives "pc7
    // (ann)". The two-argument arg() fills both places in one pass, so a %2 inside the computer
    // name would stay as it is.
    const hostinfo::CHostInfo host;
    const QString computer = QStringLiteral("%1 (%2)").arg(
        QString::fromStdString(host.GetComputerName()), QString::fromStdString(host.GetUserName()));
    const QString hostAddress = QString::fromStdString(host.FirstAddress());
    return { m_commsHost, m_securityKeys, m_receivers, m_icmpEcho, m_hostResolver,
        [this, computer, hostAddress] {
            // Starts empty at each call, so a proxy taken off the list is missing from the next
            // environment instead of lingering.
            connections::LinkEnvironment environment;
            environment.prefs = m_prefs.GetCommsPreferences();
            environment.profile = m_sessionAccount.GetAccessProfile();
            environment.userName = m_sessionAccount.GetUserName();
            environment.computer = computer;
            environment.hostAddress = hostAddress;
            environment.authSvrAddress = m_authSvrClient.GetAddress();
            environment.hasDomain = m_authSvrClient.HasDomain();
            environment.domainId = m_authSvrClient.GetDomainId();
            for (int index = 0; index < m_proxyServers.GetCount(); ++index)
                environment.proxies.push_back(m_proxyServers.GetAt(index));
            environment.ping = m_pingSettings;
            return environment;
        },
        m_resellerConfig.GetReseller() };
}

scripts::ScriptInputs ConsoleServices::scriptInputs()
{
    // Session and preference values are passed as callbacks, so they are read when a script needs
    // them; the build number is fixed for the running program and is taken once.
    scripts::ScriptInputs inputs;
    inputs.userName = [this] { return m_scriptSession.GetUserName(); };
    inputs.authSvrAddress = [this] { return m_scriptSession.GetServerAddress(); };
    inputs.authSvrPort = [this] { return m_scriptSession.GetPort(); };
    inputs.useAuthSvrProxy = [this] { return m_scriptSession.GetUseAuthSvrProxy(); };
    inputs.perlFlags = [this] { return m_scriptPrefs.GetPerlFlags(); };
    inputs.traceScripts = [this] { return m_scriptPrefs.GetTraceScripts(); };
    inputs.traceOutput = [this] { return m_scriptPrefs.GetTraceOutput(); };
    inputs.buildNumber = GetBuildNumber();
    // The client information reads the host anew for every block.
    inputs.hostFacts = [] {
        const hostinfo::CHostInfo host;
        return scripts::ScriptHostFacts { QString::fromStdString(host.FirstAddress()),
            QString::fromStdString(host.GetComputerName()), QString::fromStdString(host.GetUserName()) };
    };
    inputs.monotonicMs = [] {
        // steady_clock does not jump when the system time is set, so the difference of two
        // readings can be relied on, but one reading alone is no time of day. The cast drops
        // fractions: 1999.9 ms gives 1999.
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    inputs.tempFolder = [this] { return m_programFolders.GetProgramTempFolder(); };
    return inputs;
}

alarms::BackgroundServices ConsoleServices::backgroundServices()
{
    return { m_receivers, m_scriptContext, &m_odbcArchive, &m_archiveNotice };
}

definitions::CustomClassServices ConsoleServices::customClassServices()
{
    // The access callback checks the given lines against the session account at each call, so its
    // answer follows the session.
    return { m_customClasses, integrationClasses(),
        [this] {
            // The vector is gathered anew at each call, but its pointers lead into the mappings,
            // so use it before the mappings change.
            std::vector<const definitions::CIntegrationClasses*> mapped;
            for (int i = 0; i < m_mappings.GetCount(); ++i)
                mapped.push_back(&m_mappings.GetAt(i).GetIntegrationClasses());
            return mapped;
        },
        [this](const QStringList& access) { return access::CDefinitionAccess(access, m_sessionAccount).CanExecute(); },
        m_scriptContext, m_receivers, m_messageBoxes };
}

} // namespace tw

namespace tw::connections {

// Like the getters after it, this ends the program if no console is registered, so code that may
// run earlier must not call it.
CAuthSvrClient& GetAuthSvrClient()
{
    return registeredConsole().authSvrClient();
}

CAgentDefinitions& GetAgentDefinitions()
{
    return registeredConsole().agentDefinitions();
}

CProxyServers& GetProxyServers()
{
    return registeredConsole().proxyServers();
}

CConnectionStorage& GetConnectionStorage()
{
    return registeredConsole().connectionsContext().Storage();
}

} // namespace tw::connections

namespace tw::alarms {

CFilterDefinitionList& GetFilterDefinitions()
{
    return registeredConsole().filterDefinitions();
}

CAlarmDefinitionList& GetAlarmDefinitions()
{
    return registeredConsole().alarmDefinitions();
}

} // namespace tw::alarms

namespace tw::customdisplay {

CCusDspList& GetCustomDisplays()
{
    return registeredConsole().customDisplays();
}

} // namespace tw::customdisplay

namespace tw::archive {

CODBCLookup& GetODBCLookup()
{
    return registeredConsole().odbcLookup();
}

CODBCArchive& GetODBCArchive()
{
    return registeredConsole().odbcArchive();
}

CODBCPlayback& GetODBCPlayback()
{
    return registeredConsole().odbcPlayback();
}

CODBCSecurity& GetODBCSecurity()
{
    return registeredConsole().odbcSecurity();
}

} // namespace tw::archive

namespace tw::settings {

CSettingsStore& GetSettingsStore()
{
    return registeredConsole().settingsStore();
}

CPrefs& GetPrefs()
{
    return registeredConsole().prefs();
}

CResellerConfig& GetResellerConfig()
{
    return registeredConsole().resellerConfig();
}

} // namespace tw::settings

namespace tw::definitions {

CDefinitionFiles& GetDefinitionFiles()
{
    return registeredConsole().definitionServices().Files();
}

// Returns a pointer, yet not a null one: without a console, registeredConsole() ends the program
// first.
CIncludeFiles* GetIncludeFiles()
{
    return &registeredConsole().includeFiles();
}

// Gives the same object as GetIncludeFiles(), so a change made through one is seen through the
// other.
CIncludeFiles* GetLibraryList()
{
    return GetIncludeFiles();
}

CMappings& GetMappings()
{
    return registeredConsole().mappings();
}

CIntegrationClasses& GetIntegrationClasses()
{
    return registeredConsole().integrationClasses();
}

CCustomClassRegistry& GetCustomClassRegistrations()
{
    return registeredConsole().customClassRegistry();
}

} // namespace tw::definitions

namespace tw::shell {

CSessionStatus& GetSessionStatus()
{
    return registeredConsole().sessionStatus();
}

CCommandTexts& GetCommandTexts()
{
    return registeredConsole().commandTexts();
}

} // namespace tw::shell
