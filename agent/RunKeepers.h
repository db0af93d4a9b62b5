#pragma once
// RunKeepers: the keepers (RunKeeper.h) of one agent's script runs while
// they live, the runs' control groups (RunCgroup.h), and the end of what a
// run leaves behind when its keeper is gone.
//
// Where no control group can be made for a run (RunCgroup.h), the agent
// makes itself the child subreaper of its runs (AdoptOrphans): a process
// whose keeper was killed, by the run itself (`kill -9 $PPID`) or anyone,
// then becomes a child of the agent instead of init's. After every such run
// EndLeftovers kills (SIGKILL) what is left: every child of the agent
// outside the agent's own session that is not a live keeper, that is a
// process of a run whose keeper is gone, also one that moved to a session of
// its own. The agent's children are read from its threads' children lists;
// on a kernel without them from all of the host's processes, where every
// process of the run's session and process group (both of which the keeper
// makes with its own pid) is killed too. The agent's own children among them
// are reaped, and the search repeats until it finds nothing, so what a dying
// process started, which then comes to the agent, is found too. Children the
// agent starts otherwise stay in its session and are left alone.
//
// A keeper that reported has left nothing (RunKeeper.h): EndLeftovers is
// for runs whose keeper was killed.
//
// The keeper program is the one beside the running program ("TarnwellRunKeeper"
// in the folder of /proc/self/exe), where the agent's installation puts it.
//
// One object per agent, shared by the runs of every connection and safe from
// any thread: keepers are started under its lock, so a search never takes a
// keeper being born for a leftover.

#include "agent/RunCgroup.h"
#include "agent/RunKeeper.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tw::agent {

class RunKeepers {
public:
    RunKeepers();
    // Keepers started from the program `keeper`.
    explicit RunKeepers(std::string keeper);

    // The keeper program's path.
    const std::string& Keeper() const { return m_keeper; }
    // The runs' control groups.
    RunCgroups& Groups() { return m_groups; }
    // StartKeeper, recorded as live; -1 with errno set when it failed.
    pid_t Start(const KeeperLaunch& launch);
    // The keeper has been waited for.
    void Ended(pid_t keeper);
    // Kills and reaps the leftovers of the run whose keeper was `keeper`.
    void EndLeftovers(pid_t keeper);

    // Makes the calling process the child subreaper of its descendants.
    static void AdoptOrphans();

private:
    // One round of EndLeftovers: kills what it finds (`found`) and returns
    // the agent's children among them, to be reaped.
    std::vector<pid_t> killLeftovers(pid_t keeper, bool& found);

    const std::string m_keeper;
    RunCgroups m_groups;
    std::mutex m_lock;
    std::multiset<pid_t> m_live; // a pid may be given again before its old keeper is marked ended
};

} // namespace tw::agent
