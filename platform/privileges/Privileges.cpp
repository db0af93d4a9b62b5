/*
 * Translates a privilege name into a mask of Linux capabilities and moves those bits in the
 * calling thread's effective set. setPrivilege reads the sets from the kernel, works out the
 * wanted effective set, calls capset only if it differs, and returns the state it read first.
 * Passing that state to restoreCapabilities puts the effective set back. Nothing is cached between
 * calls, and the permitted and inheritable sets are written back as they were read.
 */
#include "platform/privileges/Privileges.h"

#include <array>
#include <cerrno>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/winerror/LastErrorCode.h"

namespace tw::privileges {

namespace {

// The 1 must be 64 bits wide, since capability numbers go past 31: CAP_MAC_ADMIN is 33 and gives
// 0x200000000.
constexpr std::uint64_t cap(int number)
{
    return std::uint64_t { 1 } << number;
}

// A mask of 0 marks a known privilege that needs no capability, which differs from a name that has
// no row.
struct PrivilegeRow {
    std::string_view name;
    std::uint64_t capabilities;
};

// Rows may share a capability, so privileges are not independent. SeShutdownPrivilege and
// SeRemoteShutdownPrivilege both stand for CAP_SYS_BOOT, and disabling one lowers it for the other
// too.
constexpr std::array kPrivileges {
    PrivilegeRow { "SeAssignPrimaryTokenPrivilege", cap(CAP_SETUID) },
    PrivilegeRow { "SeAuditPrivilege", cap(CAP_AUDIT_WRITE) },
    PrivilegeRow { "SeBackupPrivilege", cap(CAP_DAC_READ_SEARCH) },
    PrivilegeRow { "SeChangeNotifyPrivilege", 0 },
    PrivilegeRow { "SeCreateGlobalPrivilege", 0 },
    PrivilegeRow { "SeCreatePagefilePrivilege", cap(CAP_SYS_ADMIN) },
    PrivilegeRow { "SeCreatePermanentPrivilege", 0 },
    PrivilegeRow { "SeCreateSymbolicLinkPrivilege", 0 },
    PrivilegeRow { "SeCreateTokenPrivilege", cap(CAP_SETUID) | cap(CAP_SETGID) },
    PrivilegeRow { "SeDebugPrivilege", cap(CAP_SYS_PTRACE) },
    PrivilegeRow { "SeEnableDelegationPrivilege", 0 },
    PrivilegeRow { "SeImpersonatePrivilege", cap(CAP_SETUID) },
    PrivilegeRow { "SeIncreaseBasePriorityPrivilege", cap(CAP_SYS_NICE) },
    PrivilegeRow { "SeIncreaseQuotaPrivilege", cap(CAP_SYS_RESOURCE) },
    PrivilegeRow { "SeIncreaseWorkingSetPrivilege", cap(CAP_IPC_LOCK) },
    PrivilegeRow { "SeLoadDriverPrivilege", cap(CAP_SYS_MODULE) },
    PrivilegeRow { "SeLockMemoryPrivilege", cap(CAP_IPC_LOCK) },
    PrivilegeRow { "SeMachineAccountPrivilege", 0 },
    PrivilegeRow { "SeManageVolumePrivilege", cap(CAP_SYS_ADMIN) },
    PrivilegeRow { "SeProfileSingleProcessPrivilege", cap(CAP_SYS_PTRACE) },
    PrivilegeRow { "SeRelabelPrivilege", cap(CAP_MAC_ADMIN) },
    PrivilegeRow { "SeRemoteShutdownPrivilege", cap(CAP_SYS_BOOT) },
    PrivilegeRow { "SeRestorePrivilege", cap(CAP_DAC_OVERRIDE) | cap(CAP_CHOWN) | cap(CAP_FOWNER) },
    PrivilegeRow { "SeSecurityPrivilege", cap(CAP_AUDIT_CONTROL) },
    PrivilegeRow { "SeShutdownPrivilege", cap(CAP_SYS_BOOT) },
    PrivilegeRow { "SeSyncAgentPrivilege", 0 },
    PrivilegeRow { "SeSystemEnvironmentPrivilege", cap(CAP_SYS_ADMIN) },
    PrivilegeRow { "SeSystemProfilePrivilege", cap(CAP_SYS_ADMIN) },
    PrivilegeRow { "SeSystemtimePrivilege", cap(CAP_SYS_TIME) },
    PrivilegeRow { "SeTakeOwnershipPrivilege", cap(CAP_CHOWN) },
    PrivilegeRow { "SeTcbPrivilege", cap(CAP_SYS_ADMIN) },
    PrivilegeRow { "SeTimeZonePrivilege", 0 },
    PrivilegeRow { "SeTrustedCredManAccessPrivilege", 0 },
    PrivilegeRow { "SeUndockPrivilege", 0 },
};

constexpr std::uint32_t kNoSuchPrivilege = 1313;

Status failure(const char* call)
{
    // errno is copied first because building the message may change it. For the same reason this
    // has to be called straight after the failing system call.
    const int error = errno;
    return Status::error(std::string(call) + " failed", static_cast<int>(winerror::ErrorFromErrno(error)));
}

// The kernel's two-word form of the three sets.
using CapabilityWords = std::array<__user_cap_data_struct, 2>;

Status applyEffective(const CapabilityState& current, std::uint64_t effective)
{
    // Version 3 of the interface takes two 32-bit words for each set, hence the array of two. Pid
    // 0 means the calling thread.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    CapabilityWords words {};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const unsigned shift = 32 * static_cast<unsigned>(i);
        // Bits outside the permitted set are masked off, as capset refuses the whole call with
        // EPERM if the effective set holds one. Each word takes 32 bits: capability 33 lands in
        // words[1] as bit 1.
        words[i].effective = static_cast<std::uint32_t>((effective & current.permitted) >> shift);
        words[i].permitted = static_cast<std::uint32_t>(current.permitted >> shift);
        words[i].inheritable = static_cast<std::uint32_t>(current.inheritable >> shift);
    }
    if (syscall(SYS_capset, &header, words.data()) != 0)
        return failure("capset");
    return Status::ok();
}

} // namespace

