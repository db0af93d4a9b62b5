#include "authserver/tests/ServerProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tw::authserver::testing {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kStopLimit = std::chrono::seconds(30);
constexpr auto kPollStep = std::chrono::milliseconds(10);

bool canConnect(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::uint16_t FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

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
    m_folder.write("program/TarnwellAuthServer.cfg", config);
}

ServerProcess::~ServerProcess()
{
    if (m_pid > 0 && Stop() < 0 && m_pid > 0)
        Stop(SIGKILL);
}

pid_t ServerProcess::spawn(const std::vector<std::string>& arguments, int input)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("TARNWELL_", 0) != 0 && variable.rfind("INVOCATION_ID=", 0) != 0
            && variable.rfind("NOTIFY_SOCKET=", 0) != 0)
            environment.push_back(variable);
    }
    environment.push_back("TARNWELL_REGISTRY_MACHINE=" + m_folder.file("registry/machine"));
    environment.push_back("TARNWELL_REGISTRY_USER=" + m_folder.file("registry/user"));
    environment.push_back("TARNWELL_SYSTEMD_UNIT_DIR=" + UnitFolder());

    const std::string program = ProgramFolder() + "/TarnwellAuthServer";
    std::vector<std::string> words { program };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string output = m_folder.file("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, ProgramFolder().c_str());
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int ServerProcess::waitForExit()
{
    int status = 0;
    const pid_t pid = m_pid;
    m_pid = -1;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return exitCodeOf(status);
}

int ServerProcess::Run(const std::vector<std::string>& arguments, const std::string& input)
{
    // A program that ends before reading all its input must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    m_pid = spawn(arguments, pipe[0]);
    ::close(pipe[0]);
    for (std::size_t written = 0; m_pid > 0 && written < input.size();) {
        const ssize_t count = ::write(pipe[1], input.data() + written, input.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    ::close(pipe[1]);
    return waitForExit();
}

bool ServerProcess::Start(const std::vector<std::string>& arguments)
{
    m_pid = spawn(arguments);
    if (m_pid <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        if (canConnect(m_port))
            return true;
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}

int ServerProcess::Stop(int signal)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return exitCodeOf(status);
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return -1;
}

int ServerProcess::Wait()
{
    return waitForExit();
}

} // namespace tw::authserver::testing
