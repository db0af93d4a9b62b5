#pragma once
// A control group (cgroup v2) for one script run, made below the agent's own
// group where the agent may make one; the run's keeper moves itself into it
// before it starts the program, so everything the run starts belongs to it,
// even a process whose keeper is gone. Kill ends them all.
//
// One RunCgroup per run, used by the thread that runs it; the agent's
// RunCgroups hands them out and keeps the empty ones for later runs.

#include "platform/posix/UniqueFd.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw::agent {

class RunCgroup {
public:
    // A new group; nothing when cgroup v2 is not mounted or the agent's
    // group cannot have one more (no rights, or controllers that forbid it).
    static std::optional<RunCgroup> Create();
    // A new group in the folder `parent` (ParentFolder()); nothing as above.
    static std::optional<RunCgroup> CreateIn(const std::string& parent);
    // The agent's own group's folder, where its runs' groups are made; empty
    // when cgroup v2 is not mounted.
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
    // Kills (SIGKILL) every process of the group and waits, up to a few
    // seconds, until none is left.
    void Kill() const;
    // No process belongs to the group.
    bool Empty() const;

private:
    RunCgroup(std::string path, UniqueFd procs);

    std::string m_path;
    UniqueFd m_procs;
};

// The groups of one agent's runs. Where they are made is found once, and a
// group its run left empty is kept for a later run rather than removed and
// made again (up to kKept of them); the kept groups are removed with the
// object. Safe from any thread.
class RunCgroups {
public:
    static constexpr std::size_t kKept = 16;

    RunCgroups();
    RunCgroups(const RunCgroups&) = delete;
    RunCgroups& operator=(const RunCgroups&) = delete;

    // An empty group for a run; nothing when the agent may make none.
    std::optional<RunCgroup> Take();
    // A run's group once the run's keeper has been waited for: kept when no
    // process is left in it, else killed and removed.
    void Give(RunCgroup&& group);

private:
    const std::string m_parent;
    std::mutex m_lock;
    std::vector<RunCgroup> m_kept;
};

} // namespace tw::agent
