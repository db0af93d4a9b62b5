// The installed tree: `cmake --install` into a prefix of the test's own lays
// out every program with what each finds beside itself, linked so that it
// runs from there without the build folder, each finding what it starts
// under the prefix installed to (not the configured one), and the installed
// programs work together: the server and the agent start on loopback ports and stop on
// SIGTERM, the setup step writes the default accounts, and the console logs
// on as "system" to "Ready". The data sources the console defines go into an
// ODBC configuration of the test's own.

#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/Loopback.h"
#include "testing/OdbcTestFolder.h"
#include "testing/OwnPortStart.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::setup {
namespace installed_tree_test {

namespace fs = std::filesystem;

constexpr const char* kKey = "InstalledTreeKey0123456789abcdef";

struct InstalledFile {
    const char* path; // below the prefix
    bool linked; // a dynamically linked program or library
};

const InstalledFile kInstalledFiles[] = {
    { "bin/TarnwellConsole", true },
    { "bin/Configuration.cfg", false },
    { "bin/QuenraPerl", false },
    { "bin/TarnwellSetup", true },
    { "bin/TarnwellAgent", true },
    { "bin/TarnwellRunKeeper", false },
    { "bin/TarnwellRunGuard", false },
    { "lib/tarnwell/TarnwellJobRunner", true },
    { "lib/tarnwell/authserver/TarnwellAuthServer", true },
    { "lib/tarnwell/authserver/TarnwellOdbcWorker", true },
    { "lib/tarnwell/authserver/libQUENRA_ODBC.so", true },
    { "lib/tarnwell/authserver/QuenraSQLite.db", false },
};

class InstalledTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ChildSpec install;
        install.arguments = { TW_CMAKE_COMMAND, "--install", TW_BUILD_FOLDER, "--prefix", Prefix() };
        install.outputFile = m_folder.file("install.out");
        ASSERT_EQ(testsupport::runToEnd(install), 0) << m_folder.read("install.out");
    }

    std::string Prefix() const { return m_folder.file("prefix"); }
    std::string Installed(const std::string& path) const { return Prefix() + "/" + path; }
    std::string ServerFolder() const { return Installed("lib/tarnwell/authserver"); }

    // The program's output with the run's registry and console folders.
    int Run(const std::vector<std::string>& arguments, const std::string& input = {})
    {
        return RunToEnd(Spec(arguments, "run.out"), input);
    }
    // The installed launcher runs the system perl, which loads a module
    // built with a sanitizer only behind the sanitizer's runtime.
    int RunPerl(const std::vector<std::string>& arguments) { return RunToEnd(PerlSpec(arguments, "run.out"), {}); }
    testsupport::ChildSpec PerlSpec(const std::vector<std::string>& arguments, const std::string& output) const
    {
        if (std::string_view(TW_SANITIZER_PRELOAD).empty())
            return Spec(arguments, output);
        const std::string options = testsupport::environmentValue("ASAN_OPTIONS").value_or("");
        return Spec(arguments, output,
            { std::string("LD_PRELOAD=") + TW_SANITIZER_PRELOAD,
                "ASAN_OPTIONS=" + (options.empty() ? options : options + ":") + "detect_leaks=0" });
    }
    int RunToEnd(testsupport::ChildSpec spec, const std::string& input)
    {
        m_folder.write("input.txt", input);
        spec.inputFile = m_folder.file("input.txt");
        fs::remove(m_folder.file("run.out"));
        return testsupport::runToEnd(spec);
    }
    testsupport::ChildSpec Spec(const std::vector<std::string>& arguments, const std::string& output,
        std::vector<std::string> settings = {}) const
    {
        testsupport::ChildSpec spec;
        spec.arguments = arguments;
        settings.insert(settings.end(),
            { "TARNWELL_REGISTRY_MACHINE=" + m_folder.file("registry/machine"),
                "TARNWELL_REGISTRY_USER=" + m_folder.file("registry/user"),
                "TARNWELL_SYSTEMD_UNIT_DIR=" + m_folder.file("units"),
                "XDG_CONFIG_HOME=" + m_folder.file("console/config"), "XDG_DATA_HOME=" + m_folder.file("console/data"),
                "XDG_CACHE_HOME=" + m_folder.file("console/cache"), "XDG_STATE_HOME=" + m_folder.file("console/state"),
                "TARNWELL_CONSOLE_LOG=" + m_folder.file("console.log"), "QT_QPA_PLATFORM=offscreen",
                "DISPLAY=", "WAYLAND_DISPLAY=" });
        spec.environment = testsupport::childEnvironment(settings);
        spec.outputFile = m_folder.file(output);
        return spec;
    }

    std::uint16_t WriteServerPort()
    {
        m_serverPort = testsupport::freeLoopbackPort();
        m_folder.write("prefix/lib/tarnwell/authserver/TarnwellAuthServer.cfg",
            "port " + std::to_string(m_serverPort) + "\nlocal_bind 1\n");
        return m_serverPort;
    }
    std::uint16_t WriteAgentPort()
    {
        m_agentPort = testsupport::freeLoopbackPort();
        m_folder.write("agent.cfg", "bind 127.0.0.1\nport " + std::to_string(m_agentPort) + "\n");
        return m_agentPort;
    }

    // Waits until the console's log says "Ready"; false when it ended first.
    bool ConsoleReady(testsupport::ChildProcess& console) const
    {
        QElapsedTimer waited;
        waited.start();
        while (console.isRunning() && waited.elapsed() < 120000) {
            if (m_folder.read("console.log").find(": Ready") != std::string::npos)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    testsupport::OdbcTestFolder m_odbc;
    testsupport::TempFolder m_folder { "tw-installed-tree" };
    std::uint16_t m_serverPort = 0;
    std::uint16_t m_agentPort = 0;
};

TEST_F(InstalledTreeTest, EveryProgramAndWhatItFindsBesideItselfIsInstalledAndLinkedWithoutTheBuildFolder)
{
    for (const InstalledFile& file : kInstalledFiles) {
        SCOPED_TRACE(file.path);
        ASSERT_TRUE(fs::is_regular_file(Installed(file.path)));
        if (!file.linked)
            continue;
        ASSERT_EQ(Run({ "/usr/bin/ldd", Installed(file.path) }), 0) << m_folder.read("run.out");
        const std::string libraries = m_folder.read("run.out");
        EXPECT_EQ(libraries.find("not found"), std::string::npos) << libraries;
        EXPECT_EQ(libraries.find(fs::canonical(TW_BUILD_FOLDER).string()), std::string::npos) << libraries;
    }
}

// The console's launcher of local Perl runs loads the module installed
// under the prefix the tree was installed to.
TEST_F(InstalledTreeTest, TheInstalledPerlLauncherLoadsTheModuleOfItsOwnPrefix)
{
    ASSERT_EQ(RunPerl({ Installed("bin/QuenraPerl"), "-MQuenra", "-e",
                  "Quenra::Hello(); print $INC{'Quenra.pm'}, qq{\\n};" }),
        0)
        << m_folder.read("run.out");
    EXPECT_EQ(m_folder.read("run.out"), "Hello, world!\n" + Installed("lib/tarnwell/perl/Quenra.pm") + "\n");
}

// A tree moved after its install still runs from its new place: the
// launcher, started there or through a link to it, loads the module beside
// it, not the one of the prefix installed to.
TEST_F(InstalledTreeTest, TheLauncherOfAMovedTreeLoadsTheModuleOfItsNewPlace)
{
    const std::string moved = m_folder.file("moved");
    fs::rename(Prefix(), moved);
    fs::create_directory(m_folder.file("links"));
    fs::create_symlink(moved + "/bin/QuenraPerl", m_folder.file("links/QuenraPerl"));
    for (const std::string& launcher : { moved + "/bin/QuenraPerl", m_folder.file("links/QuenraPerl") }) {
        SCOPED_TRACE(launcher);
        ASSERT_EQ(RunPerl({ launcher, "-MQuenra", "-e", "print $INC{'Quenra.pm'}, qq{\\n};" }), 0)
            << m_folder.read("run.out");
        EXPECT_EQ(m_folder.read("run.out"), fs::canonical(moved).string() + "/lib/tarnwell/perl/Quenra.pm\n");
    }
}

// A job that runs once gets a dated crontab line that starts the runner
// installed beside the module under the same prefix, and that line runs the
// job's command and removes the job.
TEST_F(InstalledTreeTest, AJobThatRunsOnceStartsTheRunnerOfTheModulesOwnPrefix)
{
    const std::string crontab = m_folder.file("crontab");
    testsupport::ChildSpec add
        = PerlSpec({ Installed("bin/QuenraPerl"), "-MQuenra", "-e",
                       "my $e; Quenra::AddJob('', $ARGV[0], '0', '0', '0', '1', '0', $e) or die $e;",
                       "echo ran >" + m_folder.file("ran.txt") },
            "run.out");
    add.environment->push_back("TARNWELL_SCHEDULER_TABLE=" + m_folder.file("scheduler/jobs"));
    add.environment->push_back("TARNWELL_SCHEDULER_CRONTAB=" + crontab);
    ASSERT_EQ(testsupport::runToEnd(add), 0) << m_folder.read("run.out");

    const std::string lines = m_folder.read("crontab");
    const std::string runner = fs::canonical(Installed("lib/tarnwell/TarnwellJobRunner")).string();
    const std::size_t start = lines.find(" '" + runner + "' ");
    ASSERT_NE(start, std::string::npos) << lines;
    // The dated line's command, from the runner to the line's end, as cron runs it.
    const std::string command = lines.substr(start + 1, lines.find('\n', start) - start - 1);
    ASSERT_EQ(Run({ "/bin/sh", "-c", command }), 0) << command << "\n" << m_folder.read("run.out");
    EXPECT_EQ(m_folder.read("ran.txt"), "ran\n");
    EXPECT_EQ(m_folder.read("crontab").find(runner), std::string::npos) << m_folder.read("crontab");
}

TEST_F(InstalledTreeTest, TheInstalledProgramsStartTogetherAndTheConsoleLogsOnToReady)
{
    const std::string server = ServerFolder() + "/TarnwellAuthServer";
    const std::string agent = Installed("bin/TarnwellAgent");
    ASSERT_EQ(Run({ server, "-K0", "-" }, std::string(kKey) + "\n"), 0) << m_folder.read("run.out");
    ASSERT_EQ(Run({ agent, "-cfg=" + m_folder.file("agent.cfg"), "-K0", "-" }, std::string(kKey) + "\n"), 0)
        << m_folder.read("run.out");
    ASSERT_EQ(Run({ Installed("bin/TarnwellConsole"), std::string("-k0=") + kKey }), 0) << m_folder.read("run.out");

    testsupport::ChildProcess serverProcess;
    const auto serverSpec = [&] {
        testsupport::ChildSpec spec = Spec({ server, "-debug" }, "server.out");
        spec.workingFolder = ServerFolder();
        return spec;
    };
    ASSERT_NE(
        testsupport::startOnOwnPort(serverProcess, WriteServerPort(), serverSpec, [&] { return WriteServerPort(); }), 0)
        << m_folder.read("server.out");
    testsupport::ChildProcess agentProcess;
    const auto agentSpec = [&] { return Spec({ agent, "-cfg=" + m_folder.file("agent.cfg") }, "agent.out"); };
    ASSERT_NE(
        testsupport::startOnOwnPort(agentProcess, WriteAgentPort(), agentSpec, [&] { return WriteAgentPort(); }), 0)
        << m_folder.read("agent.out");

    const std::string passwords = m_folder.file("Default Passwords.txt");
    ASSERT_EQ(Run({ Installed("bin/TarnwellSetup"), "--address=127.0.0.1", "--port=" + std::to_string(m_serverPort),
                  "--password-file=" + passwords, "--agent=127.0.0.1:" + std::to_string(m_agentPort) }),
        0)
        << m_folder.read("run.out");
    const std::string written = m_folder.read("Default Passwords.txt");
    const std::size_t line = written.find("system: ");
    ASSERT_NE(line, std::string::npos) << written;
    const std::string password = written.substr(line + 8, written.find('\n', line) - line - 8);

    testsupport::ChildProcess console;
    ASSERT_TRUE(
        console.start(Spec({ Installed("bin/TarnwellConsole"), "-asaddr=127.0.0.1",
                               "-asport=" + std::to_string(m_serverPort), "-usr=system", "-pwd=" + password, "-m" },
            "console.out")));
    EXPECT_TRUE(ConsoleReady(console)) << m_folder.read("console.log") << m_folder.read("console.out");
    console.stop();

    EXPECT_EQ(agentProcess.stop(SIGTERM), 0) << m_folder.read("agent.out");
    EXPECT_EQ(serverProcess.stop(SIGTERM), 0) << m_folder.read("server.out");
}

} // namespace installed_tree_test
} // namespace tw::setup
