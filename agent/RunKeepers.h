#pragma once
// RunKeepers: how one agent starts its script runs' programs, the keepers
// (RunKeeper.h) of its runs while they live, the runs' control groups
// (RunCgroup.h), and the end of what a run leaves behind when its keeper is
// gone.
//
// Where the agent may make control groups, the kernel starts a process
// straight into one (RunSpawn.h) and the guard of the agent's groups runs
// (RunCgroups), a run's program starts in its group with the agent as its
// parent and no keeper: its group ends what it leaves, and the guard what it
// leaves should the agent die. A run then starts one process, as a plain
// start of its program does, and such an agent starts no run for which it
// cannot make a group. Otherwise, or when asked (RunStart), a keeper starts
// the program, in the run's group where there is one, and the guard only
// removes the groups once the keepers have ended their runs.
//
// Where no control group can be made for a run (RunCgroup.h), the agent
// makes itself the child subreaper of its runs (AdoptOrphans): a process
// whose keeper was killed, by the run itself (`kill -9 $PPID`) or anyone,
// then becomes a child of the agent instead of init's. After every such run
// EndLeftovers kills (SIGKILL) what is left: every child of the agent
// outside the agent's own session that is not a live keeper or program, that
// is a process of a run whose keeper is gone, also one that moved to a
// session of its own. The agent's children are read from its threads'
// children lists; on a kernel without them from all of the host's
// processes, where every process of the run's session and process group
// (both of which the keeper makes with its own pid) is killed too. The
// agent's own children among them are reaped, and the search repeats until
// it finds nothing, so what a dying process started, which then comes to
// the agent, is found too. Children the agent starts otherwise stay in its
// session and are left alone, and so is the guard of the run groups, in a
// session of its own.
//
// A keeper that reported has left nothing (RunKeeper.h): EndLeftovers is
// for runs whose keeper was killed.
//
// The keeper and guard programs are those beside the running program
// ("TarnwellRunKeeper" and "TarnwellRunGuard" in the folder of
// /proc/self/exe), where the agent's installation puts them.
//
// One object per agent, shared by the runs of every connection and safe from
// any thread: keepers and programs start side by side, but never while a
// search for leftovers runs, so a search never takes one being born for a
// leftover.

#include "agent/RunCgroup.h"
#include "agent/RunKeeper.h"
#include "agent/RunSpawn.h"
#include "platform/posix/UniqueFd.h"

#include <atomic>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

namespace tw::agent {

inline constexpr const char* kGuardProgram = "TarnwellRunGuard";

enum class RunStart {
    DirectWherePossible, // straight into the run's group where the agent may, else through a keeper
    ThroughKeeper, // always through a keeper, in the run's group where there is one
};

class RunKeepers {
public:
    explicit RunKeepers(RunStart start = RunStart::DirectWherePossible);
    // Keepers started from the program `keeper`.
    RunKeepers(std::string keeper, RunStart start);

    // The keeper program's path.
    const std::string& Keeper() const { return m_keeper; }
    // The runs' control groups.
    RunCgroups& Groups() { return m_groups; }
    // Runs start straight into their groups (StartDirect), with no keeper.
    bool StartsDirectly() const { return m_direct; }
    // The kernel would not start a process into a group: later runs start
    // through keepers.
    void DirectRefused() { m_direct = false; }
    // StartKeeper, recorded as live; -1 with errno set when it failed.
    pid_t Start(const KeeperLaunch& launch);
    // StartInGroup, the program recorded as live: its standard input the
    // agent's /dev/null, and a session of its own where the agent has a
    // controlling terminal, else a process group of its own in the agent's
    // session (a session is what keeps a program from a terminal, and each
    // costs the kernel a scheduling group: 0.06 ms of a run here).
    DirectStart StartDirect(DirectLaunch launch);
    // The keeper or program has been waited for.
    void Ended(pid_t child);
    // Kills and reaps the leftovers of the run whose keeper was `keeper`.
    void EndLeftovers(pid_t keeper);

    // Makes the calling process the child subreaper of its descendants.
    static void AdoptOrphans();

private:
    // One round of EndLeftovers: kills what it finds (`found`) and returns
    // the agent's children among them, to be reaped.
    std::vector<pid_t> killLeftovers(pid_t keeper, bool& found);

    const std::string m_keeper;
    const UniqueFd m_noInput; // /dev/null, open for reading
    const bool m_ownSessions; // the agent has a controlling terminal
    RunCgroups m_groups;
    std::atomic<bool> m_direct;
    std::shared_mutex m_starting; // shared by starts, taken whole by a search for leftovers
    std::mutex m_lock; // over m_live
    std::multiset<pid_t> m_live; // a pid may be given again before its old keeper is marked ended
};

} // namespace tw::agent
