#pragma once
// The real server program, run by a test in a private program folder: the
// binary is copied there (the server finds its files next to its own
// executable), with the ODBC worker, the template database and its
// configuration file, and the machine and user
// registries and the systemd unit folder point into the same temporary
// folder. The server listens on a free port of 127.0.0.1 only.
//
// One started server at a time; Run executes a command-line invocation to
// its end beside it. Whatever was started is stopped with the object.

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "testing/AccountSwitch.h"
#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/TempFolder.h"

namespace tw::authserver::testing {

using testsupport::freeLoopbackPort;

class ServerProcess {
public:
    // Lines of the configuration file besides "port" and "local_bind 1".
    explicit ServerProcess(std::vector<std::string> configLines = {});
    // Entries ("NAME=value") added to the environment of programs started later.
    void AddEnvironment(const std::vector<std::string>& entries);
    // Programs started later start with these standard descriptors closed.
    void CloseAtStart(std::vector<int> descriptors) { m_closed = std::move(descriptors); }
    // Programs started later write their standard output and error to `file`
    // (a device such as /dev/full too) instead of the file Output() reads;
    // an empty name puts them back there.
    void OutputTo(std::string file) { m_outputTo = std::move(file); }
    // Programs started later run as the account `uid`:`gid`, and the folder is handed to it;
    // false when the test cannot switch accounts (it does not run as root).
    bool RunAs(uid_t uid, gid_t gid);
    // Programs started later run under prlimit, their account allowed at
    // most `count` processes and threads (RLIMIT_NPROC, which binds no
    // root: together with RunAs on an account of the test's own).
    void LimitProcesses(unsigned count) { m_limit = testsupport::processLimitLauncher(count); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Runs the program with the arguments to its end, `input` on its
    // standard input; returns its exit code. A started server keeps running.
    int Run(const std::vector<std::string>& arguments, const std::string& input = {});
    // Starts the program with the arguments (stopping one started before)
    // and waits until it listens itself, on a fresh port when another
    // program took the one picked; false when it ended or did not listen
    // within 20 seconds.
    bool Start(const std::vector<std::string>& arguments = { "-debug" });
    // Sends `signal`, waits for the end and returns the exit code (-1 when
    // it ended by a signal or had to be killed).
    int Stop(int signal = SIGTERM);
    // Waits for a started program that ends by itself; returns its exit code.
    int Wait();

    std::uint16_t Port() const { return m_port; }
    // The started program's process id; -1 when none runs.
    pid_t Pid() const { return m_server.pid(); }
    // Everything the program wrote to its standard output and error so far.
    std::string Output() const { return m_folder.read("output.txt"); }
    const testsupport::TempFolder& Folder() const { return m_folder; }
    std::string ProgramFolder() const { return m_folder.file("program"); }
    std::string UnitFolder() const { return m_folder.file("units"); }

    // The binary under test.
    static std::string Binary();

private:
    testsupport::ChildSpec spec(const std::vector<std::string>& arguments) const;
    // Picks a free port, writes the configuration file with it and returns it.
    std::uint16_t UseFreePort();

    std::vector<std::string> m_configLines;
    std::vector<std::string> m_environment;
    std::vector<int> m_closed; // standard descriptors closed at the start
    std::string m_outputTo; // the output's file instead of output.txt, or nothing
    std::vector<std::string> m_limit; // prlimit and its options, or nothing
    std::optional<testsupport::ChildAccount> m_runAs; // the account, or the test's own
    testsupport::TempFolder m_folder { "tw-authserver" };
    std::uint16_t m_port = 0;
    testsupport::ChildProcess m_server;
};

} // namespace tw::authserver::testing
