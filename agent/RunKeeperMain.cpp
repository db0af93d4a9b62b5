// The run keeper program (agent/RunKeeper.h): started by the agent for one
// script run, with its arguments, environment, descriptors and signal mask
// laid out as RunKeeper.h says. It links no C library (RunKeeperSystem.h,
// RunProgramStart.h).

#include "agent/ListedPids.h"
#include "agent/RunKeeper.h"
#include "agent/RunKeeperSystem.h"
#include "agent/RunProgramStart.h"

namespace sys = tw::agent::keeper_system;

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
    char path[64];
    unsigned long length = 0;
    for (; name[length] != '\0' && length < sizeof path - 8; ++length)
        path[length] = name[length];
    for (const char* tail = "/stat"; *tail != '\0'; ++tail)
        path[length++] = *tail;
    path[length] = '\0';
    const long fd = sys::OpenAt(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const long got = sys::Read(int(fd), text, sizeof text - 1);
    sys::Close(int(fd));
    if (got <= 0)
        return 0;
    text[got] = '\0';
    // "pid (name) state ppid ...": the name may hold anything, even ')'.
    long end = got - 1;
    while (end >= 0 && text[end] != ')')
        --end;
    if (end < 0 || end + 5 > got)
        return 0;
    return numberAt(text + end + 4);
}

// Kills every pid of a list (cgroup.procs, /proc/<pid>/task/<tid>/children;
// ListedPids.h) but `self`; false when the list cannot be read.
bool killListed(int list, long self)
{
    const auto kill = [self](long pid) {
        if (pid != self)
            sys::Kill(pid, sys::kSigKill);
    };
    ListedPids pids;
    char text[4096];
    for (long at = 0;;) {
        const long got = sys::ReadAt(list, text, sizeof text, at);
        if (got == -EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        at += got;
        pids.Feed(text, got, kill);
    }
    pids.Finish(kill);
    return true;
}

// The last resort where the kernel lists no children: every process of the
// host whose parent is the keeper.
void killChildrenFromProc(long self)
{
    const long proc = sys::Open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return;
    alignas(sys::DirectoryEntry) char entries[8192];
    for (long got; (got = sys::ReadDirectory(int(proc), entries, sizeof entries)) > 0;) {
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const sys::DirectoryEntry*>(entries + at);
            at += entry->length;
            if (isNumber(entry->name) && parentOf(int(proc), entry->name) == self)
                sys::Kill(numberAt(entry->name), sys::kSigKill);
        }
    }
    sys::Close(int(proc));
}

// Kills what is left of the run: every other process of the run's control
// group where it has one (`group`, cgroup.procs open for reading), else the
// keeper's children (its only thread's children file, or /proc where the
// kernel has none). Children alone suffice: the keeper is the subreaper of
// everything below them, so what they leave comes to it next.
void killSurvivors(long self, int group, int children)
{
    if (group >= 0 && killListed(group, self))
        return;
    if (children >= 0 && killListed(children, self))
        return;
    killChildrenFromProc(self);
}

// Starts the run's program as the agent's spawn settings start a program: in
// a process group of its own, in the run's folder (where a relative program
// path is found), with no signal blocked (every one is at its default in the
// keeper) and with the keeper's standard streams as its only descriptors.
// Returns its pid, or -errno when it did not start: a copy of the keeper
// that cannot run the program sends the reason through a pipe that closes
// once the program runs.
long startProgram(const char* folder, char* const* argv, char* const* envp)
{
    int failure[2];
    if (const long made = sys::Pipe(failure); made < 0)
        return made;
    const long child = sys::Fork();
    if (child == 0) {
        sys::Close(failure[0]);
        const sys::SignalSet none = 0;
        long error = sys::OwnProcessGroup();
        if (error >= 0)
            error = sys::ChangeFolder(folder);
        if (error >= 0)
            error = sys::SetSignalMask(none);
        if (error >= 0)
            error = sys::Execute(argv[0], argv, envp);
        const int reason = int(-error);
        sys::Write(failure[1], &reason, sizeof reason);
        sys::Exit(127);
    }
    sys::Close(failure[1]);
    int reason = 0;
    long got = child;
    while (child > 0 && (got = sys::Read(failure[0], &reason, sizeof reason)) == -EINTR) { }
    sys::Close(failure[0]);
    if (child < 0)
        return child;
    return got == long(sizeof reason) ? -long(reason) : child;
}

int keep(int argc, char** argv, char** envp)
{
    KeeperReport report;
    long program = -1;
    sys::BecomeSubreaper();
    // The program starts with every signal at its default, as the agent
    // started the keeper, but for the C library's internal signals: its
    // posix_spawn leaves them ignored, and an ignored signal stays so across
    // exec.
    for (int signal = sys::kSigLibraryFirst; signal <= sys::kSigLibraryLast; ++signal)
        sys::SetDefaultAction(signal);
    // The program inherits the standard streams, and nothing else.
    sys::KeepFromPrograms(kKeeperReport);
    sys::KeepFromPrograms(kKeeperGroup);
    // Without the group the keeper still ends what stays below it.
    const bool joined = sys::Write(kKeeperGroup, "0", 1) == 1;
    const int group = joined ? kKeeperGroup : -1;
    if (argc <= kKeeperVectorArgument) {
        report.spawnError = EINVAL;
    } else {
        program = startProgram(argv[kKeeperFolderArgument], argv + kKeeperVectorArgument, envp);
        if (program < 0)
            report.spawnError = int(-program);
    }
    sys::Close(1);
    sys::Close(2);

    bool ended = report.spawnError != 0;
    const sys::SignalSet wanted = sys::SignalBit(sys::kSigChld) | sys::SignalBit(sys::kSigTerm);
    while (!ended) {
        const long signal = sys::WaitForSignal(wanted);
        if (signal < 0)
            continue;
        if (signal == sys::kSigTerm)
            break;
        int status = 0;
        for (long done; (done = sys::WaitForChild(-1, &status, WNOHANG)) > 0;) {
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
    const long self = sys::OwnPid();
    long children = -1;
    for (;;) {
        int status = 0;
        long done = sys::WaitForChild(-1, &status, WNOHANG);
        if (done == 0) {
            if (group < 0 && children < 0)
                children = sys::Open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
            killSurvivors(self, group, int(children));
            done = sys::WaitForChild(-1, &status, 0);
        }
        if (done == program && !ended) {
            report.status = status;
            ended = true;
        }
        if (done < 0 && done != -EINTR)
            break;
    }
    sys::Write(kKeeperReport, &report, sizeof report);
    return 0;
}

} // namespace run_keeper_main

int RunProgramMain(int argc, char** argv, char** envp)
{
    return run_keeper_main::keep(argc, argv, envp);
}

} // namespace tw::agent
