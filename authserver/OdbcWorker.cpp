#include "authserver/OdbcWorker.h"

#include "authserver/ConfinedPath.h"
#include "authserver/OdbcSourcePolicy.h"
#include "authserver/ProgramPath.h"
#include "authserver/ServerLog.h"
#include "platform/posix/SpawnSettings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace tw::authserver {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorkerProgram = "TarnwellOdbcWorker";
// The worker's end of the channel in the worker.
constexpr int kWorkerChannel = 3;

// Where the system's libraries lie: the driver manager, the drivers and
// what they load.
constexpr std::array<const char*, 7> kLibraryFolders
    = { "/lib", "/lib32", "/lib64", "/usr/lib", "/usr/lib32", "/usr/lib64", "/usr/local/lib" };
// The loader's cache, by which those libraries are found, and the random
// source of SQLite.
constexpr std::array<const char*, 2> kSystemFiles = { "/etc/ld.so.cache", "/dev/urandom" };
// What host names are resolved with, for data sources on other machines.
constexpr std::array<const char*, 5> kResolverFiles
    = { "/etc/hosts", "/etc/resolv.conf", "/etc/nsswitch.conf", "/etc/host.conf", "/etc/gai.conf" };

template <std::size_t N> void addExisting(std::vector<std::string>& paths, const std::array<const char*, N>& candidates)
{
    std::error_code error;
    for (const char* path : candidates)
        if (fs::exists(path, error))
            paths.emplace_back(path);
}

// A database whose folder overlaps the server's folder gets only its own
// file: a folder rule would reach the server's files.
ConfinementRules rulesFor(const std::vector<std::string>& files, const std::string& serverFolder)
{
    const fs::path server = CanonicalPath("/", serverFolder);
    ConfinementRules rules;
    for (const std::string& file : files) {
        const fs::path path = CanonicalPath("/", file);
        const fs::path folder = path.parent_path();
        std::error_code error;
        if (!IsInside(server, folder) && !IsInside(folder, server) && fs::is_directory(folder, error))
            rules.writeFolders.push_back(folder.string());
        else if (fs::is_regular_file(path, error))
            rules.writeFiles.push_back(path.string());
    }
    addExisting(rules.readFolders, kLibraryFolders);
    rules.readFiles = OdbcConfigurationFiles();
    addExisting(rules.readFiles, kSystemFiles);
    rules.connectPorts = RegisteredPorts();
    if (!rules.connectPorts.empty())
        addExisting(rules.readFiles, kResolverFiles);
    return rules;
}

std::vector<std::string> argumentsFor(const ConfinementRules& rules)
{
    std::vector<std::string> arguments { CProgramPath().Folder() + "/" + kWorkerProgram };
    const std::pair<const char*, const std::vector<std::string>*> pathArguments[] = {
        { "--folder=", &rules.writeFolders },
        { "--file=", &rules.writeFiles },
        { "--read-folder=", &rules.readFolders },
        { "--read-file=", &rules.readFiles },
    };
    for (const auto& [option, paths] : pathArguments)
        for (const std::string& path : *paths)
            arguments.push_back(option + path);
    for (const std::uint16_t port : rules.connectPorts)
        arguments.push_back("--connect-port=" + std::to_string(port));
    return arguments;
}

