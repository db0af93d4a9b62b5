#include "agent/RunCgroup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace tw::agent {
namespace {

constexpr std::chrono::seconds kEmptyLimit { 5 };
constexpr std::chrono::milliseconds kEmptyPoll { 10 };

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Where cgroup v2 is mounted; empty when it is not.
std::string mountPoint()
{
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        // "id parent major:minor root mountpoint options ... - type source ..."
        if (line.find(" - cgroup2 ") == std::string::npos)
            continue;
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (fields >> id >> parent >> device >> root >> point)
            return point;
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

bool populated(const std::string& path)
{
    return fileText(path + "/cgroup.events").find("populated 0") == std::string::npos;
}

} // namespace

std::string RunCgroup::ParentFolder()
{
    const std::string mount = mountPoint();
    const std::string own = ownGroup();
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
    if (parent.empty())
        return std::nullopt;
    std::string path = parent + "/tarnwell-run-XXXXXX";
    if (!::mkdtemp(path.data()))
        return std::nullopt;
    UniqueFd procs(::open((path + "/cgroup.procs").c_str(), O_RDWR | O_CLOEXEC));
    if (!procs.isValid()) {
        ::rmdir(path.c_str());
        return std::nullopt;
    }
    return RunCgroup(std::move(path), std::move(procs));
}

RunCgroup::RunCgroup(std::string path, UniqueFd procs)
    : m_path(std::move(path))
    , m_procs(std::move(procs))
{
}

RunCgroup::RunCgroup(RunCgroup&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_procs(std::move(other.m_procs))
{
    other.m_path.clear();
}

RunCgroup::~RunCgroup()
{
    if (m_path.empty())
        return;
    m_procs.reset();
    // An empty group goes at once; one with processes left is refused (EBUSY).
    if (::rmdir(m_path.c_str()) == 0)
        return;
    Kill();
    ::rmdir(m_path.c_str());
}

void RunCgroup::Kill() const
{
    std::ofstream kill(m_path + "/cgroup.kill");
    kill << "1" << std::flush;
    const bool killed = kill.good();
    const auto deadline = std::chrono::steady_clock::now() + kEmptyLimit;
    while (populated(m_path) && std::chrono::steady_clock::now() < deadline) {
        // Kernels without cgroup.kill: each process by its pid, again for
        // what a dying one started.
        if (!killed) {
            std::istringstream pids(fileText(m_path + "/cgroup.procs"));
            for (pid_t pid; pids >> pid;)
                ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(kEmptyPoll);
    }
}

bool RunCgroup::Empty() const
{
    char first = 0;
    return ::pread(m_procs.get(), &first, 1, 0) == 0;
}

RunCgroups::RunCgroups()
    : m_parent(RunCgroup::ParentFolder())
{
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
    return RunCgroup::CreateIn(m_parent);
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
