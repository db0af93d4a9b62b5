#include "testing/ChildProcess.h"

#include "platform/posix/UniqueFd.h"
#include "testing/HostProcesses.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tw::testsupport {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);

// The descriptor links ("socket:[inode]") of the TCP sockets listening on
// `port` (of any IPv4 or IPv6 address) in the network of process `pid`.
std::vector<std::string> listenersOn(pid_t pid, std::uint16_t port)
{
    std::vector<std::string> listeners;
    for (const char* family : { "tcp", "tcp6" }) {
        std::ifstream table("/proc/" + std::to_string(pid) + "/net/" + family);
        std::string line;
        std::getline(table, line); // the column titles
        while (std::getline(table, line)) {
            // "sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode"
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const std::size_t colon = local.find(':');
            constexpr const char* kListening = "0A";
            if (state == kListening && colon != std::string::npos
                && std::strtoul(local.c_str() + colon + 1, nullptr, 16) == port)
                listeners.push_back("socket:[" + inode + "]");
        }
    }
    return listeners;
}

// Whether process `pid` holds one of `sockets` among its own descriptors.
bool holdsOneOf(pid_t pid, const std::vector<std::string>& sockets)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && std::find(sockets.begin(), sockets.end(), target) != sockets.end())
            return true;
    }
    return false;
}

// The processes of group `group` besides its leader: those it started that
// stayed in it, which stop() ends with it. Another test's programs are in
// groups of their own.
std::vector<pid_t> othersOfGroup(pid_t group)
{
    std::vector<pid_t> members;
    for (const HostProcess& process : hostProcesses()) {
        if (process.group == group && process.pid != group)
            members.push_back(process.pid);
    }
    return members;
}

// Whether the group `group` leads holds a TCP socket listening on `port`:
// its leader, or failing that, a process of the group (a server may listen
// in a worker it forked).
bool groupHoldsListener(pid_t group, std::uint16_t port)
{
    const std::vector<std::string> sockets = listenersOn(group, port);
    if (sockets.empty())
        return false;
    if (holdsOneOf(group, sockets))
        return true;
    const std::vector<pid_t> members = othersOfGroup(group);
    return std::any_of(members.begin(), members.end(), [&sockets](pid_t pid) { return holdsOneOf(pid, sockets); });
}

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Runs in the forked child: only async-signal-safe calls until exec. On a
// failure the errno goes to the parent through `report`.
[[noreturn]] void execChild(const ChildSpec& spec, char* const* argv, char* const* envp, pid_t parent, int report)
{
    ::setpgid(0, 0);
    // Every signal at its default and none blocked, whatever the test
    // program was started with (a shell's background job ignores SIGINT,
    // nohup SIGHUP): a test's signal must reach the program as it would.
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    for (const int signal : spec.ignoredSignals)
        ::sigaction(signal, &ignore, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    bool ok = spec.workingFolder.empty() || ::chdir(spec.workingFolder.c_str()) == 0;
    if (ok) {
        const int input = ::open(spec.inputFile.empty() ? "/dev/null" : spec.inputFile.c_str(), O_RDONLY);
        ok = input >= 0 && ::dup2(input, STDIN_FILENO) >= 0;
    }
    if (ok && !spec.outputFile.empty()) {
        const int output = ::open(spec.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ok = output >= 0 && ::dup2(output, STDOUT_FILENO) >= 0 && ::dup2(output, STDERR_FILENO) >= 0;
    }
    for (const int descriptor : spec.closedDescriptors)
        ::close(descriptor);
    // The groups first, while the process may still change them.
    if (ok && spec.account)
        ok = ::setgroups(0, nullptr) == 0 && ::setresgid(spec.account->gid, spec.account->gid, spec.account->gid) == 0
            && ::setresuid(spec.account->uid, spec.account->uid, spec.account->uid) == 0;
    // After the account's switch, which clears it.
    ok = ok && ::prctl(PR_SET_PDEATHSIG, spec.parentDeathSignal) == 0;
    // The parent may have died before the line above took effect.
    if (::getppid() != parent)
        ::_exit(127);
    // The program gets its standard descriptors and nothing else of the
    // test's: its own files, and those its runner left it, stay out of reach
    // of a program started as another account. `report` is close-on-exec
    // already and still tells a failing exec.
    ok = ok && ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0;
    if (ok)
        ::execve(argv[0], argv, envp);
    const int error = errno;
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) { }
    ::_exit(127);
}

int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::start(const ChildSpec& spec)
{
    stop();
    if (spec.arguments.empty())
        return false;
    // Everything the child needs is built before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> words = spec.arguments;
    std::vector<std::string> variables = spec.environment.value_or(std::vector<std::string> {});
    const std::vector<char*> argv = pointers(words);
    const std::vector<char*> envp = pointers(variables);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const UniqueFd reader(report[0]);
    UniqueFd writer(report[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        execChild(spec, argv.data(), spec.environment ? envp.data() : environ, parent, writer.get());
    // Also here, so that a group kill right after Start cannot miss the child.
    ::setpgid(pid, pid);
    m_pid = pid;
    writer.reset();
    int error = 0;
    ssize_t got = -1;
    while ((got = ::read(reader.get(), &error, sizeof error)) < 0 && errno == EINTR) { }
    if (got > 0) {
        reap();
        return false;
    }
    return true;
}

bool ChildProcess::hasEnded() const
{
    siginfo_t info {};
    return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid;
}

int ChildProcess::reap()
{
    // The child is a zombie until waitpid below, so its pid, which names the
    // group, cannot have been reused yet.
    ::kill(-m_pid, SIGKILL);
    int status = 0;
    pid_t done = -1;
    while ((done = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) { }
    m_pid = -1;
    return done > 0 ? exitCodeOf(status) : -1;
}

bool ChildProcess::waitForOwnPort(std::uint16_t port, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (isRunning() && std::chrono::steady_clock::now() < deadline) {
        if (hasEnded())
            return false;
        if (groupHoldsListener(m_pid, port))
            return true;
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}

int ChildProcess::wait()
{
    if (!isRunning())
        return -1;
    siginfo_t info {};
    while (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) { }
    return reap();
}

bool waitForEnd(pid_t pid, std::chrono::milliseconds limit)
{
    const auto running = [pid] {
        const std::optional<HostProcess> process = hostProcess(pid);
        return process && process->state != 'Z';
    };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !running();
}

int runToEnd(const ChildSpec& spec)
{
    ChildProcess child;
    return child.start(spec) ? child.wait() : -1;
}

int ChildProcess::stop(int signal, std::chrono::milliseconds limit)
{
    if (!isRunning())
        return -1;
    ::kill(m_pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!hasEnded()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            wait();
            return -1;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return reap();
}

} // namespace tw::testsupport