// The worker's standard input and output on /dev/null and its channel as
// kWorkerChannel; no connection, listener or log file of the server goes
// with it, nor a signal the server's starter blocked or ignored.
class WorkerSpawn : public SpawnObjects {
public:
    explicit WorkerSpawn(int channel)
    {
        posix_spawn_file_actions_t* const fileActions = actions();
        posix_spawn_file_actions_addopen(fileActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(fileActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(fileActions, channel, kWorkerChannel);
        posix_spawn_file_actions_addclosefrom_np(fileActions, kWorkerChannel + 1);
        SetDefaultSignals(*attributes());
    }
};

// Waits until the worker answers; false when the caller hangs up first.
bool callerAwaits(int channel, int callerSocket)
{
    pollfd waits[2] = { { channel, POLLIN, 0 }, { callerSocket, POLLRDHUP, 0 } };
    for (;;) {
        const int ready = ::poll(waits, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // A failed wait leaves the answer to the read.
        if (ready < 0 || waits[0].revents != 0)
            return true;
        if ((waits[1].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0)
            return false;
    }
}

// The refusal of a worker the system would not start (a channel or a
// process refused, for want of descriptors, processes or memory), logged
// and told to the caller with the system's reason.
std::string startFailure(int error)
{
    const std::string text = "The ODBC worker could not be started: " + std::string(std::strerror(error));
    GetServerLog().Print("%s", text.c_str());
    return text;
}

} // namespace

OdbcWorker::~OdbcWorker()
{
    stop();
}

void OdbcWorker::stop()
{
    m_channel = UniqueFd();
    const std::lock_guard guard(m_pidLock);
    if (m_pid <= 0)
        return;
    // The worker keeps nothing that a kill could lose: the databases see an
    // ended connection.
    ::kill(m_pid, SIGKILL);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
    m_pid = -1;
}

std::string OdbcWorker::start(const ConfinementRules& rules)
{
    stop();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return startFailure(errno);
    UniqueFd serverEnd(ends[0]);
    UniqueFd workerEnd(ends[1]);

    const std::vector<std::string> arguments = argumentsFor(rules);
    const std::vector<char*> argv = SpawnPointers(arguments);
    const WorkerSpawn settings(workerEnd.get());
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ);
    // Only the worker holds its end: a worker that ends before its first
    // message is then seen to end.
    workerEnd.reset();
    if (spawned != 0)
        return startFailure(spawned);
    {
        const std::lock_guard guard(m_pidLock);
        m_pid = pid;
    }
    m_channel = std::move(serverEnd);
    // The worker's first message says whether it is confined.
    const auto ready = ReadMessage(m_channel.get());
    if (!ready || !ready->empty()) {
        const std::string reason = ready ? *ready : std::string("it ended");
        GetServerLog().Print("The ODBC worker could not confine itself: %s", reason.c_str());
        stop();
        return "The ODBC worker could not confine itself: " + reason;
    }
    m_rules = rules;
    GetServerLog().Trace(9, "ODBC worker %d started", static_cast<int>(m_pid));
    return {};
}

void OdbcWorker::Run(
    std::uint32_t op, OdbcCall& call, const std::string& serverFolder, bool mayRestart, int callerSocket)
{
    if (LandlockAbi() == 0) {
        call.refuse(kNoLandlockText);
        return;
    }
    // The rules read the ODBC configuration: only a call that may start the
    // worker needs them.
    if (m_pid <= 0 || mayRestart) {
        const ConfinementRules rules = rulesFor(RegisteredDatabaseFiles(), serverFolder);
        if (m_pid <= 0 || !(rules == m_rules)) {
            if (const std::string failure = start(rules); !failure.empty()) {
                call.refuse(failure);
                return;
            }
        }
    }
    const bool sent = WriteMessage(m_channel.get(), EncodeOdbcRequest(op, call));
    if (sent && !callerAwaits(m_channel.get(), callerSocket)) {
        GetServerLog().Print(
            "The ODBC worker %d was ended: its client hung up before the answer", static_cast<int>(m_pid));
        stop();
        call.refuse("The client hung up before the ODBC worker answered.");
        return;
    }
    std::optional<std::string> reply;
    if (sent)
        reply = ReadMessage(m_channel.get());
    if (!reply || !DecodeOdbcReply(*reply, call)) {
        stop();
        call.refuse("The ODBC worker ended during the request.");
    }
}

void OdbcWorker::Interrupt()
{
    const std::lock_guard guard(m_pidLock);
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

OdbcWorker& GetOdbcWorker()
{
    static OdbcWorker worker;
    return worker;
}

} // namespace tw::authserver
