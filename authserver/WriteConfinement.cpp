/*
 * Builds a Landlock rule set and applies it to the caller. ConfineWrites asks for the ABI version,
 * declares the write rights that version knows, adds one rule per folder and file, and enforces
 * the set as its last step. Declared rights are denied wherever no rule grants them. An error
 * before that last step returns early without any write being restricted.
 */
#include "authserver/WriteConfinement.h"

#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw::authserver {
namespace {

// LANDLOCK_ACCESS_FS_TRUNCATE (ABI 3), which older kernel headers lack.
constexpr std::uint64_t kTruncate = 1ULL << 14;

// The write rights of each ABI version; reading and running are not handled,
// so they stay allowed everywhere.
std::uint64_t handledWrites(int abi)
{
    std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR
        | LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR
        | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO
        | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // A kernel rejects rights it does not know, so newer ones are added by version. This one
    // covers moving and linking files between folders.
    if (abi >= 2)
        rights |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        rights |= kTruncate;
    return rights;
}

// Rules on plain files accept only rights that apply to files; creating or removing entries would
// be refused. ABI 1 and 2 give writing alone, ABI 3 adds truncation.
std::uint64_t fileWrites(int abi)
{
    return LANDLOCK_ACCESS_FS_WRITE_FILE | (abi >= 3 ? kTruncate : 0);
}

// Reads errno, so it must directly follow the failed call.
Status failure(const std::string& what)
{
    return Status::error(what + ": " + std::strerror(errno), errno);
}

Status addRule(int ruleset, const std::string& path, std::uint64_t rights, int flags)
{
    // O_PATH only identifies the target, without opening it for reading or writing. For folders,
    // O_DIRECTORY makes a path to a plain file fail.
    const UniqueFd target(::open(path.c_str(), O_PATH | O_CLOEXEC | flags));
    if (!target.isValid())
        return failure("cannot open " + path);
    landlock_path_beneath_attr rule {};
    rule.allowed_access = rights;
    rule.parent_fd = target.get();
    if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
        return failure("cannot allow writes to " + path);
    return Status::ok();
}

} // namespace

int LandlockAbi()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? static_cast<int>(abi) : 0;
}

Status ConfineWrites(const WriteRules& rules)
{
    const int abi = LandlockAbi();
    if (abi == 0)
        return Status::error("the kernel offers no Landlock");
    landlock_ruleset_attr attributes {};
    attributes.handled_access_fs = handledWrites(abi);
    const UniqueFd ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0)));
    if (!ruleset.isValid())
        return failure("cannot create a Landlock rule set");
    for (const std::string& folder : rules.folders)
        if (Status added = addRule(ruleset.get(), folder, handledWrites(abi), O_DIRECTORY); !added.isOk())
            return added;
    for (const std::string& file : rules.files)
        if (Status added = addRule(ruleset.get(), file, fileWrites(abi), 0); !added.isOk())
            return added;
    // Landlock requires this of a process without CAP_SYS_ADMIN. It cannot be undone and stays set
    // even if the next call fails.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return failure("cannot drop new privileges");
    // Takes effect for the calling thread and whatever it starts later, so it belongs before other
    // threads are started.
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0)
        return failure("cannot restrict the process");
    return Status::ok();
}

} // namespace tw::authserver
