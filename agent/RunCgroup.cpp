#include "agent/RunCgroup.h"

#include "agent/ListedPids.h"
#include "platform/posix/FileText.h"
#include "platform/posix/MountInfoLine.h"
#include "platform/posix/SpawnSettings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string_view>

namespace tw::agent {
namespace run_cgroup {

constexpr std::chrono::seconds kEmptyLimit { 5 };
// The longest wait for the group to empty before it is looked at again.
constexpr std::chrono::milliseconds kEmptyPoll { 10 };

// Where cgroup v2 is mounted; empty when it is not.
std::string mountPoint()
{
    for (const MountInfoLine& mount : mountInfoLines(readFileText("/proc/self/mountinfo"))) {
        if (mount.fileSystem == "cgroup2")
            return mount.mountPoint;
    }
    return {};
}

// The agent's own group, relative to the mount point ("0::/path").
std::string ownGroup()
{
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        if (line.rfind("0::", 0) == 0)
            return line.substr(3);
    }
    return {};
}

// The group whose cgroup.events `events` holds open has a process left in
// it or below it; so too when the file cannot be read.
bool populated(int events)
{
    char text[256];
    const ssize_t got = ::pread(events, text, sizeof text, 0);
    return got <= 0
        || std::string_view(text, static_cast<std::size_t>(got)).find("populated 0") == std::string_view::npos;
}

// Waits up to `limit` for cgroup.events to change, which it does when the
// group's last process has ended (a poll for POLLPRI wakes then).
void awaitChange(int events, std::chrono::milliseconds limit)
{
    pollfd change { events, POLLPRI, 0 };
    ::poll(&change, 1, static_cast<int>(limit.count()));
}

// cgroup.kill of the group at `path`: every process of it and of the groups
// below it killed at once; false where the kernel has no cgroup.kill.
bool sendKill(const std::string& path)
{
    const UniqueFd kill(::open((path + "/cgroup.kill").c_str(), O_WRONLY | O_CLOEXEC));
    return kill.isValid() && ::write(kill.get(), "1", 1) == 1;
}

// The end of the pipe the guard reads as descriptor 0, both ends kept from
// every program but the guard.
struct GuardPipe {
    UniqueFd read;
    UniqueFd write;
};

std::optional<GuardPipe> guardPipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    return GuardPipe { UniqueFd(fds[0]), UniqueFd(fds[1]) };
}

// The guard reads the pipe as its standard input, in a session of its own
// with every signal blocked, so that what is sent to the agent's process
// group or session leaves it be.
class GuardSettings : public SpawnSettings {
public:
    explicit GuardSettings(int input)
        : SpawnSettings("/", -1, -1, input)
    {
        SetOwnSessionAllSignalsBlocked(*attributes());
    }
};

} // namespace run_cgroup

std::string RunCgroup::ParentFolder()
{
    const std::string mount = run_cgroup::mountPoint();
    const std::string own = run_cgroup::ownGroup();
    if (mount.empty() || own.empty())
        return {};
    return mount + (own == "/" ? "" : own);
}

std::optional<RunCgroup> RunCgroup::Create()
{
    return CreateIn(ParentFolder());
}

