/*
 * Holds the fixed table of user rights and translates between their names. Both translations go
 * through one lookup and fall back to the text they were given, so an unknown name reaches the
 * caller unchanged and not as an error.
 */
#include "agentmodule/src/privileges/UserRightTable.h"

#include <array>

namespace tw::quenra::privileges {

namespace {

// The texts are the ones scripts have always seen, spelling included.
constexpr std::array<UserRight, 27> kRights { {
    { false, "SeInteractiveLogonRight", "Interactive Logon", "Log on locally" },
    { true, "SeServiceLogonRight", "Service Logon", "Log on as a service" },
    { true, "SeBatchLogonRight", "Batch Logon", "Log on as a batch job" },
    { false, "SeNetworkLogonRight", "Network Logon", "Access computer from network" },
    { true, "SeAssignPrimaryTokenPrivilege", "Assign Primary Token", "Replace a process-level token" },
    { true, "SeLockMemoryPrivilege", "Lock Memory", "Lock pages in memory" },
    { true, "SeIncreaseQuotaPrivilege", "Increase Quota", "Increase quotas" },
    { false, "SeMachineAccountPrivilege", "Machine Account", "Add Workstations to domain" },
    { true, "SeTcbPrivilege", "Tcb", "Act as part of operating system" },
    { false, "SeSecurityPrivilege", "Security", "Manage auditing and security log" },
    { false, "SeTakeOwnershipPrivilege", "Take Ownership", "Take ownership of files or other objects" },
    { false, "SeLoadDriverPrivilege", "Load Driver", "Load and Unload device drivers" },
    { false, "SeSystemtimePrivilege", "System Time", "Change the system time" },
    { true, "SeSystemProfilePrivilege", "System Profile", "Profile system perfomance" },
    { true, "SeProfileSingleProcessPrivilege", "Profile Single Process", "Profile single process" },
    { true, "SeIncreaseBasePriorityPrivilege", "Increase Base Priority", "Increase scheduling priority" },
    { true, "SeCreatePagefilePrivilege", "Create Pagefile", "Create a pagefile" },
    { true, "SeCreateTokenPrivilege", "Create Token", "Create a token object" },
    { true, "SeCreatePermanentPrivilege", "Create Permanent", "Create a permanent shared object" },
    { false, "SeBackupPrivilege", "Backup", "Backup files and directories" },
    { false, "SeRestorePrivilege", "Restore", "Restore files and directories" },
    { true, "SeDebugPrivilege", "Debug", "Debug programs" },
    { true, "SeAuditPrivilege", "Audit", "Generate security audits" },
    { true, "SeSystemEnvironmentPrivilege", "System Environment", "Modify firmware environment" },
    { true, "SeChangeNotifyPrivilege", "Change Notify", "Bypass traverse checking" },
    { false, "SeShutdownPrivilege", "Shutdown", "Shutdown the system" },
    { false, "SeRemoteShutdownPrivilege", "Remote Shutdown", "Force shutdown from remote system" },
} };

// Compares all three names of a row before going to the next, so the earliest row wins. "Service
// Logon", for example, fails on the first row and matches the short name of the second. An empty
// text matches nothing, as no row has an empty name. The pointer stays valid for the whole run,
// because the table is static.
const UserRight* findRight(std::string_view right)
{
    for (const UserRight& row : kRights)
        if (row.internalName == right || row.shortName == right || row.description == right)
            return &row;
    return nullptr;
}

} // namespace

std::span<const UserRight> userRightTable()
{
    // A view of the static table, not a copy; callers may keep it.
    return kRights;
}

std::string userRightInternalName(std::string_view right)
{
    // "Debug programs" gives "SeDebugPrivilege", while "debug programs" matches no row and comes
    // back as it is.
    const UserRight* row = findRight(right);
    // Copies the chosen text, so the result does not depend on how long the caller's argument
    // lives.
    return std::string(row ? row->internalName : right);
}

std::string userRightShortName(std::string_view right)
{
    // The input may be any of the three names: "SeShutdownPrivilege" and "Shutdown the system"
    // both give "Shutdown", and a short name gives itself.
    const UserRight* row = findRight(right);
    return std::string(row ? row->shortName : right);
}

} // namespace tw::quenra::privileges
