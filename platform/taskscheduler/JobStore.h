#pragma once
// The project's own scheduled jobs: one folder (the root) of job files, each
// "<name>.job" with the job's fields, and "<name>.state" with the process of
// its last run and that run's exit code. Nothing runs jobs by their
// triggers: the triggers are descriptions kept with the job.
//
// Job file: UTF-8 lines "key=value" (values hold no line ends): app_name,
// one "param" per argument, work_dir, comment, creator, account, priority,
// max_run_time, one "trigger" per trigger. State file: "pid=<process>",
// "exit_code=<code>", and until a run's end is recorded "run=<identity>",
// the number the system gave the run's process (its pidfd's inode), which
// no later holder of the process number has; a state without it is still
// read.
//
// Status: 0x41301 (running) while the process of the last run lives (one
// that is not the process started, or started after the state was written,
// only took its number), else 0x41300 (ready) for a job with triggers and
// 0x41305 (not scheduled) without. A run starts the program by posix_spawn
// from the argument vector, in a process group of its own; the exit code is
// known once this process, the run's parent, has collected it; a run that a
// signal ended has 128 + the signal, as a shell gives it (Terminate's
// SIGTERM: 143). A run without a working folder starts in "/", and a
// relative one is taken from "/" (never from the caller's folder); it gets
// the caller's environment, a relative path setting made whole
// (SettingPaths.h). Terminate ends the run's process group, signalled
// through a pidfd of the run, so that a run that has ended is "not running"
// and never a process that took its number. Runs are started one at a time,
// across processes too, under the lock file ".run.lock" in the root, so that
// a job started twice at once runs once. The end of a run is collected and
// recorded under the same lock, so that it never writes over a run that
// another thread has just started; a state's temporaries that a killed write
// left are removed then. A job file has no lock of its own: the temporaries
// of a killed Write stay.
//
// A job that runs is not deleted: its state is what ends the run.
//
// Errors carry Windows error codes: 2 for a job that does not exist, the
// system's error for a job file that is there but cannot be read whole
// (never a job of the fields read before the failure), 123 for a name that
// is no plain file name (empty, longer than 511 bytes, with "/", a leading
// "." or a control character), 206 (ERROR_FILENAME_EXCED_RANGE) for a job
// to store or run whose "<name>.state" would pass the 255 bytes of a folder
// entry (a name longer than 249 bytes: such a job has no state, and is
// still listed, read and deleted), 0x8004130B when a job to end does not
// run, 170 (ERROR_BUSY) for a job to delete that runs. An object is used by
// one thread at a time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

namespace tw::tasks {

inline constexpr std::uint32_t kStatusReady = 0x41300;
inline constexpr std::uint32_t kStatusRunning = 0x41301;
inline constexpr std::uint32_t kStatusNotScheduled = 0x41305;
inline constexpr std::uint32_t kTaskNotRunning = 0x8004130B;

struct Job {
    std::string name;
    std::string appName;
    std::vector<std::string> params;
    std::string workDir;
    std::string comment;
    std::string creator;
    std::string account;
    int priority = 32;
    std::uint32_t maxRunTime = 259200000;
    std::vector<std::string> triggers;
};

class JobStore {
public:
    explicit JobStore(std::filesystem::path root);
    // TARNWELL_TASKS_ROOT, or /var/lib/tarnwell/tasks.
    static std::filesystem::path DefaultRoot();

    // The names of the jobs, sorted.
    Result<std::vector<std::string>> Names() const;
    Result<Job> Read(const std::string& name) const;
    // Creates or replaces the job (the folder is made 0700 when missing).
    Status Write(const Job& job) const;
    Status Delete(const std::string& name) const;

    Result<std::uint32_t> JobStatus(const std::string& name) const;
    // The exit code of the last run that ended; 0 before any.
    Result<std::uint32_t> ExitCode(const std::string& name) const;
    Status Run(const std::string& name) const;
    Status Terminate(const std::string& name) const;

private:
    struct State {
        long pid = 0;
        std::uint32_t exitCode = 0;
        std::uint64_t run = 0; // the run's process identity; 0 when unknown
        std::int64_t recordedAt = 0; // when the state was written, ns of the wall clock
    };
    // A job whose last run has ended, with the run lock held until it goes.
    struct IdleJob {
        Job job;
        State state;
        UniqueFd lock;
    };
    // Whether the caller holds the run lock already.
    enum class RunLock { Held, Free };
    // The state as its file gives it; an error when the file is there but
    // cannot be read.
    Result<State> readState(const std::string& name) const;
    // The state, with a run of this process that has ended collected and
    // recorded under the run lock (taken here unless `lock` is Held).
    Result<State> currentState(const std::string& name, RunLock lock) const;
    // The job and its state under the run lock; `running` while its last
    // run lives.
    Result<IdleJob> idleJob(const std::string& name, const Status& running) const;
    // Under the run lock; removes the temporaries of a killed state write.
    Status writeState(const std::string& name, const State& state) const;
    std::filesystem::path file(const std::string& name, std::string_view suffix) const;

    std::filesystem::path m_root;
};

} // namespace tw::tasks
