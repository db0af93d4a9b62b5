#include "agent/tests/AgentProcess.h"

#include "agent/tests/AgentTestClient.h"
#include "platform/registry/Registry.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tw::agent::testing {
namespace {

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-agent-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& content) const
{
    std::filesystem::create_directories((m_path / name).parent_path());
    std::ofstream(m_path / name, std::ios::binary) << content;
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(m_path / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::uint16_t FreeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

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

AgentProcess::~AgentProcess()
{
    if (m_pid > 0)
        Stop();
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

pid_t AgentProcess::spawn(const std::vector<std::string>& arguments, const std::string& inputFile)
{
    std::vector<std::string> argv = { Binary() };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const char* path = std::getenv("PATH");
    std::vector<std::string> envp = {
        "TARNWELL_REGISTRY_MACHINE=" + m_folder.File("machine"),
        "TARNWELL_REGISTRY_USER=" + m_folder.File("user"),
        "TARNWELL_SYSTEMD_UNIT_DIR=" + m_folder.File("units"),
        "HOME=" + m_folder.File("home"),
        "TMPDIR=" + m_folder.File("tmp"),
        "LC_ALL=C",
        "TZ=UTC",
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
    };
    const std::string output = m_folder.File("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputFile.empty() ? "/dev/null" : inputFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const std::vector<char*> args = pointers(argv);
    const std::vector<char*> env = pointers(envp);
    if (::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int AgentProcess::waitForExit()
{
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool AgentProcess::Start()
{
    m_pid = spawn({ "-cfg=" + ConfigFile() }, {});
    if (m_pid <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (AgentTestClient(m_port).IsConnected())
            return true;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int AgentProcess::Stop(int signal)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(m_pid, SIGKILL);
    waitForExit();
    return -1;
}

int AgentProcess::Run(const std::vector<std::string>& arguments, const std::string& input)
{
    m_folder.Write("input.txt", input);
    m_pid = spawn(arguments, m_folder.File("input.txt"));
    return m_pid > 0 ? waitForExit() : -1;
}

bool AgentProcess::SetKey(unsigned slot, const std::string& key)
{
    return Run({ "-cfg=" + ConfigFile(), "-K" + std::to_string(slot), "-" }, key + "\n") == 0;
}

} // namespace tw::agent::testing
