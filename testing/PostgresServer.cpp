#include "testing/PostgresServer.h"

#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/OdbcTestFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tw::testsupport {

namespace fs = std::filesystem;

PostgresServer::~PostgresServer()
{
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
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        const fs::path bin = version.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && fs::exists(bin / "postgres")) {
            folders.push_back(bin);
        }
    }
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return folders.empty() ? std::string() : folders.back().string();
}

bool PostgresServer::run(const std::string& program, std::vector<std::string> arguments, std::string& error)
{
    std::vector<std::string> words;
    if (geteuid() == 0) {
        words = { "/usr/sbin/runuser", "-u", "nobody", "--" };
    }
    words.push_back(m_programs + "/" + program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    testsupport::ChildSpec spec;
    spec.arguments = std::move(words);
    spec.outputFile = m_folder + "/" + program + ".out";
    if (testsupport::runToEnd(spec) != 0) {
        // The folder goes with the server, so the program's own words travel in the reason.
        error = program + " failed: " + readFile(spec.outputFile);
        return false;
    }
    return true;
}

bool PostgresServer::start(std::string& error)
{
    m_programs = findPrograms();
    if (m_programs.empty()) {
        error = "PostgreSQL server programs (initdb, pg_ctl, postgres) not found under /usr/lib/postgresql";
        return false;
    }
    std::string pattern = "/tmp/quenra-pg.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "cannot create a temporary folder";
        return false;
    }
    m_folder = pattern;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(m_folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error = "cannot hand the cluster folder to nobody";
            return false;
        }
    }
    m_port = testsupport::freeLoopbackPort();
    const std::string data = m_folder + "/data";
    if (!run("initdb", { "-D", data, "-U", "tarnwell", "--auth=trust", "-E", "UTF8", "--locale=C.UTF-8", "--no-sync" },
            error)) {
        return false;
    }
    // pg_ctl hands these options to the server through a shell; the folder name holds no blanks.
    const std::string options
        = "-c listen_addresses=127.0.0.1 -p " + std::to_string(m_port) + " -k " + m_folder + " -c fsync=off";
    if (!run("pg_ctl", { "-D", data, "-l", m_folder + "/server.log", "-w", "-t", "30", "-o", options, "start" },
            error)) {
        return false;
    }
    m_running = true;
    return true;
}

void PostgresServer::stop()
{
    if (m_running) {
        std::string ignored;
        run("pg_ctl", { "-D", m_folder + "/data", "-m", "fast", "-w", "stop" }, ignored);
        m_running = false;
    }
}

bool PostgresServer::restart(std::string& error)
{
    return m_running
        && run("pg_ctl",
            { "-D", m_folder + "/data", "-l", m_folder + "/server.log", "-m", "fast", "-w", "-t", "30", "restart" },
            error);
}

std::string PostgresServer::connectString() const
{
    return "DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(m_port)
        + ";Database=postgres;Uid=tarnwell;";
}

} // namespace tw::testsupport
