#include "console/frame/CommandPrivileges.h"

namespace tw::shell {
namespace {

struct CommandPrivilege {
    int command;
    Privilege privilege;
};

// clang-format off
constexpr CommandPrivilege kCommands[] = {
    // Definitions managers and definition dialogs.
    { 32938, Privilege::DefineAlarms },                // "A&larms"
    { 32890, Privilege::DefineCustomDisplays },        // "&Custom"
    { 32937, Privilege::SaveDisplays },                // "&Saved"
    { 33972, Privilege::ManageUserAccessControl },     // "Custom S&ecurity"
    { 32864, Privilege::DefineFilters },               // "&Filters"
    { 33518, Privilege::DefineReports },               // "&Reports"
    { 32936, Privilege::SaveSessions },                // "&Sessions"
    { 32954, Privilege::DefineTasks },                 // "&Tasks"
    { 33592, Privilege::DefineFiles },                 // "I&nclude Files"
    { 33707, Privilege::MessageClasses },              // "&Integration Classes"
    { 33790, Privilege::DefineTelnetClients },         // "&Telnet Clients"
    { 33968, Privilege::DefineRemoteDesktops },        // "&Remote Desktops"
    { 33988, Privilege::DefineDosCommands },           // "&DOS Commands"
    { 34339, Privilege::SealScripts },                 // "S&eals..."
    { 33897, Privilege::FileExplorerDefineMenuOptions },// "E&xplorer Menus"
    { 32862, Privilege::ManageUserAccessControl },     // "&Accounts"
    { 33885, Privilege::ManageUserAccessControl },     // "&Profiles"
    { 33886, Privilege::ManageUserAccessControl },     // "&Tokens"
    { 33877, Privilege::ManageOtherUsersMappings },    // "&Mappings" of another user
    { 33875, Privilege::ManageOtherUsersServers },     // "Agent&s" of another user
    { 33876, Privilege::ManageOtherUsersSettings },    // "Settin&gs" of another user
    { 34068, Privilege::ModifySystemTemplates },       // "Te&mplates"
    { 32839, Privilege::SaveDisplays },                // open a saved display
    { 32906, Privilege::StartCustomDisplays },         // open a custom display
    { 32771, Privilege::DefineServers },               // "&Agents..."
    { 34334, Privilege::DefineProxyServers },          // "&Proxy Servers..."
    { 33775, Privilege::ChangeOwnPassword },           // "&Change Password"
    // Windows and displays.
    { 33636, Privilege::DefineOdbcSources },           // "&Browser"
    { 33829, Privilege::FileExplorer },                // explore an agent's files
    { 34308, Privilege::DefineAlarms },                // "Alarm &Wizard" of a display
    { 34309, Privilege::DefineFilters },               // "Filter Wi&zard" of a display
    { 33916, Privilege::StartMachinesDisplay },        // "&Machines"
    { 33914, Privilege::StartPingDisplay },            // "&Ping"
    { 32918, Privilege::UseClassicMode },              // "Selection &Window"
    { 34328, Privilege::UseFavorites },                // "Fa&vourites Window"
    { 1004, Privilege::UseFavorites },                 // "Select Favorites" of the selection bar's caption
    // Tools and maintenance.
    { 32869, Privilege::SaveSessions },                // "&Save Session"
    { 34010, Privilege::InstallActiveXControls },      // "&Install ActiveX Controls"
    { 34067, Privilege::ImportDefinitions },           // "Installation Logfile"
    { 34077, Privilege::InstallUnattendedOperation },  // "&Unattended Operation"
    { 34330, Privilege::MonitorUnattendedSessions },   // "Monitor Unattended Sessions"
    { 34340, Privilege::InstallUnattendedOperation },  // "Service Displays and Scheduled Reports"
    { 33878, Privilege::BecomeUserFullPrivileges },    // Become User, "&Full Privileges"
    { 34318, Privilege::BecomeUserNormalPrivileges },  // Become User, "&Normal Privileges"
    { 32941, Privilege::StartEventsDisplay },          // "&Add Test NT Event"
    { 32795, Privilege::DefineOdbcSources },           // "&Current Database Status"
    { 32853, Privilege::DefineOdbcSources },           // the same, without menu text
    { 32942, Privilege::DefineOdbcSources },           // "&Data Source Administrator"
    { 32843, Privilege::GenerateReports },             // no menu text
    { 32844, Privilege::GenerateReports },             // no menu text
    { 33613, Privilege::MapDefinitions },              // "Library &Mappings..."
    { 33556, Privilege::DefineSecurityKeys },          // "&Security Key Manager"
    { 33823, Privilege::ExportDefinitions },           // "&Export Module"
    { 33824, Privilege::ImportDefinitions },           // "&Import Module"
    // Trending.
    { 34263, Privilege::SetShowTrendingData },         // "Add Sample Data"
    { 34264, Privilege::SetShowTrendingData },         // "Display"
    { 34266, Privilege::SetShowTrendingData },         // "Current Definitions"
    { 34265, Privilege::SetShowTrendingData },         // a display's trending "Enable"
    // Display windows.
    { 34293, Privilege::RecordDisplayData },           // "Add Snapshot"
};
// clang-format on

} // namespace

CommandPrivileges::CommandPrivileges()
{
    for (const CommandPrivilege& entry : kCommands)
        m_table.insert(entry.command, entry.privilege);
}

std::optional<Privilege> CommandPrivileges::PrivilegeOf(int command) const
{
    const auto found = m_table.constFind(command);
    if (found == m_table.constEnd())
        return std::nullopt;
    return *found;
}

bool CommandPrivileges::IsPermitted(int command, const SessionPrivileges& session) const
{
    const std::optional<Privilege> privilege = PrivilegeOf(command);
    return !privilege || session.HasPrivilege(*privilege);
}

} // namespace tw::shell
