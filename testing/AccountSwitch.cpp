#include "testing/AccountSwitch.h"

#include "base/Sanitizers.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tw::testsupport {

bool handFolderTo(const std::string& folder, uid_t uid, gid_t gid)
{
    if (::geteuid() != 0)
        return false;
    std::error_code error;
    bool handed = ::chown(folder.c_str(), uid, gid) == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        handed = handed && ::lchown(entry.path().c_str(), uid, gid) == 0;
    return handed && !error;
}

std::vector<std::string> accountLauncher(const std::string& folder, uid_t uid, gid_t gid)
{
    const char* setpriv = "/usr/bin/setpriv";
    if (::geteuid() != 0 || ::access(setpriv, X_OK) != 0 || !handFolderTo(folder, uid, gid))
        return {};
    return { setpriv, "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--clear-groups" };
}

bool becomeAccount(uid_t uid, gid_t gid)
{
    // The groups first, while the process may still change them: setgid and
    // setuid alone keep root's, which open files of group root to the account.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
        return false;
    return ::getgroups(0, nullptr) == 0 && ::setuid(0) != 0;
}

int codeAsAccount(uid_t uid, gid_t gid, const std::function<int()>& run)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(becomeAccount(uid, gid) ? run() & 0xff : 255);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> processLimitLauncher(unsigned count)
{
    std::vector<std::string> words;
    if constexpr (kAddressSanitizer) {
        // The leak check at the program's end runs in a thread of its own,
        // which the limit refuses: the program would end by the checker's
        // failure rather than as it ends itself.
        const char* options = std::getenv("ASAN_OPTIONS");
        words = { "/usr/bin/env",
            "ASAN_OPTIONS=" + (options != nullptr ? std::string(options) + ":" : std::string()) + "detect_leaks=0" };
    }
    words.insert(words.end(), { "/usr/bin/prlimit", "--nproc=" + std::to_string(count), "--" });
    return words;
}

uid_t ownAccountId()
{
    // Far above the ids of real accounts and of user namespaces' ranges.
    return 2000000000u + static_cast<uid_t>(::getpid());
}

} // namespace tw::testsupport
