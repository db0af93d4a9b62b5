#include "platform/taskscheduler/JobStore.h"

#include "base/ControlCharacters.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/text/DecimalText.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/ExitStatus.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/FileText.h"
#include "platform/posix/ProcessFd.h"
#include "platform/posix/SettingPaths.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

extern char** environ;

namespace tw::tasks {

namespace {

constexpr std::size_t kMaxNameBytes = 511;
// A folder entry holds 255 bytes; "<name>.state" is the longer of a job's
// two file names.
constexpr std::size_t kMaxEntryBytes = 255;
constexpr std::string_view kStateSuffix = ".state";
constexpr std::uint32_t kInvalidName = 123; // ERROR_INVALID_NAME
// Beside the jobs' files; no job's name starts with ".".
constexpr const char* kRunLockFile = ".run.lock";

bool validName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameBytes && name.front() != '.'
        && std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || IsControlCharacter(c); });
}

bool validValue(const std::string& value)
{
    return value.find_first_of("\r\n") == std::string::npos;
}

// A job whose state file cannot be named could be stored but never run.
Status stateFileRoom(const std::string& name)
{
    if (name.size() + kStateSuffix.size() <= kMaxEntryBytes)
        return Status::ok();
    return Status::error("job name too long: its state file \"" + name + std::string(kStateSuffix)
            + "\" would be longer than the " + std::to_string(kMaxEntryBytes) + " bytes of a file name",
        static_cast<int>(winerror::ERROR_FILENAME_EXCED_RANGE));
}

Status errnoStatus(const std::string& what, int error)
{
    return Status::error(what, static_cast<int>(winerror::ErrorFromErrno(error)));
}

Status notFound(const std::string& name)
{
    return Status::error("no job " + name, static_cast<int>(winerror::ERROR_FILE_NOT_FOUND));
}

// Slack between when a run's process started and when its state was
// written: file times come from a clock that lags by up to a tick.
constexpr std::int64_t kStartSlackNs = 1'000'000'000;

// Held at the limits of 64 bits: a state file dated past 2262 (ext4 keeps
// times up to 2446, tmpfs up to 2^63 seconds) would overflow them.
std::int64_t nanoseconds(const timespec& time)
{
    constexpr std::int64_t kPerSecond = 1'000'000'000;
    constexpr std::int64_t kMostSeconds = std::numeric_limits<std::int64_t>::max() / kPerSecond - 1;
    if (time.tv_sec > kMostSeconds)
        return std::numeric_limits<std::int64_t>::max();
    if (time.tv_sec < -kMostSeconds)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(time.tv_sec) * kPerSecond + time.tv_nsec;
}

// When the process started, in nanoseconds of the wall clock; nothing when
// its start tick (the 22nd field of /proc/<pid>/stat) cannot be read.
std::optional<std::int64_t> processStart(const std::string& afterName)
{
    std::istringstream fields(afterName);
    std::string field;
    for (int number = 3; number <= 22 && fields >> field; ++number)
        if (number == 22) {
            timespec real {};
            timespec boot {};
            const long ticks = ::sysconf(_SC_CLK_TCK);
            if (ticks <= 0 || ::clock_gettime(CLOCK_REALTIME, &real) != 0
                || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
                return std::nullopt;
            const unsigned long long started = std::strtoull(field.c_str(), nullptr, 10);
            return nanoseconds(real) - nanoseconds(boot)
                + std::int64_t(started * 1'000'000'000ULL / std::uint64_t(ticks));
        }
    return std::nullopt;
}

// The fields of /proc/<pid>/stat after the process's name, its state
// first; empty when they cannot be read.
std::string statAfterName(long pid)
{
    const std::string text = readFileText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return {};
    return text.substr(close + 2);
}

// Whether the process whose stat fields these are started before a state
// was written (`recordedAt`), as the run that state names did; a start that
// cannot be read, or a state without a time, counts as the run.
bool startedByTheRun(const std::string& afterName, std::int64_t recordedAt)
{
    const std::optional<std::int64_t> started = processStart(afterName);
    return !started || recordedAt == 0 || *started - kStartSlackNs <= recordedAt;
}

// The process group of a pidfd's process (Linux 6.9), not in every
// system's headers.
constexpr unsigned kSignalProcessGroup = 1U << 2;

int sendSignal(const UniqueFd& process, int signal, unsigned flags)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, process.get(), signal, nullptr, flags));
}

// The number the system gives the process a pidfd holds: its pidfs inode,
// never given to another process before the next start of the system. (A
// kernel before 6.9 gives every pidfd the same one, and the run is told by
// its start alone.)
std::uint64_t processIdentity(int process)
{
    struct stat facts { };
    return ::fstat(process, &facts) == 0 ? std::uint64_t(facts.st_ino) : 0;
}

