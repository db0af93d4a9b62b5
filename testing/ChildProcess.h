#pragma once
// A program started by a test, owned by the object that started it.
//
// The child runs in a process group of its own, with its standard
// descriptors and none other of the test's, and is killed (SIGKILL, or the
// spec's parentDeathSignal) when the thread that started it ends, so a
// crashed or killed test never leaves it behind. The program itself must
// stay that process: one that detaches a server of its own (a daemon's
// double fork, pg_ctl) leaves the server out of reach. Start only from a
// thread that outlives the child (the test's own thread). Destroying the
// object stops the child; starting again while one runs stops the old one
// first. Not thread-safe: one thread drives it.
//
// Exit codes: the program's exit status, or -1 when it ended by a signal,
// could not be started or did not end in time.

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::testsupport {

struct ChildAccount {
    uid_t uid = 0;
    gid_t gid = 0;
};

struct ChildSpec {
    // The program's path, then its arguments; run as given, never by a shell.
    std::vector<std::string> arguments;
    // "NAME=value" entries; the test's own environment when empty.
    std::optional<std::vector<std::string>> environment;
    // The child's current folder; the test's when empty.
    std::string workingFolder;
    // A file for standard input; /dev/null when empty.
    std::string inputFile;
    // Standard output and error are appended to this file; the test's own
    // when empty.
    std::string outputFile;
    // Standard descriptors (0, 1, 2) the program starts with closed, as a
    // service manager or a double fork may leave them.
    std::vector<int> closedDescriptors {};
    // Signals the program starts with ignored, as a starter may hand them on
    // (a script that ignores SIGCHLD); every other one is at its default.
    std::vector<int> ignoredSignals {};
    // The account the program runs as, with no supplementary groups (the
    // test must run as root); the test's own when empty. The child switches
    // itself before exec, so that the signal below still reaches the program:
    // a launcher that switches (runuser, setpriv) clears it.
    std::optional<ChildAccount> account {};
    // The signal the program gets when the thread that started it ends: a
    // server that should shut down rather than die at once asks for its own
    // (PostgreSQL's immediate shutdown, SIGQUIT, also ends its workers).
    int parentDeathSignal = SIGKILL;
};

// Runs the program to its end and returns its exit code (-1 as above).
int runToEnd(const ChildSpec& spec);

// Waits until the process has ended (it is gone, or a zombie); false when
// it still runs after `limit`. For processes the test does not own.
bool waitForEnd(pid_t pid, std::chrono::milliseconds limit);

class ChildProcess {
public:
    static constexpr std::chrono::milliseconds kStopLimit { 20000 };

    ChildProcess() = default;
    // Stops a running child (stop()).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Stops a running child, then starts the program; false when it could
    // not be executed.
    bool start(const ChildSpec& spec);
    bool isRunning() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Waits until the child itself listens on `port`: a listening socket
    // among its own descriptors, or those of a process of its group (a worker
    // it forked, which stop() ends with it), not another program's that took
    // the port first. False when the child ended first or `limit` passed
    // (the child keeps running).
    // startOnOwnPort (OwnPortStart.h) starts a server again on a fresh port
    // when another program took the one picked.
    bool waitForOwnPort(std::uint16_t port, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits for the child to end by itself and returns its exit code.
    int wait();
    // Sends `signal` to the child, waits up to `limit` and sends SIGKILL
    // when it is still there; then kills what is left of its process group
    // and reaps it. -1 when nothing runs.
    int stop(int signal = SIGTERM, std::chrono::milliseconds limit = kStopLimit);

private:
    // The child has ended (not yet reaped); ends its group and reaps it.
    int reap();
    bool hasEnded() const;

    pid_t m_pid = -1;
};

} // namespace tw::testsupport
