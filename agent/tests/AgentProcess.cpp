/*
 * Runs the agent binary as a child process whose files, registries and environment lie in one
 * temporary folder. The constructor builds the configuration text that follows the port line, and
 * UseFreePort() puts a port before it and writes the file. Start() and Run() both take their
 * command from spec(), which applies the launcher, account, closed descriptors and current folder
 * chosen so far, so such choices have to come before the call they are meant for.
 */
#include "agent/tests/AgentProcess.h"

#include "platform/registry/Registry.h"
#include "testing/ChildEnvironment.h"
#include "testing/OwnPortStart.h"

#include <filesystem>

#include <unistd.h>

namespace tw::agent::testing {

std::string AgentProcess::Binary()
{
    return TW_AGENT_BINARY;
}

std::string AgentProcess::ModuleFolder()
{
    return TW_QUENRA_PERL_FOLDER;
}

std::string AgentProcess::TestPerl()
{
    return TW_TEST_PERL;
}

AgentProcess::AgentProcess(std::vector<std::string> configLines, std::vector<std::string> environment)
    : m_environment(std::move(environment))
{
    std::filesystem::create_directories(m_folder.path() / "home");
    std::filesystem::create_directories(m_folder.path() / "tmp");
    m_configAfterPort = "work_folder " + m_folder.file("work") + "\nlog_file " + m_folder.file("agent.log") + "\n";
    bool perlGiven = false;
    for (const std::string& line : configLines) {
        m_configAfterPort += line + "\n";
        perlGiven = perlGiven || line.starts_with("perl ");
    }
    // The Perl the build's module loads into, after the test's lines so that
    // their numbers stay as written.
    if (!perlGiven)
        m_configAfterPort += "perl " + TestPerl() + "\n";
    UseFreePort();
}

void AgentProcess::LeaveOutWorkFolder()
{
    // A second call would cut the log_file line as well.
    m_configAfterPort.erase(0, m_configAfterPort.find('\n') + 1);
    UseFreePort();
}

std::uint16_t AgentProcess::UseFreePort()
{
    m_port = freeLoopbackPort();
    // Rewrites the whole file, so changes a test made in agent.cfg are lost when another port is
    // picked.
    m_folder.write("agent.cfg", "port " + std::to_string(m_port) + "\n" + m_configAfterPort);
    return m_port;
}

security::CSecurityKeyStore& AgentProcess::KeyStore()
{
    if (!m_store) {
        const registry::Registry machine(m_folder.file("machine"));
        security::MachineIdentitySources sources;
        sources.registry = machine;
        m_identity = std::make_unique<security::CMachineIdentity>(sources);
        m_store = std::make_unique<security::CSecurityKeyStore>(*m_identity, machine);
    }
    return *m_store;
}

testsupport::ChildSpec AgentProcess::spec(const std::vector<std::string>& arguments) const
{
    testsupport::ChildSpec spec;
    spec.arguments = m_launcher;
    spec.arguments.push_back(Binary());
    spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
    std::vector<std::string> settings {
        "TARNWELL_REGISTRY_MACHINE=" + m_folder.file("machine"),
        "TARNWELL_REGISTRY_USER=" + m_folder.file("user"),
        "TARNWELL_SYSTEMD_UNIT_DIR=" + m_folder.file("units"),
        "HOME=" + m_folder.file("home"),
        "TMPDIR=" + m_folder.file("tmp"),
        "LC_ALL=C",
        "TZ=UTC",
    };
    for (const std::string& variable : m_environment) {
        // The name keeps its '=' so that HOME= does not match a longer name. An entry needs one:
        // without it npos + 1 gives 0, and the empty name would remove every setting.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        std::erase_if(settings, [&name](const std::string& setting) { return setting.starts_with(name); });
        settings.push_back(variable);
    }
    spec.environment = testsupport::childEnvironment(settings);
    spec.outputFile = m_folder.file("output.txt");
    spec.closedDescriptors = m_closed;
    spec.workingFolder = m_currentFolder;
    spec.account = m_runAs;
    return spec;
}

bool AgentProcess::Start()
{
    const auto agent = [this] { return spec({ "-cfg=" + ConfigFile() }); };
    return testsupport::startOnOwnPort(m_agent, m_port, agent, [this] { return UseFreePort(); }) != 0;
}

int AgentProcess::Stop(int signal)
{
    return m_agent.stop(signal);
}

int AgentProcess::Run(const std::vector<std::string>& arguments, const std::string& input)
{
    // Run apart from m_agent, which keeps owning a started agent.
    m_folder.write("input.txt", input);
    testsupport::ChildSpec command = spec(arguments);
    // With no input given this file is empty, so a program that reads gets end of file at once
    // instead of waiting on the test's own input.
    command.inputFile = m_folder.file("input.txt");
    return testsupport::runToEnd(command);
}

bool AgentProcess::RunAs(uid_t uid, gid_t gid)
{
    if (!testsupport::handFolderTo(m_folder.path(), uid, gid))
        return false;
    m_runAs = testsupport::ChildAccount { uid, gid };
    return true;
}

bool AgentProcess::SetKey(unsigned slot, const std::string& key)
{
    // The key travels through the input file, which keeps it out of the program's argument list.
    return Run({ "-cfg=" + ConfigFile(), "-K" + std::to_string(slot), "-" }, key + "\n") == 0;
}

} // namespace tw::agent::testing
