/*
 * Finds the account's home folder from the environment or, failing that, the account database, and
 * derives the data folder from it. Both results are computed afresh on each call, and an empty
 * string means there is no usable folder.
 */
#include "platform/posix/AccountHome.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tw {
namespace AccountHome {

std::string databaseHome()
{
    std::vector<char> buffer(4096);
    for (;;) {
        passwd entry {};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit: the buffer doubles from 4096 up to 1 MiB, after
        // which the lookup gives up.
        if (error == ERANGE && buffer.size() < (1U << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // The name points into the local buffer, so it is copied out before returning.
        return error == 0 && found != nullptr && found->pw_dir != nullptr ? std::string(found->pw_dir) : std::string();
    }
}

} // namespace AccountHome

std::string accountHomeFolder()
{
    const char* variable = std::getenv("HOME");
    std::string home = variable != nullptr && *variable != '\0' ? std::string(variable) : AccountHome::databaseHome();
    // "/home/a//" becomes "/home/a", and "///" shrinks to "/", which counts as no home.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home == "/" ? std::string() : home;
}

std::string accountDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        return data;
    const std::string home = accountHomeFolder();
    return home.empty() ? home : home + "/.local/share";
}

} // namespace tw