// A pidfd of the process numbered `pid` when it is the run a state names:
// the process the run was started as (`run`, its identity; 0 in a state
// written before runs had one), started before the state was written
// (`recordedAt`, which tells the run from a process of a later start of the
// system). Once the run has ended, its starter gone, the number can go to a
// later process, which is not the run. Process 1 is never a run, which
// leads a group of its own: the group "of 1", kill(-1), is every process
// there is.
UniqueFd runProcess(long pid, std::uint64_t run, std::int64_t recordedAt)
{
    if (pid <= 1)
        return {};
    UniqueFd process = openProcessFd(static_cast<pid_t>(pid));
    if (!process.isValid() || (run != 0 && processIdentity(process.get()) != run)
        || !startedByTheRun(statAfterName(pid), recordedAt))
        return {};
    return process;
}

// A pidfd of the run a state names while it lives and is no zombie. The
// process's facts are read by its number; the pidfd still reaching a
// process afterwards shows they were the run's, not a later holder's.
UniqueFd liveRun(long pid, std::uint64_t run, std::int64_t recordedAt)
{
    UniqueFd process = runProcess(pid, run, recordedAt);
    const std::string afterName = process.isValid() ? statAfterName(pid) : std::string();
    if (!process.isValid() || (!afterName.empty() && afterName.front() == 'Z') || sendSignal(process, 0, 0) != 0)
        return {};
    return process;
}

// Whether `pid` is a child of this process that has ended and is the run a
// state names; its end is left for waitpid to collect. A child that is not
// the run has the number of a run another process started, and is the
// caller's own: collected here, its end would be lost to the caller's wait.
bool endedChild(long pid, std::uint64_t run, std::int64_t recordedAt)
{
    siginfo_t info {};
    return pid > 0 && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == pid && runProcess(pid, run, recordedAt).isValid();
}

Status writeLines(const std::filesystem::path& path, const std::string& text)
{
    const Status written = writeFileAtomically(path, text, 0644);
    return written ? written : errnoStatus(written.message(), written.code());
}

} // namespace

JobStore::JobStore(std::filesystem::path root)
    : m_root(std::move(root))
{
}

std::filesystem::path JobStore::DefaultRoot()
{
    const char* root = std::getenv("TARNWELL_TASKS_ROOT");
    return root != nullptr && *root != '\0' ? std::filesystem::path(root) : "/var/lib/tarnwell/tasks";
}

std::filesystem::path JobStore::file(const std::string& name, std::string_view suffix) const
{
    return m_root / (name + std::string(suffix));
}

Result<std::vector<std::string>> JobStore::Names() const
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(m_root, error);
    if (error == std::errc::no_such_file_or_directory)
        return names;
    // A listing that fails part way (a failing disk) fails: the jobs read
    // before it are not all there are.
    for (const std::filesystem::directory_iterator last; !error && entry != last; entry.increment(error)) {
        const std::filesystem::path path = entry->path();
        if (path.extension() == ".job" && validName(path.stem().string()))
            names.push_back(path.stem().string());
    }
    if (error)
        return errnoStatus("cannot list " + m_root.string(), error.value());
    std::sort(names.begin(), names.end());
    return names;
}

Result<Job> JobStore::Read(const std::string& name) const
{
    if (!validName(name))
        return Status::error("not a job name", static_cast<int>(kInvalidName));
    errno = 0;
    std::ifstream in(file(name, ".job"), std::ios::binary);
    // Only a job file that is not there is no job: one that cannot be read,
    // or fails part way (a folder of that name), is no job of empty fields.
    if (!in && errno == ENOENT)
        return notFound(name);
    if (!in)
        return errnoStatus("cannot read job " + name, errno != 0 ? errno : EIO);
    Job job;
    job.name = name;
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (key == "app_name")
            job.appName = std::move(value);
        else if (key == "param")
            job.params.push_back(std::move(value));
        else if (key == "work_dir")
            job.workDir = std::move(value);
        else if (key == "comment")
            job.comment = std::move(value);
        else if (key == "creator")
            job.creator = std::move(value);
        else if (key == "account")
            job.account = std::move(value);
        else if (key == "priority")
            job.priority = text::DecimalNumber(value);
        else if (key == "max_run_time")
            job.maxRunTime = text::DecimalBits(value);
        else if (key == "trigger")
            job.triggers.push_back(std::move(value));
    }
    if (in.bad())
        return errnoStatus("cannot read job " + name, errno != 0 ? errno : EIO);
    return job;
}

