#include "platform/posix/SpawnSettings.h"

#include <fcntl.h>
#include <signal.h>

namespace tw {

SpawnSettings::SpawnSettings(const std::string& folder, int output, int errors, int input, int passed)
{
    posix_spawn_file_actions_init(&m_actions);
    if (input < 0)
        posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&m_actions, input, 0);
    const int targets[] = { output, errors };
    for (int fd = 1; fd <= 2; ++fd) {
        if (targets[fd - 1] < 0)
            posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&m_actions, targets[fd - 1], fd);
    }
    if (passed >= 0)
        posix_spawn_file_actions_adddup2(&m_actions, passed, kPassedDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&m_actions, passed >= 0 ? kPassedDescriptor + 1 : kPassedDescriptor);
    posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str());

    posix_spawnattr_init(&m_attributes);
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&m_attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    // Ignored signals stay ignored across exec; a started program begins
    // with every signal at its default.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
}

SpawnSettings::~SpawnSettings()
{
    posix_spawn_file_actions_destroy(&m_actions);
    posix_spawnattr_destroy(&m_attributes);
}

std::vector<char*> SpawnPointers(const std::vector<std::string>& texts)
{
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

} // namespace tw
