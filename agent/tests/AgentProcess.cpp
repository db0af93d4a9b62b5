#include "agent/tests/AgentProcess.h"

#include "platform/registry/Registry.h"
#include "testing/ChildEnvironment.h"

#include <filesystem>

namespace tw::agent::testing {

std::string AgentProcess::Binary()
{
    return TW_AGENT_BINARY;
}

std::string AgentProcess::TestData()
{
    return TW_AGENT_TEST_DATA;
}

AgentProcess::AgentProcess(std::vector<std::string> configLines)
    : m_port(FreeLoopbackPort())
{
    std::filesystem::create_directories(m_folder.Path() / "home");
    std::filesystem::create_directories(m_folder.Path() / "tmp");
    std::string config = "port " + std::to_string(m_port) + "\nwork_folder " + m_folder.File("work") + "\nlog_file "
        + m_folder.File("agent.log") + "\n";
    for (const std::string& line : configLines)
        config += line + "\n";
    m_folder.Write("agent.cfg", config);
}

security::CSecurityKeyStore& AgentProcess::KeyStore()
{
    if (!m_store) {
        const registry::Registry machine(m_folder.File("machine"));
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
    spec.arguments = { Binary() };
    spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
    spec.environment = testsupport::ChildEnvironment({
        "TARNWELL_REGISTRY_MACHINE=" + m_folder.File("machine"),
        "TARNWELL_REGISTRY_USER=" + m_folder.File("user"),
        "TARNWELL_SYSTEMD_UNIT_DIR=" + m_folder.File("units"),
        "HOME=" + m_folder.File("home"),
        "TMPDIR=" + m_folder.File("tmp"),
        "LC_ALL=C",
        "TZ=UTC",
    });
    spec.outputFile = m_folder.File("output.txt");
    return spec;
}

bool AgentProcess::Start()
{
    return m_agent.Start(spec({ "-cfg=" + ConfigFile() })) && m_agent.WaitForPort(m_port);
}

int AgentProcess::Stop(int signal)
{
    return m_agent.Stop(signal);
}

int AgentProcess::Run(const std::vector<std::string>& arguments, const std::string& input)
{
    // A child of its own: a started agent, if any, stays owned by m_agent.
    m_folder.Write("input.txt", input);
    testsupport::ChildSpec command = spec(arguments);
    command.inputFile = m_folder.File("input.txt");
    testsupport::ChildProcess child;
    return child.Start(command) ? child.Wait() : -1;
}

bool AgentProcess::SetKey(unsigned slot, const std::string& key)
{
    return Run({ "-cfg=" + ConfigFile(), "-K" + std::to_string(slot), "-" }, key + "\n") == 0;
}

} // namespace tw::agent::testing
