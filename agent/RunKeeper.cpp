#include "agent/RunKeeper.h"

#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <spawn.h>

#include <cerrno>
#include <vector>

namespace tw::agent {
namespace run_keeper {

// A descriptor at one of the keeper's fixed positions is copied above them
// first, so that no move of the spawn overwrites one still to be moved.
bool aboveFixedPositions(int& fd, UniqueFd& copy)
{
    if (fd < 0 || fd > kKeeperGroup)
        return true;
    copy.reset(::fcntl(fd, F_DUPFD_CLOEXEC, kKeeperGroup + 1));
    fd = copy.get();
    return copy.isValid();
}

class KeeperSettings : public SpawnObjects {
public:
    KeeperSettings(int output, int errors, int report, int cgroup)
    {
        posix_spawn_file_actions_t* const fileActions = actions();
        posix_spawn_file_actions_addopen(fileActions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(fileActions, output, 1);
        posix_spawn_file_actions_adddup2(fileActions, errors, 2);
        posix_spawn_file_actions_adddup2(fileActions, report, kKeeperReport);
        if (cgroup >= 0)
            posix_spawn_file_actions_adddup2(fileActions, cgroup, kKeeperGroup);
        posix_spawn_file_actions_addclosefrom_np(fileActions, cgroup >= 0 ? kKeeperGroup + 1 : kKeeperGroup);
        // A session of its own from the start, and every signal blocked
        // until the keeper waits for them; none of the agent's ignored.
        SetOwnSessionAllSignalsBlocked(*attributes());
    }
};

} // namespace run_keeper

pid_t StartKeeper(const std::string& keeper, const KeeperLaunch& launch)
{
    int output = launch.output;
    int errors = launch.errors;
    int report = launch.report;
    int cgroup = launch.cgroup;
    UniqueFd copies[4];
    if (!run_keeper::aboveFixedPositions(output, copies[0]) || !run_keeper::aboveFixedPositions(errors, copies[1])
        || !run_keeper::aboveFixedPositions(report, copies[2]) || !run_keeper::aboveFixedPositions(cgroup, copies[3]))
        return -1;
    const run_keeper::KeeperSettings settings(output, errors, report, cgroup);

    std::vector<char*> arguments { const_cast<char*>(keeper.c_str()), const_cast<char*>(launch.folder->c_str()) };
    for (char* const* argument = launch.argv; *argument != nullptr; ++argument)
        arguments.push_back(*argument);
    arguments.push_back(nullptr);

    pid_t pid = -1;
    const int error
        = ::posix_spawn(&pid, keeper.c_str(), settings.Actions(), settings.Attributes(), arguments.data(), launch.envp);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

} // namespace tw::agent