std::optional<RunCgroup> RunCgroup::CreateIn(const std::string& parent)
{
    if (parent.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    std::string path = parent + "/tarnwell-run-XXXXXX";
    if (!::mkdtemp(path.data()))
        return std::nullopt;
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    UniqueFd procs(::open((path + "/cgroup.procs").c_str(), O_RDWR | O_CLOEXEC));
    if (!folder.isValid() || !procs.isValid()) {
        const int error = errno;
        ::rmdir(path.c_str());
        errno = error;
        return std::nullopt;
    }
    return RunCgroup(std::move(path), std::move(folder), std::move(procs));
}

RunCgroup::RunCgroup(std::string path, UniqueFd folder, UniqueFd procs)
    : m_path(std::move(path))
    , m_folder(std::move(folder))
    , m_procs(std::move(procs))
{
}

RunCgroup::RunCgroup(RunCgroup&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_folder(std::move(other.m_folder))
    , m_procs(std::move(other.m_procs))
{
    other.m_path.clear();
}

RunCgroup::~RunCgroup()
{
    if (m_path.empty())
        return;
    m_folder.reset();
    m_procs.reset();
    // An empty group goes at once; one with processes left is refused (EBUSY).
    if (::rmdir(m_path.c_str()) == 0)
        return;
    Kill();
    ::rmdir(m_path.c_str());
}

void RunCgroup::SendKill() const
{
    run_cgroup::sendKill(m_path);
}

void RunCgroup::Kill() const
{
    const bool killed = run_cgroup::sendKill(m_path);
    const UniqueFd events(::open((m_path + "/cgroup.events").c_str(), O_RDONLY | O_CLOEXEC));
    const auto deadline = std::chrono::steady_clock::now() + run_cgroup::kEmptyLimit;
    while (run_cgroup::populated(events.get()) && std::chrono::steady_clock::now() < deadline) {
        // Kernels without cgroup.kill: each process by its pid, again for
        // what a dying one started.
        if (!killed) {
            const std::string listed = readFileText(m_path + "/cgroup.procs");
            ListedPids::ForEachIn(listed.data(), static_cast<long>(listed.size()),
                [](long pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); });
        }
        run_cgroup::awaitChange(events.get(), run_cgroup::kEmptyPoll);
    }
}

bool RunCgroup::Empty() const
{
    char first = 0;
    return ::pread(m_procs.get(), &first, 1, 0) == 0;
}

RunCgroups::RunCgroups(const std::string& guard, GuardEnd end)
    : m_end(end)
{
    const std::string parent = RunCgroup::ParentFolder();
    if (parent.empty())
        return;
    std::string folder = parent + "/tarnwell-agent-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return;
    m_folder = std::move(folder);
    m_killsAtOnce = ::access((m_folder + "/cgroup.kill").c_str(), W_OK) == 0;
    if (!guard.empty())
        startGuard(guard);
}

RunCgroups::~RunCgroups()
{
    m_kept.clear();
    if (!m_folder.empty())
        ::rmdir(m_folder.c_str());
    m_guardPipe.reset();
    if (m_guard > 0) {
        while (::waitpid(m_guard, nullptr, 0) < 0 && errno == EINTR) { }
    }
}

void RunCgroups::startGuard(const std::string& guard)
{
    std::optional<run_cgroup::GuardPipe> pipe = run_cgroup::guardPipe();
    if (!pipe)
        return;
    const run_cgroup::GuardSettings settings(pipe->read.get());
    const std::vector<std::string> arguments { guard, m_folder, m_end == GuardEnd::KillRuns ? "kill" : "wait" };
    const std::vector<char*> argv = SpawnPointers(arguments);
    pid_t pid = -1;
    const int error
        = ::posix_spawn(&pid, guard.c_str(), settings.Actions(), settings.Attributes(), argv.data(), environ);
    if (error != 0)
        return;
    m_guard = pid;
    m_guardPipe = std::move(pipe->write);
}

std::optional<RunCgroup> RunCgroups::Take()
{
    {
        const std::lock_guard<std::mutex> held(m_lock);
        if (!m_kept.empty()) {
            RunCgroup group = std::move(m_kept.back());
            m_kept.pop_back();
            return group;
        }
    }
    return RunCgroup::CreateIn(m_folder);
}

void RunCgroups::Give(RunCgroup&& group)
{
    RunCgroup given = std::move(group);
    if (!given.Empty())
        return; // the destructor kills what is left and removes the group
    const std::lock_guard<std::mutex> held(m_lock);
    if (m_kept.size() < kKept)
        m_kept.push_back(std::move(given));
}

} // namespace tw::agent
