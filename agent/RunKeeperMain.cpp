// The run keeper program (agent/RunKeeper.h): started by the agent for one
// script run, with its arguments, environment, descriptors and signal mask
// laid out as RunKeeper.h says.

#include "agent/RunKeeper.h"
#include "platform/posix/SpawnSettings.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace tw::agent {
namespace run_keeper_main {

bool isNumber(const char* text)
{
    if (*text == '\0')
        return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

long numberAt(const char* text)
{
    long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

// The parent of the process /proc/<name>; 0 when it cannot be read.
long parentOf(int proc, const char* name)
{
    char path[64] = {};
    const std::size_t length = std::min(std::strlen(name), sizeof path - 8);
    std::memcpy(path, name, length);
    std::memcpy(path + length, "/stat", 6);
    const int fd = ::openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    text[got] = '\0';
    // "pid (name) state ppid ...": the name may hold anything, even ')'.
    const char* end = static_cast<const char*>(::memrchr(text, ')', static_cast<std::size_t>(got)));
    if (!end || end + 5 > text + got)
        return 0;
    return numberAt(end + 4);
}

// Kills every pid of a list of decimal numbers separated by white space
// (cgroup.procs, /proc/<pid>/task/<tid>/children) but `self`; false when the
// list cannot be read.
bool killListed(int list, pid_t self)
{
    char text[4096];
    long pid = -1;
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(list, text, sizeof text, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        at += got;
        for (ssize_t i = 0; i < got; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                pid = (pid < 0 ? 0 : pid * 10) + (text[i] - '0');
            } else if (pid >= 0) {
                if (pid != self)
                    ::kill(static_cast<pid_t>(pid), SIGKILL);
                pid = -1;
            }
        }
    }
    if (pid >= 0 && pid != self)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    return true;
}

// The last resort where the kernel lists no children: every process of the
// host whose parent is the keeper.
void killChildrenFromProc(pid_t self)
{
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return;
    alignas(dirent64) char entries[8192];
    for (ssize_t got; (got = ::getdents64(proc, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (isNumber(entry->d_name) && parentOf(proc, entry->d_name) == self)
                ::kill(static_cast<pid_t>(numberAt(entry->d_name)), SIGKILL);
        }
    }
    ::close(proc);
}

// Kills what is left of the run: every other process of the run's control
// group where it has one (`group`, cgroup.procs open for reading), else the
// keeper's children (its only thread's children file, or /proc where the
// kernel has none). Children alone suffice: the keeper is the subreaper of
// everything below them, so what they leave comes to it next.
void killSurvivors(pid_t self, int group, int children)
{
    if (group >= 0 && killListed(group, self))
        return;
    if (children >= 0 && killListed(children, self))
        return;
    killChildrenFromProc(self);
}

int keep(int argc, char** argv)
{
    KeeperReport report;
    pid_t program = -1;
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Without the group the keeper still ends what stays below it.
    const bool joined = ::write(kKeeperGroup, "0", 1) == 1;
    const int group = joined ? kKeeperGroup : -1;
    if (argc <= kKeeperVectorArgument) {
        report.spawnError = EINVAL;
    } else {
        // The program inherits the keeper's standard streams, and nothing else.
        const SpawnSettings settings(argv[kKeeperFolderArgument], STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO);
        char* const* vector = argv + kKeeperVectorArgument;
        report.spawnError
            = ::posix_spawn(&program, vector[0], settings.Actions(), settings.Attributes(), vector, environ);
    }
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);

    bool ended = report.spawnError != 0;
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGCHLD);
    sigaddset(&wanted, SIGTERM);
    while (!ended) {
        siginfo_t info;
        if (::sigwaitinfo(&wanted, &info) < 0)
            continue;
        if (info.si_signo == SIGTERM)
            break;
        int status = 0;
        for (pid_t done; (done = ::waitpid(-1, &status, WNOHANG)) > 0;) {
            if (done == program) {
                report.status = status;
                ended = true;
            }
        }
    }

    // Whatever the run left is below the keeper: kill it all, and again
    // what a dying process started in the meantime, until the keeper has no
    // child, and so nothing below it, left. A run that left nothing costs
    // one look.
    const pid_t self = ::getpid();
    int children = -1;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done == 0) {
            if (group < 0 && children < 0)
                children = ::open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
            killSurvivors(self, group, children);
            done = ::waitpid(-1, &status, 0);
        }
        if (done == program && !ended) {
            report.status = status;
            ended = true;
        }
        if (done < 0 && errno != EINTR)
            break;
    }
    [[maybe_unused]] const ssize_t written = ::write(kKeeperReport, &report, sizeof report);
    return 0;
}

} // namespace run_keeper_main
} // namespace tw::agent

int main(int argc, char** argv)
{
    return tw::agent::run_keeper_main::keep(argc, argv);
}