Status JobStore::Write(const Job& job) const
{
    if (!validName(job.name))
        return Status::error("not a job name", static_cast<int>(kInvalidName));
    if (Status room = stateFileRoom(job.name); !room)
        return room;
    std::vector<std::string> values { job.appName, job.workDir, job.comment, job.creator, job.account };
    values.insert(values.end(), job.params.begin(), job.params.end());
    values.insert(values.end(), job.triggers.begin(), job.triggers.end());
    if (!std::all_of(values.begin(), values.end(), validValue))
        return Status::error("a job value holds a line end", static_cast<int>(winerror::ERROR_INVALID_PARAMETER));
    std::error_code error;
    if (std::filesystem::create_directories(m_root, error))
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, error);
    std::ostringstream text;
    text << "app_name=" << job.appName << '\n';
    for (const std::string& param : job.params)
        text << "param=" << param << '\n';
    text << "work_dir=" << job.workDir << '\n'
         << "comment=" << job.comment << '\n'
         << "creator=" << job.creator << '\n'
         << "account=" << job.account << '\n'
         << "priority=" << job.priority << '\n'
         << "max_run_time=" << job.maxRunTime << '\n';
    for (const std::string& trigger : job.triggers)
        text << "trigger=" << trigger << '\n';
    return writeLines(file(job.name, ".job"), text.str());
}

Status JobStore::Delete(const std::string& name) const
{
    // The job's state is what ends a run: with it gone, a running program
    // would go on with nothing left to end it.
    const Result<IdleJob> idle = idleJob(name, Status::error("the job runs", static_cast<int>(winerror::ERROR_BUSY)));
    if (!idle)
        return idle.status();
    std::error_code error;
    if (!std::filesystem::remove(file(name, ".job"), error))
        return error ? errnoStatus("cannot delete " + name, error.value()) : notFound(name);
    std::filesystem::remove(file(name, kStateSuffix), error);
    return Status::ok();
}

Result<JobStore::State> JobStore::readState(const std::string& name) const
{
    State state;
    // A state file of that name cannot exist: the job never ran.
    if (!stateFileRoom(name))
        return state;
    errno = 0;
    std::ifstream in(file(name, kStateSuffix));
    // Only a job that never ran has no state: one whose state cannot be read
    // may run, and a new run would be written over it.
    if (!in && errno != ENOENT)
        return errnoStatus("cannot read the state of " + name, errno != 0 ? errno : EIO);
    for (std::string line; std::getline(in, line);) {
        // Numbers past their type are held at its limits: cut to its low
        // bits, a process number of 2^32 + 1 would name process 1.
        if (line.rfind("pid=", 0) == 0)
            state.pid = text::DecimalNumber(std::string_view(line).substr(4));
        else if (line.rfind("exit_code=", 0) == 0)
            state.exitCode = text::DecimalBits(std::string_view(line).substr(10));
        else if (line.rfind("run=", 0) == 0)
            state.run = std::strtoull(line.c_str() + 4, nullptr, 10);
    }
    if (in.bad())
        return errnoStatus("cannot read the state of " + name, errno != 0 ? errno : EIO);
    struct stat facts { };
    if (state.pid > 0 && ::stat(file(name, kStateSuffix).c_str(), &facts) == 0)
        state.recordedAt = nanoseconds(facts.st_mtim);
    return state;
}

Result<JobStore::State> JobStore::currentState(const std::string& name, RunLock runLock) const
{
    Result<State> state = readState(name);
    if (!state || !endedChild(state->pid, state->run, state->recordedAt))
        return state;
    // Collected and recorded under the run lock, from the state as it is
    // then: written from the first look, it could wipe the record of a run
    // that another thread's Run started meanwhile, which could then no
    // longer be ended.
    UniqueFd lock;
    if (runLock == RunLock::Free) {
        Result<UniqueFd> taken = lockExclusively(m_root / kRunLockFile);
        if (!taken)
            return errnoStatus(taken.status().message(), taken.status().code());
        lock = std::move(*taken);
        state = readState(name);
        if (!state)
            return state;
    }
    int status = 0;
    if (endedChild(state->pid, state->run, state->recordedAt)
        && waitpid(static_cast<pid_t>(state->pid), &status, WNOHANG) == state->pid) {
        state->exitCode = static_cast<std::uint32_t>(shellExitStatus(status));
        state->pid = 0;
        state->run = 0;
        (void)writeState(name, *state);
    }
    return state;
}

