#include "console/mappings/Mapping.h"

#include "console/definitions/DefinitionLoadWindow.h"
#include "console/mappings/MappedEntries.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/MappingsFile.h"

#include "console/connections/AuthSvrClient.h"

#include <array>

namespace tw::definitions {
namespace {

struct LoadStep {
    std::uint32_t bit;
    const char* progress;
    // The change-mark kind number; 0 for the two kinds marked together after the loop.
    std::uint32_t changeMark;
};

// The order in which a mapping loads its kinds.
constexpr std::array<LoadStep, 14> kLoadSteps { {
    { kMappedAlarms, "Loading alarms...", 6 },
    { kMappedSessions, "Loading sessions...", 3 },
    { kMappedCustomDisplays, "Loading custom displays...", 2 },
    { kMappedIncludeFiles, "Loading file definitions...", 10 },
    { kMappedSavedDisplays, "Loading saved displays...", 4 },
    { kMappedFilters, "Loading filters...", 1 },
    { kMappedIntegrationClasses, "Loading integration classes...", 11 },
    { kMappedReports, "Loading reports...", 9 },
    { kMappedTasks, "Loading tasks...", 7 },
    { kMappedDosCommands, "Loading DOS commands...", 18 },
    { kMappedTelnetClients, "Loading telnet clients...", 13 },
    { kMappedRemoteDesktops, "Loading remote desktops...", 17 },
    { kMappedServiceDisplays, "Loading service displays...", 0 },
    { kMappedAutomatedReports, "Loading automated reports...", 0 },
} };

// The change mark shared by the service display and automated report configurations.
constexpr std::uint32_t kServiceConfigurationsMark = 20;
// The kind bar counts the first thirteen steps.
constexpr int kKindSteps = 13;

template <class Entry> MappedEntry describe(const Entry& entry, const QStringList& access)
{
    return { entry.GetTitle(), entry.GetFolder(), access };
}

template <class List> void copyCheck(List& to, const List& from)
{
    to.SetValid(from.IsValid());
    to.SetProduct(from.GetProduct());
}

} // namespace

CMapping::CMapping(const Services& services)
    : m_services(services)
    , m_alarms(services.definitions, "Alarms")
    , m_sessions(services.definitions, "Sessions")
    , m_customDisplays(services.definitions, services.includes)
    , m_dosCommands(services.definitions)
    , m_savedDisplays(services.definitions, "Saved Displays")
    , m_includeFiles(services.definitions)
    , m_filters(services.definitions, "Filters")
    , m_reports(services.definitions, "Reports")
    , m_tasks(services.definitions, "Tasks")
    , m_integrationClasses(services.definitions)
    , m_telnetDefs(services.definitions)
    , m_remoteDesktops(services.definitions)
    , m_serviceDisplays(services.definitions, "Service Display Configurations")
    , m_automatedReports(services.definitions, "Automated Report Configurations")
{
}

void CMapping::CopyFrom(const CMapping& other)
{
    if (&other == this)
        return;
    m_reload = other.m_reload;
    m_libraryName = other.m_libraryName;
    m_userName = other.m_userName;
    m_kinds = other.m_kinds;
    m_customDisplays.Copy(other.m_customDisplays);
    copyCheck(m_customDisplays, other.m_customDisplays);
    m_dosCommands = other.m_dosCommands;
    copyCheck(m_dosCommands, other.m_dosCommands);
    m_includeFiles.Copy(other.m_includeFiles);
    copyCheck(m_includeFiles, other.m_includeFiles);
    m_telnetDefs = other.m_telnetDefs;
    copyCheck(m_telnetDefs, other.m_telnetDefs);
    m_remoteDesktops = other.m_remoteDesktops;
    copyCheck(m_remoteDesktops, other.m_remoteDesktops);
    m_integrationClasses.CopyAll(other.m_integrationClasses);
    copyCheck(m_integrationClasses, other.m_integrationClasses);
}

QString CMapping::GetOwnerText() const
{
    return MappingOwnerText(m_userName, m_libraryName);
}

QString CMapping::GetSourceText() const
{
    return m_userName.isEmpty() ? QStringLiteral("Library: ") + m_libraryName : QStringLiteral("User: ") + m_userName;
}

bool CMapping::SwitchToOwner()
{
    const QString name = m_userName.isEmpty() ? m_libraryName : m_userName;
    if (!IsSafeOwnerName(name))
        return false;
    m_services.client.RegisterUser(GetOwnerText(), connections::CAuthSvrClient::LocalComputerName());
    return true;
}

void CMapping::SwitchBack()
{
    m_services.client.RegisterUser(m_services.sessionUserName(), connections::CAuthSvrClient::LocalComputerName());
}

bool CMapping::LoadKind(std::uint32_t kindBit, DefinitionLoadWindow* window)
{
    QString error;
    switch (kindBit) {
    case kMappedAlarms:
        return m_alarms.Load(window, error);
    case kMappedSessions:
        return m_sessions.Load(window, error);
    case kMappedCustomDisplays:
        return m_customDisplays.Load(window, error);
    case kMappedIncludeFiles:
        return m_includeFiles.Load(window, error);
    case kMappedSavedDisplays:
        return m_savedDisplays.Load(window, error);
    case kMappedFilters:
        return m_filters.Load(window, error);
    case kMappedIntegrationClasses:
        return m_integrationClasses.Load(window, error);
    case kMappedReports:
        return m_reports.Load(window, error);
    case kMappedTasks:
        return m_tasks.Load(window, error);
    case kMappedDosCommands:
        return m_dosCommands.Load(window, error);
    case kMappedTelnetClients:
        return m_telnetDefs.Load(window, error);
    case kMappedRemoteDesktops:
        return m_remoteDesktops.Load(window, error);
    case kMappedServiceDisplays:
        return m_serviceDisplays.Load(window, error);
    case kMappedAutomatedReports:
        return m_automatedReports.Load(window, error);
    default:
        return false;
    }
}

void CMapping::LoadDefinitions(DefinitionLoadWindow* window)
{
    const QString source = GetSourceText();
    if (window) {
        window->SetKindCount(kKindSteps);
        window->SetKindPos(0);
        window->SetSource(source);
    }
    m_reload = false;
    if (SwitchToOwner()) {
        for (std::size_t step = 0; step < kLoadSteps.size(); ++step) {
            const LoadStep& kind = kLoadSteps[step];
            if ((m_kinds & kind.bit) != 0) {
                if (window)
                    window->SetStatus(QString::fromLatin1(kind.progress));
                LoadKind(kind.bit, window);
                if (kind.changeMark != 0)
                    m_services.client.HasLibraryChanged(kind.changeMark, source);
                if (kind.bit == kMappedCustomDisplays)
                    m_kinds |= kMappedServiceDisplays;
                if (kind.bit == kMappedReports)
                    m_kinds |= kMappedAutomatedReports;
            }
            if (window && step < std::size_t(kKindSteps))
                window->ResetItems();
        }
        if ((m_kinds & (kMappedServiceDisplays | kMappedAutomatedReports)) != 0)
            m_services.client.HasLibraryChanged(kServiceConfigurationsMark, source);
    }
    if (window) {
        window->SetStatus(QStringLiteral("Finished"));
        window->FillKinds();
        window->CompleteItems();
        window->RepaintNow();
    }
    SwitchBack();
}

bool CMapping::SaveDefinitions(std::uint32_t kindBit, const QStringList& lines, QString& error)
{
    if (!SwitchToOwner()) {
        error = QStringLiteral("The owner name \"%1\" cannot be used.").arg(GetOwnerText());
        SwitchBack();
        return false;
    }
    bool written = false;
    switch (kindBit) {
    case kMappedAlarms:
        written = m_alarms.SaveLines(lines, error) && m_alarms.Parse(nullptr, lines);
        break;
    case kMappedSessions:
        written = m_sessions.SaveLines(lines, error) && m_sessions.Parse(nullptr, lines);
        break;
    case kMappedCustomDisplays:
        written = m_customDisplays.SaveFile(lines, error);
        if (written)
            m_customDisplays.LoadFromLines(nullptr, lines);
        break;
    case kMappedSavedDisplays:
        written = m_savedDisplays.SaveLines(lines, error) && m_savedDisplays.Parse(nullptr, lines);
        break;
    case kMappedFilters:
        written = m_filters.SaveLines(lines, error) && m_filters.Parse(nullptr, lines);
        break;
    case kMappedReports:
        written = m_reports.SaveLines(lines, error) && m_reports.Parse(nullptr, lines);
        break;
    case kMappedTasks:
        written = m_tasks.SaveLines(lines, error) && m_tasks.Parse(nullptr, lines);
        break;
    case kMappedIncludeFiles:
        written = m_includeFiles.SaveLines(error, lines) && m_includeFiles.Parse(nullptr, lines);
        break;
    case kMappedIntegrationClasses:
        written = m_integrationClasses.SaveLines(error, lines) && m_integrationClasses.Parse(nullptr, lines);
        break;
    case kMappedTelnetClients:
        written = m_telnetDefs.Write(lines, error) && m_telnetDefs.Parse(nullptr, lines);
        break;
    case kMappedRemoteDesktops:
        written = m_remoteDesktops.Write(lines, error) && m_remoteDesktops.Parse(nullptr, lines);
        break;
    case kMappedDosCommands:
        written = m_dosCommands.Write(lines, error) && m_dosCommands.Parse(nullptr, lines);
        break;
    case kMappedServiceDisplays:
        written = m_serviceDisplays.SaveLines(lines, error) && m_serviceDisplays.Parse(nullptr, lines);
        break;
    case kMappedAutomatedReports:
        written = m_automatedReports.SaveLines(lines, error) && m_automatedReports.Parse(nullptr, lines);
        break;
    default:
        break;
    }
    SwitchBack();
    return written;
}

void CMapping::DescribeKind(std::uint32_t kindBit, MappedKind& kind)
{
    kind.library = IsLibraryMapping();
    kind.ownerName = IsLibraryMapping() ? m_libraryName : m_userName;
    kind.entries.clear();
    kind.valid = false;
    switch (kindBit) {
    case kMappedCustomDisplays:
        kind.valid = m_customDisplays.IsValid();
        for (int i = 0; i < m_customDisplays.GetCount(); ++i) {
            const customdisplay::CCusDspDef& entry = m_customDisplays.GetAt(i);
            kind.entries.append(describe(entry, entry.GetAccess()));
        }
        break;
    case kMappedTelnetClients:
        kind.valid = m_telnetDefs.IsValid();
        for (int i = 0; i < m_telnetDefs.GetCount(); ++i) {
            const tools::CTelnetDef& entry = m_telnetDefs.GetAt(i);
            kind.entries.append(describe(entry, entry.GetAccessControl()));
        }
        break;
    case kMappedRemoteDesktops:
        kind.valid = m_remoteDesktops.IsValid();
        for (int i = 0; i < m_remoteDesktops.GetCount(); ++i) {
            const tools::CRemoteDesktopDef& entry = m_remoteDesktops.GetAt(i);
            kind.entries.append(describe(entry, entry.GetAccessList()));
        }
        break;
    case kMappedDosCommands:
        kind.valid = m_dosCommands.IsValid();
        for (int i = 0; i < m_dosCommands.GetCount(); ++i) {
            const tools::CDosCommandDef& entry = m_dosCommands.GetAt(i);
            kind.entries.append(describe(entry, entry.GetAccessList()));
        }
        break;
    case kMappedAlarms:
        kind.valid = m_alarms.IsValid();
        break;
    case kMappedSessions:
        kind.valid = m_sessions.IsValid();
        break;
    case kMappedSavedDisplays:
        kind.valid = m_savedDisplays.IsValid();
        break;
    case kMappedFilters:
        kind.valid = m_filters.IsValid();
        break;
    case kMappedReports:
        kind.valid = m_reports.IsValid();
        break;
    case kMappedTasks:
        kind.valid = m_tasks.IsValid();
        break;
    default:
        break;
    }
}

} // namespace tw::definitions
