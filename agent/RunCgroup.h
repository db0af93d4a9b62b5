#pragma once
// A control group (cgroup v2) for one script run, made below the agent's own
// group where the agent may make one; the run's keeper moves itself into it
// before it starts the program, so everything the run starts belongs to it,
// even a process whose keeper is gone. Kill ends them all.
//
// One object per run, used by the thread that runs it.

#include "platform/posix/UniqueFd.h"

#include <optional>
#include <string>

namespace tw::agent {

class RunCgroup {
public:
    // A new group; nothing when cgroup v2 is not mounted or the agent's
    // group cannot have one more (no rights, or controllers that forbid it).
    static std::optional<RunCgroup> Create();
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

private:
    RunCgroup(std::string path, UniqueFd procs);

    std::string m_path;
    UniqueFd m_procs;
};

} // namespace tw::agent
