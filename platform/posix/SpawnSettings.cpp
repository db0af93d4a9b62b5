/*
 * Prepares what posix_spawn needs: SpawnObjects pairs the initialisation and destruction of both
 * objects, and SpawnSettings fills them. The child carries out the file actions in the order they
 * were added, so the order of the calls in the constructor matters.
 */
#include "platform/posix/SpawnSettings.h"

#include <fcntl.h>
#include <signal.h>

namespace tw {

SpawnObjects::SpawnObjects()
{
    posix_spawn_file_actions_init(&m_actions);
    posix_spawnattr_init(&m_attributes);
}

SpawnObjects::~SpawnObjects()
{
    posix_spawn_file_actions_destroy(&m_actions);
    posix_spawnattr_destroy(&m_attributes);
}

SpawnSettings::SpawnSettings(const std::string& folder, int output, int errors, int input, int passed)
{
    posix_spawn_file_actions_t* const fileActions = actions();
    if (input < 0)
        posix_spawn_file_actions_addopen(fileActions, 0, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(fileActions, input, 0);
    const int targets[] = { output, errors };
    // With output 7 and errors -1, descriptor 1 becomes a copy of 7 and 2 opens /dev/null.
    for (int fd = 1; fd <= 2; ++fd) {
        if (targets[fd - 1] < 0)
            posix_spawn_file_actions_addopen(fileActions, fd, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(fileActions, targets[fd - 1], fd);
    }
    if (passed >= 0)
        posix_spawn_file_actions_adddup2(fileActions, passed, kPassedDescriptor);
    // Closes from 4 up with a passed descriptor, from 3 up without. It must come after the copies,
    // whose sources it may close.
    posix_spawn_file_actions_addclosefrom_np(fileActions, passed >= 0 ? kPassedDescriptor + 1 : kPassedDescriptor);
    // Without a folder the program keeps the starter's, as it is: one whose
    // folder was removed has no name for it to change to.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(fileActions, folder.c_str());

    posix_spawnattr_t* const spawnAttributes = attributes();
    // Group 0 makes the child the leader of a new group numbered by its own pid.
    posix_spawnattr_setpgroup(spawnAttributes, 0);
    SetDefaultSignals(*spawnAttributes, POSIX_SPAWN_SETPGROUP);
}

void SetDefaultSignals(posix_spawnattr_t& attributes, short flags)
{
    // Setting the flags replaces earlier ones, so a caller's own flag, such as
    // POSIX_SPAWN_SETPGROUP, has to come in through `flags`. The mask and the default set below
    // count only with their flags set.
    posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Ignored signals stay ignored across exec; a started program begins
    // with every signal at its default.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
}

void SetOwnSessionAllSignalsBlocked(posix_spawnattr_t& attributes)
{
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t all;
    sigfillset(&all);
    // A blocked mask survives exec: a signal sent early stays pending until the program unblocks
    // it.
    posix_spawnattr_setsigmask(&attributes, &all);
    posix_spawnattr_setsigdefault(&attributes, &all);
}

std::vector<char*> SpawnPointers(const std::vector<std::string>& texts)
{
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    // The pointers lead into the strings themselves, so changing or moving a text can leave its
    // pointer dangling.
    for (const std::string& text : texts)
        result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

} // namespace tw
