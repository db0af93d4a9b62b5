#pragma once
// A control group (cgroup v2) for one script run, made in the agent's
// folder of run groups (RunCgroups) where the agent may make one. The run's
// program starts in it (RunSpawn.h), or its keeper moves itself into it
// before it starts the program, so everything the run starts belongs to it,
// even a process whose parent is gone. Kill ends them all.
//
// One RunCgroup per run, used by the thread that runs it; the agent's
// RunCgroups hands them out and keeps the empty ones for later runs.

#include "platform/posix/UniqueFd.h"

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw::agent {

class RunCgroup {
public:
    // A new group below the agent's own; nothing when cgroup v2 is not
    // mounted or the agent's group cannot have one more (no rights, or
    // controllers that forbid it).
    static std::optional<RunCgroup> Create();
    // A new group in the folder `parent`; nothing as above.
    static std::optional<RunCgroup> CreateIn(const std::string& parent);
    // The agent's own group's folder, where its folder of run groups is
    // made; empty when cgroup v2 is not mounted.
    static std::string ParentFolder();
    RunCgroup(RunCgroup&& other) noexcept;
    RunCgroup& operator=(RunCgroup&&) = delete;
    RunCgroup(const RunCgroup&) = delete;
    // Kills what is left and removes the group.
    ~RunCgroup();

    // cgroup.procs of the group, open for reading and writing: a process
    // that writes "0" to it moves into the group, and reading it lists the
    // group's processes.
    int ProcsFd() const { return m_procs.get(); }
    // The group's folder, open: where a process starts into the group.
    int FolderFd() const { return m_folder.get(); }
    // Kills (SIGKILL) every process of the group at once (cgroup.kill),
    // without waiting for them to end; nothing where the kernel has no
    // cgroup.kill.
    void SendKill() const;
    // Kills (SIGKILL) every process of the group and waits, up to a few
    // seconds, until none is left.
    void Kill() const;
    // No process belongs to the group.
    bool Empty() const;

private:
    RunCgroup(std::string path, UniqueFd folder, UniqueFd procs);

    std::string m_path;
    UniqueFd m_folder;
    UniqueFd m_procs;
};

// The groups of one agent's runs, in a folder of the agent's own below its
// group ("tarnwell-agent-XXXXXX"), made with the object; where it goes is
// found once. A group its run left empty is kept for a later run rather
// than removed and made again (up to kKept of them); the kept groups and
// the folder are removed with the object.
//
// Given the run guard program (RunGuardMain.cpp), the object also starts
// it, once, in a session of its own, with the folder's path and the read
// end of a pipe whose other end only the object holds, until it has removed
// the folder. When the agent is gone first, killed or crashed, the system
// closes that end, and the guard kills every process left in the folder
// (GuardEnd::KillRuns: a run that has no keeper does not outlive its agent)
// or waits until the runs' keepers have ended theirs, and removes the
// folder with its groups. Safe from any thread.
enum class GuardEnd { KillRuns, AwaitKeepers };

class RunCgroups {
public:
    static constexpr std::size_t kKept = 16;

    // `guard`: the guard program's path; empty for none.
    explicit RunCgroups(const std::string& guard = {}, GuardEnd end = GuardEnd::KillRuns);
    ~RunCgroups();
    RunCgroups(const RunCgroups&) = delete;
    RunCgroups& operator=(const RunCgroups&) = delete;

    // The folder of the groups; empty when the agent may make none.
    const std::string& Folder() const { return m_folder; }
    // The guard runs and, should the agent die, kills the folder's
    // processes at once.
    bool Guarded() const { return m_guard > 0 && m_killsAtOnce && m_end == GuardEnd::KillRuns; }
    // The guard's pid, a child of the agent in a session of its own; -1 for none.
    pid_t Guard() const { return m_guard; }
    // An empty group for a run; nothing, with errno set, when the agent may
    // make none.
    std::optional<RunCgroup> Take();
    // A run's group once nothing of the run should run any more: kept when
    // no process is left in it, else killed and removed.
    void Give(RunCgroup&& group);

private:
    void startGuard(const std::string& guard);

    const GuardEnd m_end;
    std::string m_folder;
    bool m_killsAtOnce = false;
    pid_t m_guard = -1;
    UniqueFd m_guardPipe; // the end whose closing sets the guard off
    std::mutex m_lock;
    std::vector<RunCgroup> m_kept;
};

} // namespace tw::agent