std::optional<std::uint64_t> privilegeCapabilities(std::string_view name)
{
    for (const PrivilegeRow& row : kPrivileges)
        if (row.name == name)
            return row.capabilities;
    // Callers must test the optional itself and not its value, because 0 is a valid answer.
    return std::nullopt;
}

Result<CapabilityState> currentCapabilities()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    CapabilityWords words {};
    if (syscall(SYS_capget, &header, words.data()) != 0)
        return failure("capget");
    CapabilityState state;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const unsigned shift = 32 * static_cast<unsigned>(i);
        // Joins the two words again, the reverse of the split in applyEffective. The cast to 64
        // bits comes before the shift so that the upper word is not lost.
        state.effective |= std::uint64_t { words[i].effective } << shift;
        state.permitted |= std::uint64_t { words[i].permitted } << shift;
        state.inheritable |= std::uint64_t { words[i].inheritable } << shift;
    }
    return state;
}

Result<CapabilityState> setPrivilege(std::string_view name, bool enable)
{
    const auto capabilities = privilegeCapabilities(name);
    if (!capabilities)
        return Status::error("A specified privilege does not exist.", kNoSuchPrivilege);
    auto current = currentCapabilities();
    if (!current)
        return current.status();
    // SeRestorePrivilege has the mask 0xB (bits 0, 1 and 3). With 0x3 permitted and nothing
    // effective, enabling gives 0x3, and disabling from there gives 0. If none of its bits are
    // permitted, enabling leaves the set equal and capset is skipped.
    const std::uint64_t wanted
        = enable ? current->effective | (*capabilities & current->permitted) : current->effective & ~*capabilities;
    if (wanted != current->effective)
        if (Status applied = applyEffective(*current, wanted); !applied)
            return applied;
    // Still the state read before the change, which is what restoreCapabilities expects.
    return current;
}

Status restoreCapabilities(const CapabilityState& previous)
{
    const auto current = currentCapabilities();
    if (!current)
        return current.status();
    // The old set is cut down to what is permitted now before comparing, so a capability dropped
    // since then does not cause a needless capset.
    if ((previous.effective & current->permitted) == current->effective)
        return Status::ok();
    return applyEffective(*current, previous.effective);
}

} // namespace tw::privileges
