/*
 * Sets up a throwaway PostgreSQL cluster and runs its server as a child process. start finds the
 * programs, makes the folder, runs initdb and then calls startServer; restart stops the server and
 * calls startServer again with the port held fixed. Both initdb and the server get their command
 * from programSpec, so the account they run under is chosen in one place. What either program
 * wrote becomes the error text when it fails.
 */
#include "testing/PostgresServer.h"

#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/OdbcTestFolder.h"
#include "testing/OwnPortStart.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace tw::testsupport {

namespace fs = std::filesystem;

namespace postgres_server {

// How long a start may take, as pg_ctl's -t 30 gave it.
constexpr std::chrono::seconds kStartLimit { 30 };
constexpr std::chrono::milliseconds kPollStep { 20 };

} // namespace postgres_server

PostgresServer::~PostgresServer()
{
    // The server ends before its folder is removed, as it keeps its data, log and socket there.
    stop();
    if (!m_folder.empty()) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
}

std::string PostgresServer::findPrograms()
{
    std::vector<fs::path> folders;
    std::error_code ignored;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // result is then an empty string.
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        const fs::path bin = version.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "postgres")) {
            folders.push_back(bin);
        }
    }
    // Versions compare as numbers, because as text "9" would sort after "16". With 9, 15 and 16
    // installed, the last entry is the one under 16.
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return folders.empty() ? std::string() : folders.back().string();
}

ChildSpec PostgresServer::programSpec(const std::string& program, std::vector<std::string> arguments) const
{
    ChildSpec spec;
    spec.arguments = { m_programs + "/" + program };
    spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
    // Each program gets an output file named after it, such as initdb.out, which run reads back on
    // failure.
    spec.outputFile = m_folder + "/" + program + ".out";
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody)
            spec.account = ChildAccount { nobody->pw_uid, nobody->pw_gid };
    }
    return spec;
}

bool PostgresServer::run(const std::string& program, std::vector<std::string> arguments, std::string& error)
{
    const ChildSpec spec = programSpec(program, std::move(arguments));
    if (runToEnd(spec) != 0) {
        // The folder goes with the server, so the program's own words travel in the reason.
        error = program + " failed: " + readFile(spec.outputFile);
        return false;
    }
    return true;
}

bool PostgresServer::acceptsConnections() const
{
    // What pg_ctl waits for: the server's own line 8 of postmaster.pid,
    // its state, says "ready" once it accepts connections.
    std::ifstream lock(m_folder + "/data/postmaster.pid");
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 8 && std::getline(lock, line);)
        lines.push_back(line);
    // The first line holds the process id of the server that wrote the file. Comparing it with the
    // child's keeps a file left by an earlier run from counting as ready after a restart. Fewer
    // than eight lines means the server is still starting.
    return lines.size() == 8 && std::atol(lines[0].c_str()) == m_server.pid() && lines[7].starts_with("ready");
}

bool PostgresServer::startServer(bool freshPortAllowed, std::string& error)
{
    const auto spec = [this] {
        // The -k option puts the Unix socket into the cluster's folder, which the server's account
        // can write to, instead of the built-in default place. Turning fsync off gives up
        // durability after a system crash, which a throwaway cluster does not need.
        ChildSpec server = programSpec("postgres",
            { "-D", m_folder + "/data", "-c", "listen_addresses=127.0.0.1", "-p", std::to_string(m_port), "-k",
                m_folder, "-c", "fsync=off" });
        server.outputFile = m_folder + "/server.log";
        server.parentDeathSignal = SIGQUIT;
        return server;
    };
    bool listening = false;
    if (freshPortAllowed) {
        const std::uint16_t port = startOnOwnPort(
            m_server, m_port, spec, [] { return freeLoopbackPort(); }, postgres_server::kStartLimit);
        listening = port != 0;
        m_port = listening ? port : m_port;
    } else {
        listening = m_server.start(spec()) && m_server.waitForOwnPort(m_port, postgres_server::kStartLimit);
    }
    // This limit starts once the port is listening, so it comes on top of the time already spent
    // waiting for that.
    const auto deadline = std::chrono::steady_clock::now() + postgres_server::kStartLimit;
    // Between the checks the server shows it still runs and listens.
    while (listening && !acceptsConnections() && std::chrono::steady_clock::now() < deadline)
        listening = m_server.waitForOwnPort(m_port, postgres_server::kPollStep);
    // The loop ends when the server is ready, when it no longer listens, or at the deadline, so
    // readiness is checked once more to tell these apart.
    if (!listening || !acceptsConnections()) {
        // SIGQUIT is the immediate shutdown, which does not wait for clients or a checkpoint.
        // Stopping before the log is read lets the error include the server's last words.
        m_server.stop(SIGQUIT);
        error = "postgres did not start: " + readFile(m_folder + "/server.log");
        return false;
    }
    return true;
}

bool PostgresServer::start(std::string& error)
{
    m_programs = findPrograms();
    if (m_programs.empty()) {
        error = "PostgreSQL server programs (initdb, postgres) not found under /usr/lib/postgresql";
        return false;
    }
    std::string pattern = "/tmp/quenra-pg.XXXXXX";
    // mkdtemp replaces the X characters in place, so the folder is recorded only afterwards. On
    // failure m_folder stays empty and the destructor removes nothing.
    if (!mkdtemp(pattern.data())) {
        error = "cannot create a temporary folder";
        return false;
    }
    m_folder = pattern;
    // mkdtemp makes the folder accessible to its owner alone, here root, so initdb running as
    // nobody could not enter it without the change of owner.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(m_folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error = "cannot hand the cluster folder to nobody";
            return false;
        }
    }
    m_port = freeLoopbackPort();
    // The server starts only when initdb succeeded; whichever step fails has filled in the error.
    return run("initdb",
               { "-D", m_folder + "/data", "-U", "tarnwell", "--auth=trust", "-E", "UTF8", "--locale=C.UTF-8",
                   "--no-sync" },
               error)
        && startServer(true, error);
}

void PostgresServer::stop()
{
    // SIGINT is the fast shutdown: connections end, the data is written.
    m_server.stop(SIGINT);
}

bool PostgresServer::restart(std::string& error)
{
    if (!m_server.isRunning())
        return false;
    stop();
    // On the same port, which the test's clients reconnect to.
    return startServer(false, error);
}

std::string PostgresServer::connectString() const
{
    // No password is given, since initdb set up the cluster with trust authentication and this
    // same user as its superuser.
    return "DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(m_port)
        + ";Database=postgres;Uid=tarnwell;";
}

} // namespace tw::testsupport
