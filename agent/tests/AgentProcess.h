#pragma once
// The real agent program, run by a test in a private temporary folder: its
// configuration file, log, work folder, machine and user registries, HOME,
// TMPDIR and systemd unit folder all lie in that folder, and it listens on a
// free port of 127.0.0.1 only. The key store of the same registry is at
// hand for the test (the same machine identity rule as the program's).

#include "common/security/SecurityKeyStore.h"
#include "testing/AccountSwitch.h"
#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/TempFolder.h"

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tw::agent::testing {

using testsupport::freeLoopbackPort;

class AgentProcess {
public:
    // Configuration lines besides "port", "work_folder" and "log_file";
    // `environment` ("NAME=value") adds to the program's environment, or
    // replaces a variable the program is given here (TMPDIR, HOME, ...).
    explicit AgentProcess(std::vector<std::string> configLines = {}, std::vector<std::string> environment = {});
    // A started program is stopped with the object (SIGKILL when SIGTERM
    // does not end it).
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    // Starts the program (stopping one started before) and waits until it
    // listens itself, on a fresh port when another program took the one
    // picked (Port() tells which); false when it ended or did not listen
    // within 20 seconds.
    bool Start();
    // Sends the signal and returns the exit code (-1 for an end by a signal).
    int Stop(int signal = SIGTERM);
    // Runs the program with the arguments to its end, with `input` on its
    // standard input; returns its exit code. A started program keeps running.
    int Run(const std::vector<std::string>& arguments, const std::string& input = {});
    // Stores a key as the administrator would: -K<slot> - with the key on
    // standard input.
    bool SetKey(unsigned slot, const std::string& key);
    // From now on the program runs as the account `uid`:`gid`, and the folder is handed to it;
    // false when the test cannot switch accounts (it does not run as root).
    bool RunAs(uid_t uid, gid_t gid);
    // From now on the program starts through env with this option, as its
    // starter may leave a signal: "--ignore-signal=XFSZ", so that a file
    // size limit a test sets on it (prlimit) makes its writes fail with
    // EFBIG, as on a full disk, instead of ending it; "--ignore-signal=HUP",
    // as nohup starts it; "--block-signal=TERM".
    void StartThroughEnv(const std::string& option) { m_launcher = { "/usr/bin/env", option }; }
    // From now on the program starts under prlimit, its account allowed at
    // most `count` processes and threads (RLIMIT_NPROC, which binds no
    // root: together with RunAs on an account of its own).
    void LimitProcesses(unsigned count) { m_launcher = testsupport::processLimitLauncher(count); }
    // From now on the program starts with these standard descriptors closed.
    void CloseAtStart(std::vector<int> descriptors) { m_closed = std::move(descriptors); }
    // From now on the program starts with `folder` as its current folder
    // (the test's own when empty).
    void StartIn(std::string folder) { m_currentFolder = std::move(folder); }
    // From now on the configuration file names no work_folder: the program
    // takes its default below TMPDIR.
    void LeaveOutWorkFolder();

    std::uint16_t Port() const { return m_port; }
    // The started program's process id.
    pid_t Pid() const { return m_agent.pid(); }
    std::string Log() const { return m_folder.read("agent.log"); }
    // What the program wrote to standard output and error.
    std::string Output() const { return m_folder.read("output.txt"); }
    const testsupport::TempFolder& Folder() const { return m_folder; }
    std::string ConfigFile() const { return m_folder.file("agent.cfg"); }
    security::CSecurityKeyStore& KeyStore();

    static std::string Binary();
    // The agent module's folder in the build (module_folder).
    static std::string ModuleFolder();
    // The Perl that module loads into (perl).
    static std::string TestPerl();

private:
    testsupport::ChildSpec spec(const std::vector<std::string>& arguments) const;
    // Picks a free port, writes the configuration file with it and returns it.
    std::uint16_t UseFreePort();

    testsupport::TempFolder m_folder { "tw-agent" };
    std::vector<std::string> m_environment;
    std::optional<testsupport::ChildAccount> m_runAs; // the account, or the test's own
    std::vector<std::string> m_launcher; // env and its options, or nothing
    std::vector<int> m_closed; // standard descriptors closed at the start
    std::string m_currentFolder; // the program's current folder; empty: the test's
    std::string m_configAfterPort; // the configuration file's lines after "port"
    std::uint16_t m_port = 0;
    testsupport::ChildProcess m_agent;
    std::unique_ptr<security::CMachineIdentity> m_identity;
    std::unique_ptr<security::CSecurityKeyStore> m_store;
};

} // namespace tw::agent::testing
