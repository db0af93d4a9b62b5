#pragma once
// The real agent program, run by a test in a private temporary folder: its
// configuration file, log, work folder, machine and user registries, HOME,
// TMPDIR and systemd unit folder all lie in that folder, and it listens on a
// free port of 127.0.0.1 only. The key store of the same registry is at
// hand for the test (the same machine identity rule as the program's).

#include "common/security/SecurityKeyStore.h"

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw::agent::testing {

// A private folder for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

class AgentProcess {
public:
    // Configuration lines besides "port", "work_folder" and "log_file".
    explicit AgentProcess(std::vector<std::string> configLines = {});
    // Stops a running program (SIGKILL when SIGTERM does not end it).
    ~AgentProcess();
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    // Starts the program and waits until it accepts connections; false when
    // it ended or did not listen within 20 seconds.
    bool Start();
    // Sends the signal and returns the exit code (-1 for an end by a signal).
    int Stop(int signal = SIGTERM);
    // Runs the program with the arguments to its end, with `input` on its
    // standard input; returns its exit code.
    int Run(const std::vector<std::string>& arguments, const std::string& input = {});
    // Stores a key as the administrator would: -K<slot> - with the key on
    // standard input.
    bool SetKey(unsigned slot, const std::string& key);

    std::uint16_t Port() const { return m_port; }
    std::string Log() const { return m_folder.Read("agent.log"); }
    // What the program wrote to standard output and error.
    std::string Output() const { return m_folder.Read("output.txt"); }
    const TempFolder& Folder() const { return m_folder; }
    std::string ConfigFile() const { return m_folder.File("agent.cfg"); }
    security::CSecurityKeyStore& KeyStore();

    static std::string Binary();
    // The folder of the tests' data files.
    static std::string TestData();

private:
    pid_t spawn(const std::vector<std::string>& arguments, const std::string& inputFile);
    int waitForExit();

    TempFolder m_folder;
    std::uint16_t m_port = 0;
    pid_t m_pid = -1;
    std::unique_ptr<security::CMachineIdentity> m_identity;
    std::unique_ptr<security::CSecurityKeyStore> m_store;
};

// A port of 127.0.0.1 that no one listens on right now.
std::uint16_t FreeLoopbackPort();

} // namespace tw::agent::testing