Status JobStore::writeState(const std::string& name, const State& state) const
{
    // Written under the run lock only, so an old temporary beside the state
    // is a killed write's.
    removeStaleTemporaries(file(name, kStateSuffix));
    std::string text = "pid=" + std::to_string(state.pid) + "\nexit_code=" + std::to_string(state.exitCode) + "\n";
    if (state.run != 0)
        text += "run=" + std::to_string(state.run) + "\n";
    return writeLines(file(name, kStateSuffix), text);
}

Result<std::uint32_t> JobStore::JobStatus(const std::string& name) const
{
    const auto job = Read(name);
    if (!job)
        return job.status();
    const Result<State> state = currentState(name, RunLock::Free);
    if (!state)
        return state.status();
    if (liveRun(state->pid, state->run, state->recordedAt).isValid())
        return kStatusRunning;
    return job->triggers.empty() ? kStatusNotScheduled : kStatusReady;
}

Result<std::uint32_t> JobStore::ExitCode(const std::string& name) const
{
    const auto job = Read(name);
    if (!job)
        return job.status();
    const Result<State> state = currentState(name, RunLock::Free);
    if (!state)
        return state.status();
    return state->exitCode;
}

Result<JobStore::IdleJob> JobStore::idleJob(const std::string& name, const Status& running) const
{
    auto job = Read(name);
    if (!job)
        return job.status();
    // Held from the look at the last run until the caller is done: two runs
    // started at the same moment would both find the job idle, and a job
    // deleted meanwhile would lose the run that started.
    Result<UniqueFd> lock = lockExclusively(m_root / kRunLockFile);
    if (!lock)
        return errnoStatus(lock.status().message(), lock.status().code());
    Result<State> state = currentState(name, RunLock::Held);
    if (!state)
        return state.status();
    if (liveRun(state->pid, state->run, state->recordedAt).isValid())
        return running;
    return IdleJob { std::move(*job), *state, std::move(*lock) };
}

Status JobStore::Run(const std::string& name) const
{
    Result<IdleJob> idle
        = idleJob(name, Status::error("the job runs already", static_cast<int>(winerror::ERROR_ALREADY_EXISTS)));
    if (!idle)
        return idle.status();
    // Refused before the program starts: its run could not be recorded.
    if (Status room = stateFileRoom(name); !room)
        return room;
    const Job& job = idle->job;
    State& state = idle->state;
    std::vector<std::string> arguments { job.appName };
    arguments.insert(arguments.end(), job.params.begin(), job.params.end());
    const std::vector<char*> argv = SpawnPointers(arguments);
    // Without a working folder a run starts in the root folder, never in the
    // caller's; a relative one is taken from there too, as the caller's
    // folder (a script's own) differs from one run to the next.
    const SpawnSettings settings((std::filesystem::path("/") / job.workDir).string());
    // The run starts in another folder: a relative setting of the platform
    // layers is handed on as the place it names here.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.push_back(wholeSettingEntry(*entry));
    const std::vector<char*> envp = SpawnPointers(entries);
    pid_t pid = 0;
    const int failed
        = posix_spawn(&pid, job.appName.c_str(), settings.Actions(), settings.Attributes(), argv.data(), envp.data());
    if (failed != 0)
        return errnoStatus("cannot start " + job.appName, failed);
    state.pid = pid;
    // Taken while the run is this process's child, not yet collected: the
    // pidfd is the run's for sure.
    const UniqueFd process = openProcessFd(pid);
    state.run = process.isValid() ? processIdentity(process.get()) : 0;
    const Status recorded = writeState(name, state);
    if (!recorded) {
        // A run the state does not name could neither be ended nor have its
        // end collected: it does not go on.
        kill(-pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }
    return recorded;
}

Status JobStore::Terminate(const std::string& name) const
{
    const auto job = Read(name);
    if (!job)
        return job.status();
    const Result<State> state = currentState(name, RunLock::Free);
    if (!state)
        return state.status();
    const UniqueFd run = liveRun(state->pid, state->run, state->recordedAt);
    if (!run.isValid())
        return Status::error("the job does not run", static_cast<int>(kTaskNotRunning));
    // The run is the leader of its own process group: end all of it, through
    // the pidfd, which reaches the run only, never a later holder of its
    // number. A kernel before 6.9 signals no group by pidfd; there the group
    // is ended by its number, the run seen living just before.
    if (sendSignal(run, SIGTERM, kSignalProcessGroup) == 0)
        return Status::ok();
    if (errno == ESRCH)
        return Status::error("the job does not run", static_cast<int>(kTaskNotRunning));
    if (errno != EINVAL || kill(-static_cast<pid_t>(state->pid), SIGTERM) != 0)
        return errnoStatus("cannot end " + name, errno);
    return Status::ok();
}

} // namespace tw::tasks
