#pragma once
// The real server program, run by a test in a private program folder: the
// binary is copied there (the server finds its files next to its own
// executable), with its configuration file, and the machine and user
// registries and the systemd unit folder point into the same temporary
// folder. The server listens on a free port of 127.0.0.1 only.

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "authserver/tests/TempFolder.h"

namespace tw::authserver::testing {

class ServerProcess {
public:
    // Lines of the configuration file besides "port" and "local_bind 1".
    explicit ServerProcess(std::vector<std::string> configLines = {});
    // Stops a running server (SIGKILL when it does not stop on SIGTERM).
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Runs the program with the arguments to its end, `input` on its
    // standard input (a pipe); returns its exit code.
    int Run(const std::vector<std::string>& arguments, const std::string& input = {});
    // Starts the program with the arguments and waits until it accepts
    // connections; false when it ended or did not listen within 20 seconds.
    bool Start(const std::vector<std::string>& arguments = { "-debug" });
    // Sends `signal`, waits for the end and returns the exit code (-1 when
    // it ended by a signal).
    int Stop(int signal = SIGTERM);
    // Waits for a started program that ends by itself; returns its exit code.
    int Wait();

    std::uint16_t Port() const { return m_port; }
    // Everything the program wrote to its standard output and error so far.
    std::string Output() const { return m_folder.read("output.txt"); }
    const TempFolder& Folder() const { return m_folder; }
    std::string ProgramFolder() const { return m_folder.file("program"); }
    std::string UnitFolder() const { return m_folder.file("units"); }

    // The binary under test.
    static std::string Binary();

private:
    // `input`: the read end of a pipe for the standard input, or -1.
    pid_t spawn(const std::vector<std::string>& arguments, int input = -1);
    int waitForExit();

    TempFolder m_folder;
    std::uint16_t m_port = 0;
    pid_t m_pid = -1;
};

// A port of 127.0.0.1 that no one listens on right now.
std::uint16_t FreeLoopbackPort();

} // namespace tw::authserver::testing
