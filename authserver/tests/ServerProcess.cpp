#include "authserver/tests/ServerProcess.h"

#include "testing/ChildEnvironment.h"

#include <filesystem>

namespace tw::authserver::testing {

std::string ServerProcess::Binary()
{
    return TW_AUTHSERVER_BINARY;
}

ServerProcess::ServerProcess(std::vector<std::string> configLines)
    : m_port(FreeLoopbackPort())
{
    std::filesystem::create_directories(ProgramFolder());
    std::filesystem::copy_file(Binary(), ProgramFolder() + "/TarnwellAuthServer");
    std::string config = "# written by the test\nport " + std::to_string(m_port) + "\nlocal_bind 1\n";
    for (const std::string& line : configLines)
        config += line + "\n";
    m_folder.Write("program/TarnwellAuthServer.cfg", config);
}

testsupport::ChildSpec ServerProcess::spec(const std::vector<std::string>& arguments) const
{
    testsupport::ChildSpec spec;
    spec.arguments = { ProgramFolder() + "/TarnwellAuthServer" };
    spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
    spec.environment = testsupport::ChildEnvironment({
        "TARNWELL_REGISTRY_MACHINE=" + m_folder.File("registry/machine"),
        "TARNWELL_REGISTRY_USER=" + m_folder.File("registry/user"),
        "TARNWELL_SYSTEMD_UNIT_DIR=" + UnitFolder(),
    });
    spec.workingFolder = ProgramFolder();
    spec.outputFile = m_folder.File("output.txt");
    return spec;
}

int ServerProcess::Run(const std::vector<std::string>& arguments, const std::string& input)
{
    // A child of its own: the started server, if any, stays owned by m_server.
    m_folder.Write("input.txt", input);
    testsupport::ChildSpec command = spec(arguments);
    command.inputFile = m_folder.File("input.txt");
    testsupport::ChildProcess child;
    return child.Start(command) ? child.Wait() : -1;
}

bool ServerProcess::Start(const std::vector<std::string>& arguments)
{
    return m_server.Start(spec(arguments)) && m_server.WaitForPort(m_port);
}

int ServerProcess::Stop(int signal)
{
    return m_server.Stop(signal);
}

int ServerProcess::Wait()
{
    return m_server.Wait();
}

} // namespace tw::authserver::testing
