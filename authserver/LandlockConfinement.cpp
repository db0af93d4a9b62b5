/*
 * Builds a Landlock rule set from lists of paths and ports and applies it to the caller. Confine
 * asks the kernel for its ABI version, declares every right it wants controlled, adds one rule per
 * path or port, and enforces the set last. A right that is declared but granted by no rule is
 * denied. Until that last step, an error returns with none of the rules in force.
 */
#include "authserver/LandlockConfinement.h"

#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tw::authserver {
namespace landlock_confinement {

// LANDLOCK_ACCESS_FS_TRUNCATE (ABI 3) and the network rule (ABI 4), which
// older kernel headers lack.
constexpr std::uint64_t kTruncate = 1ULL << 14;
constexpr std::uint64_t kBindTcp = 1ULL << 0;
constexpr std::uint64_t kConnectTcp = 1ULL << 1;
constexpr int kRuleNetPort = 2;

// landlock_ruleset_attr up to its network field (ABI 4).
struct RulesetAttributes {
    // This field must stay first: Confine passes only its 8 bytes to kernels without the network
    // rule, and all 16 bytes to the others.
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;
};

// landlock_net_port_attr.
struct __attribute__((packed)) NetPortRule {
    std::uint64_t allowedAccess = 0;
    std::uint64_t port = 0;
};

constexpr std::uint64_t kReads = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
constexpr std::uint64_t kFileReads = LANDLOCK_ACCESS_FS_READ_FILE;

// The rights grow with the ABI because the kernel refuses a rule set that names a right it does
// not know. ABI 1 gets the base set, ABI 2 adds REFER (moving or linking between folders), and ABI
// 3 adds truncation.
std::uint64_t writes(int abi)
{
    std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR
        | LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR
        | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO
        | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        rights |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        rights |= kTruncate;
    return rights;
}

// Rights to create or remove entries apply to folders only, and the kernel refuses a rule that
// grants them on a plain file.
std::uint64_t fileWrites(int abi)
{
    return LANDLOCK_ACCESS_FS_WRITE_FILE | (abi >= 3 ? kTruncate : 0);
}

// Every file right of the ABI but the device ioctls, which stay allowed.
std::uint64_t handledFs(int abi)
{
    return writes(abi) | kReads | LANDLOCK_ACCESS_FS_EXECUTE;
}

Status failure(const std::string& what)
{
    return Status::error(what + ": " + std::strerror(errno), errno);
}

Status addPathRule(int ruleset, const std::string& path, std::uint64_t rights, int flags)
{
    // O_PATH only identifies the file or folder without opening its content. The descriptor may
    // close on return, as the rule keeps its own reference.
    const UniqueFd target(::open(path.c_str(), O_PATH | O_CLOEXEC | flags));
    if (!target.isValid())
        return failure("cannot open " + path);
    landlock_path_beneath_attr rule {};
    rule.allowed_access = rights;
    rule.parent_fd = target.get();
    if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
        return failure("cannot allow access to " + path);
    return Status::ok();
}

Status addPathRules(int ruleset, const std::vector<std::string>& paths, std::uint64_t rights, int flags)
{
    for (const std::string& path : paths)
        if (Status added = addPathRule(ruleset, path, rights, flags); !added.isOk())
            return added;
    return Status::ok();
}

} // namespace landlock_confinement

int LandlockAbi()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? static_cast<int>(abi) : 0;
}

Status Confine(const ConfinementRules& rules)
{
    using namespace landlock_confinement;
    const int abi = LandlockAbi();
    if (abi == 0)
        return Status::error("the kernel offers no Landlock");
    RulesetAttributes attributes;
    attributes.handledFs = handledFs(abi);
    // Kernels before the network rule take only the file-system field.
    const bool network = abi >= 4;
    if (network)
        attributes.handledNet = kBindTcp | kConnectTcp;
    const std::size_t size = network ? sizeof attributes : sizeof attributes.handledFs;
    const UniqueFd ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (!ruleset.isValid())
        return failure("cannot create a Landlock rule set");
    const int id = ruleset.get();
    // Each entry pairs a list with its rights and extra open flags; O_DIRECTORY makes a folder
    // entry that names a plain file fail. Execution is granted for readFolders alone, so a file in
    // a write folder cannot be run unless a read folder covers it too.
    const std::pair<const std::vector<std::string>*, std::pair<std::uint64_t, int>> pathRules[] = {
        { &rules.writeFolders, { writes(abi) | kReads, O_DIRECTORY } },
        { &rules.writeFiles, { fileWrites(abi) | kFileReads, 0 } },
        { &rules.readFolders, { kReads | LANDLOCK_ACCESS_FS_EXECUTE, O_DIRECTORY } },
        { &rules.readFiles, { kFileReads, 0 } },
    };
    for (const auto& [paths, access] : pathRules)
        if (Status added = addPathRules(id, *paths, access.first, access.second); !added.isOk())
            return added;
    // Binding is declared as handled but no rule here grants it, so every TCP bind is refused.
    if (network) {
        for (const std::uint16_t port : rules.connectPorts) {
            NetPortRule rule;
            rule.allowedAccess = kConnectTcp;
            rule.port = port;
            if (::syscall(SYS_landlock_add_rule, id, kRuleNetPort, &rule, 0) != 0)
                return failure("cannot allow connections to port " + std::to_string(port));
        }
    }
    // The kernel demands this of a caller without CAP_SYS_ADMIN, so it must precede the
    // restriction.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return failure("cannot drop new privileges");
    // This binds the calling thread and whatever it starts later, so Confine belongs before other
    // threads exist. It cannot be undone.
    if (::syscall(SYS_landlock_restrict_self, id, 0) != 0)
        return failure("cannot restrict the process");
    return Status::ok();
}

} // namespace tw::authserver
