#include "agent/RunKeepers.h"

#include "agent/ListedPids.h"
#include "agent/ProcessFacts.h"
#include "platform/posix/FileText.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tw::agent {
namespace run_keepers {

// The names of a folder that are process or thread ids.
std::vector<pid_t> numbersOfFolder(const char* folder)
{
    std::vector<pid_t> pids;
    DIR* proc = ::opendir(folder);
    if (proc == nullptr)
        return pids;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0)
            pids.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return pids;
}

std::vector<pid_t> numbersIn(const std::string& path)
{
    const std::string listed = readFileText(path);
    std::vector<pid_t> pids;
    ListedPids::ForEachIn(listed.data(), static_cast<long>(listed.size()),
        [&pids](long pid) { pids.push_back(static_cast<pid_t>(pid)); });
    return pids;
}

// The agent's children, from the children lists of its threads (a process
// the agent adopts becomes a child of one of them); nothing where the kernel
// keeps no such list.
std::optional<std::vector<pid_t>> ownChildren()
{
    if (::access("/proc/thread-self/children", R_OK) != 0)
        return std::nullopt;
    std::vector<pid_t> children;
    for (const pid_t thread : numbersOfFolder("/proc/self/task")) {
        const std::vector<pid_t> more = numbersIn("/proc/self/task/" + std::to_string(thread) + "/children");
        children.insert(children.end(), more.begin(), more.end());
    }
    return children;
}

// The program `name` beside the running program; nothing, which never
// starts, when the running program's path cannot be read.
std::string besideProgram(const char* name)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / name).string();
}

// What the guard of the run groups does once the agent is gone: it kills
// the runs of an agent that may start them straight into their groups, and
// waits for the keepers of one that starts them through keepers.
GuardEnd guardEnd(RunStart start)
{
    return start == RunStart::DirectWherePossible && DirectStartAvailable() ? GuardEnd::KillRuns
                                                                            : GuardEnd::AwaitKeepers;
}

// The calling process has a controlling terminal; so too when that cannot
// be told (no /dev/tty).
bool hasTerminal()
{
    const int terminal = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        return errno != ENXIO;
    ::close(terminal);
    return true;
}

} // namespace run_keepers

RunKeepers::RunKeepers(RunStart start)
    : RunKeepers(run_keepers::besideProgram(kKeeperProgram), start)
{
}

RunKeepers::RunKeepers(std::string keeper, RunStart start)
    : m_keeper(std::move(keeper))
    , m_noInput(::open("/dev/null", O_RDONLY | O_CLOEXEC))
    , m_ownSessions(run_keepers::hasTerminal())
    , m_groups(run_keepers::besideProgram(kGuardProgram), run_keepers::guardEnd(start))
    , m_direct(m_groups.Guarded())
{
}

DirectStart RunKeepers::StartDirect(DirectLaunch launch)
{
    launch.input = m_noInput.get();
    launch.ownSession = m_ownSessions;
    // Starts run side by side: the starting thread waits until the program
    // runs, which would hold up every other start under one lock.
    const std::shared_lock<std::shared_mutex> starting(m_starting);
    DirectStart started = StartInGroup(launch);
    if (started.pid > 0) {
        const std::lock_guard<std::mutex> held(m_lock);
        m_live.insert(started.pid);
    }
    return started;
}

pid_t RunKeepers::Start(const KeeperLaunch& launch)
{
    const std::shared_lock<std::shared_mutex> starting(m_starting);
    const pid_t keeper = StartKeeper(m_keeper, launch);
    if (keeper > 0) {
        const std::lock_guard<std::mutex> held(m_lock);
        m_live.insert(keeper);
    }
    return keeper;
}

void RunKeepers::Ended(pid_t child)
{
    const std::lock_guard<std::mutex> held(m_lock);
    if (const auto found = m_live.find(child); found != m_live.end())
        m_live.erase(found);
}

std::vector<pid_t> RunKeepers::killLeftovers(pid_t keeper, bool& found)
{
    const pid_t self = ::getpid();
    const pid_t ownSession = ::getsid(0);
    // The guard of the run groups is the agent's, not a run's.
    const pid_t guard = m_groups.Guard();
    std::vector<pid_t> children;
    const std::unique_lock<std::shared_mutex> noStart(m_starting);
    const std::lock_guard<std::mutex> held(m_lock);
    // Every process of a run is below its keeper, so once the keeper is gone
    // the agent's children lead to all of them.
    if (const std::optional<std::vector<pid_t>> own = run_keepers::ownChildren()) {
        for (const pid_t pid : *own) {
            const pid_t session = ::getsid(pid);
            if (session < 0 || session == ownSession || m_live.contains(pid) || pid == guard)
                continue;
            found = true;
            ::kill(pid, SIGKILL);
            children.push_back(pid);
        }
        return children;
    }
    // A kernel without the lists: the run's processes by their parent,
    // session and group among all of the host's.
    // A keeper pid given again names another run's session now.
    const bool sessionOwned = !m_live.contains(keeper);
    for (const pid_t pid : run_keepers::numbersOfFolder("/proc")) {
        const std::optional<ProcessFacts> facts = processFactsOf(pid);
        if (!facts || pid == self || pid == guard)
            continue;
        const bool ofTheRun = sessionOwned && (facts->session == keeper || facts->group == keeper);
        const bool leftChild = facts->parent == self && facts->session != ownSession && !m_live.contains(pid);
        if (!ofTheRun && !leftChild)
            continue;
        found = true;
        ::kill(pid, SIGKILL);
        if (facts->parent == self && !m_live.contains(pid))
            children.push_back(pid);
    }
    return children;
}

void RunKeepers::EndLeftovers(pid_t keeper)
{
    // Each round kills what it finds and waits for the agent's own children
    // among them; a round that finds nothing ends the search. The bound only
    // guards against a run that forks faster than it is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (bool found = true; found && std::chrono::steady_clock::now() < deadline;) {
        found = false;
        const std::vector<pid_t> children = killLeftovers(keeper, found);
        for (const pid_t child : children) {
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
        }
        if (found && children.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void RunKeepers::AdoptOrphans()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

} // namespace tw::agent
