/*
 * Lays out the program folder once, then turns the settings gathered by the setters into a
 * ChildSpec for each launch. Because spec() is built anew every time, a setting changes later
 * launches and leaves a running server alone. Run and Start share the folder, the configuration
 * and the registries, so what Run stores there is present for the server started after it.
 */
#include "authserver/tests/ServerProcess.h"

#include "testing/ChildEnvironment.h"
#include "testing/OwnPortStart.h"

#include <filesystem>

namespace tw::authserver::testing {

std::string ServerProcess::Binary()
{
    return TW_AUTHSERVER_BINARY;
}

ServerProcess::ServerProcess(std::vector<std::string> configLines)
    : m_configLines(std::move(configLines))
{
    std::filesystem::create_directories(ProgramFolder());
    std::filesystem::copy_file(Binary(), ProgramFolder() + "/TarnwellAuthServer");
    // What an installation puts beside the server.
    std::filesystem::copy_file(TW_ODBC_WORKER_BINARY, ProgramFolder() + "/TarnwellOdbcWorker");
    std::filesystem::copy_file(TW_ODBC_TEMPLATE_DATABASE, ProgramFolder() + "/QuenraSQLite.db");
    UseFreePort();
}

void ServerProcess::AddEnvironment(const std::vector<std::string>& entries)
{
    m_environment.insert(m_environment.end(), entries.begin(), entries.end());
}

std::uint16_t ServerProcess::UseFreePort()
{
    m_port = freeLoopbackPort();
    // The test's lines come last. A later port line wins in ServerSettings, so a test must not
    // pass one, or m_port would no longer match the server's port.
    std::string config = "# written by the test\nport " + std::to_string(m_port) + "\nlocal_bind 1\n";
    for (const std::string& line : m_configLines)
        config += line + "\n";
    m_folder.write("program/TarnwellAuthServer.cfg", config);
    return m_port;
}

testsupport::ChildSpec ServerProcess::spec(const std::vector<std::string>& arguments) const
{
    testsupport::ChildSpec spec;
    // An empty m_limit leaves the program as the first argument; otherwise the launcher and its
    // options come first and run the program.
    spec.arguments = m_limit;
    spec.arguments.push_back(ProgramFolder() + "/TarnwellAuthServer");
    spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
    std::vector<std::string> settings = {
        "TARNWELL_REGISTRY_MACHINE=" + m_folder.file("registry/machine"),
        "TARNWELL_REGISTRY_USER=" + m_folder.file("registry/user"),
        "TARNWELL_SYSTEMD_UNIT_DIR=" + UnitFolder(),
    };
    settings.insert(settings.end(), m_environment.begin(), m_environment.end());
    spec.environment = testsupport::childEnvironment(settings);
    spec.workingFolder = ProgramFolder();
    spec.outputFile = m_outputTo.empty() ? m_folder.file("output.txt") : m_outputTo;
    spec.closedDescriptors = m_closed;
    spec.account = m_runAs;
    return spec;
}

bool ServerProcess::RunAs(uid_t uid, gid_t gid)
{
    if (!testsupport::handFolderTo(m_folder.path(), uid, gid))
        return false;
    // Kept only after the folder has changed hands, so a failure leaves later launches on the
    // account used before.
    m_runAs = testsupport::ChildAccount { uid, gid };
    return true;
}

int ServerProcess::Run(const std::vector<std::string>& arguments, const std::string& input)
{
    // Run apart from m_server, which keeps owning a started server.
    m_folder.write("input.txt", input);
    testsupport::ChildSpec command = spec(arguments);
    command.inputFile = m_folder.file("input.txt");
    return testsupport::runToEnd(command);
}

bool ServerProcess::Start(const std::vector<std::string>& arguments)
{
    const auto server = [&] { return spec(arguments); };
    // A retry's new port reaches the server through the rewritten configuration file, and
    // UseFreePort keeps m_port in step with it.
    return testsupport::startOnOwnPort(m_server, m_port, server, [this] { return UseFreePort(); }) != 0;
}

int ServerProcess::Stop(int signal)
{
    return m_server.stop(signal);
}

int ServerProcess::Wait()
{
    return m_server.wait();
}

} // namespace tw::authserver::testing
