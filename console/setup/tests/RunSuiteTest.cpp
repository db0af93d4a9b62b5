// The main job's run script, scripts/run-suite.sh, without a display in a
// run folder of the test's own and on free ports: it reaches "Ready" with
// the console logged on as "system", its Ctrl+C stops every process it
// started, a server or agent that ends by itself fails it, and a second run
// in the same folder keeps its key and accounts, and the agent's settings.
// The data sources the console defines go into an ODBC configuration of the
// test's own, never the machine's.

#include "console/setup/tests/ServerReader.h"

#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/OdbcTestFolder.h"
#include "testing/TempFolder.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace tw::setup {
namespace run_suite_test {

namespace fs = std::filesystem;

class RunSuiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_serverPort = testsupport::freeLoopbackPort();
        do
            m_agentPort = testsupport::freeLoopbackPort();
        while (m_agentPort == m_serverPort);
        ASSERT_NE(m_serverPort, 0);
    }

    // Starts the script (through the words of `through`, when given) and
    // waits until it printed "Ready"; false when it ended first or took
    // longer than three minutes.
    bool RunToReady(const std::vector<std::string>& through = {})
    {
        return RunToLine(QStringLiteral("Ready"), "", through);
    }
    // The same with `display` as DISPLAY (the console still draws
    // offscreen), until it printed the line `line`.
    bool RunToLine(const QString& line, const std::string& display, const std::vector<std::string>& through = {})
    {
        if (!Start(display, through))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (m_suite.isRunning() && waited.elapsed() < 180000) {
            if (OutputLines().contains(line))
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    // Starts the script with `arguments`; false when it could not be started.
    bool Start(const std::string& display = "", const std::vector<std::string>& through = {},
        const std::vector<std::string>& arguments = {})
    {
        fs::remove(m_folder.file("suite.out"));
        testsupport::ChildSpec spec;
        spec.arguments = through;
        spec.arguments.insert(spec.arguments.end(), { "/bin/bash", TW_RUN_SUITE_SCRIPT });
        spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
        spec.environment = testsupport::childEnvironment({ "TARNWELL_BUILD_DIR=" TW_BUILD_FOLDER,
            "TARNWELL_RUN_DIR=" + Run(), "TARNWELL_SERVER_PORT=" + std::to_string(m_serverPort),
            "TARNWELL_AGENT_PORT=" + std::to_string(m_agentPort), "DISPLAY=" + display,
            "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=offscreen" });
        spec.outputFile = m_folder.file("suite.out");
        return m_suite.start(spec);
    }
    // Ctrl+C: the script stops what it started and ends; returns its exit code.
    int Interrupt()
    {
        const std::vector<pid_t> started = Pids();
        EXPECT_EQ(::kill(m_suite.pid(), SIGINT), 0);
        const int code = m_suite.wait();
        for (const pid_t pid : started)
            EXPECT_TRUE(testsupport::waitForEnd(pid, std::chrono::milliseconds(100)))
                << "process " << pid << " outlived the run";
        return code;
    }
    // The processes the script runs now (its "pids" file).
    std::vector<pid_t> Pids() const
    {
        std::vector<pid_t> pids;
        std::istringstream lines(m_folder.read("run/pids"));
        for (pid_t pid = 0; lines >> pid;)
            pids.push_back(pid);
        return pids;
    }
    QStringList OutputLines() const { return QString::fromStdString(m_folder.read("suite.out")).split(u'\n'); }
    std::string Output() const { return m_folder.read("suite.out"); }
    std::string Run() const { return m_folder.file("run"); }
    QString SystemPassword() const
    {
        for (const QString& line : QString::fromStdString(m_folder.read("run/Default Passwords.txt")).split(u'\n')) {
            if (line.startsWith(QStringLiteral("system: ")))
                return line.mid(8);
        }
        return {};
    }

    testsupport::OdbcTestFolder m_odbc;
    testsupport::TempFolder m_folder { "tw-run-suite" };
    std::uint16_t m_serverPort = 0;
    std::uint16_t m_agentPort = 0;
    testsupport::ChildProcess m_suite;
};

// The script is set up through its environment alone: an argument, a
// mistyped setting among them, ends it before it starts anything, and
// --help shows what it reads.
TEST_F(RunSuiteTest, ArgumentsEndTheRunBeforeAnythingStarts)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* shown;
    };
    for (const Case& c : { Case { { "--help" }, 0, "TARNWELL_SERVER_PORT  the authorization server's port" },
             Case { { "-h" }, 0, "TARNWELL_AGENT_PORT" }, Case { { "--port=7300" }, 2, "--port=7300" },
             Case { { "extra" }, 2, "takes no arguments" } }) {
        ASSERT_TRUE(Start("", {}, c.arguments));
        if (!testsupport::waitForEnd(m_suite.pid(), std::chrono::seconds(30))) {
            ADD_FAILURE() << c.arguments.front() << " started the run:\n" << Output();
            Interrupt();
            continue;
        }
        EXPECT_EQ(m_suite.wait(), c.exitCode) << c.arguments.front() << "\n" << Output();
        EXPECT_NE(Output().find(c.shown), std::string::npos) << c.arguments.front() << "\n" << Output();
        EXPECT_FALSE(fs::exists(Run())) << c.arguments.front();
    }
}

TEST_F(RunSuiteTest, ReachesReadyLogsOnAsSystemAndStopsEverythingOnCtrlC)
{
    ASSERT_TRUE(RunToReady()) << Output();
    EXPECT_EQ(Pids().size(), 2u) << "the server and the agent stay, the offscreen console has ended";
    const QString password = SystemPassword();
    EXPECT_EQ(password.size(), 16);
    EXPECT_EQ(
        fs::status(Run() + "/Default Passwords.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(Output().find("-asport=" + std::to_string(m_serverPort) + " -usr=system"), std::string::npos)
        << "how to connect from a desktop\n"
        << Output();

    {
        // With the console's key of the run folder.
        testing::ServerReader reader(Run() + "/registry/machine");
        QString error;
        ASSERT_TRUE(reader.Connect(m_serverPort, error)) << error.toStdString();
        EXPECT_EQ(testing::AccountNames(reader.Accounts()),
            QStringList({ QStringLiteral("programmer"), QStringLiteral("simple"), QStringLiteral("demo"),
                QStringLiteral("filesync"), QStringLiteral("helpdesk"), QStringLiteral("system") }));
        EXPECT_TRUE(reader.Validate(QStringLiteral("system"), password, error)) << error.toStdString();
        const auto agents = reader.Read(false, QStringLiteral("Server Definitions.txt"));
        ASSERT_TRUE(agents.has_value());
        EXPECT_TRUE(agents->contains(QStringLiteral("103 : %1").arg(m_agentPort))) << agents->join(u'\n').toStdString();
    }
    EXPECT_TRUE(testsupport::connectLoopback(m_agentPort).isValid()) << "the agent is reachable";
    const std::string defined = m_odbc.dataSourceFile() + testsupport::readFile(m_odbc.path() + "/home/.odbc.ini");
    EXPECT_NE(defined.find("[Tarnwell Archive]"), std::string::npos) << defined;

    EXPECT_EQ(Interrupt(), 130) << Output();
    EXPECT_FALSE(fs::exists(Run() + "/pids"));
}

TEST_F(RunSuiteTest, ASecondRunKeepsTheKeyTheAccountsAndTheDefinitionFiles)
{
    ASSERT_TRUE(RunToReady()) << Output();
    const std::string key = m_folder.read("run/security-key");
    const QString password = SystemPassword();
    QStringList accounts;
    {
        testing::ServerReader reader(Run() + "/registry/machine");
        QString error;
        ASSERT_TRUE(reader.Connect(m_serverPort, error)) << error.toStdString();
        accounts = reader.Read(true, QStringLiteral("User Accounts.txt")).value_or(QStringList());
    }
    Interrupt();

    ASSERT_TRUE(RunToReady()) << Output();
    EXPECT_EQ(m_folder.read("run/security-key"), key);
    EXPECT_EQ(SystemPassword(), password);
    EXPECT_NE(Output().find("kept from an earlier run"), std::string::npos) << Output();
    testing::ServerReader reader(Run() + "/registry/machine");
    QString error;
    ASSERT_TRUE(reader.Connect(m_serverPort, error)) << error.toStdString();
    const auto now = reader.Read(true, QStringLiteral("User Accounts.txt"));
    ASSERT_TRUE(now.has_value());
    // The logon saves the account of "system" again only to clear failed
    // logons, which there were none of: the file is the one of the first run.
    EXPECT_EQ(*now, accounts);
    Interrupt();
}

// A server or an agent that ends by itself after "Ready" ends the run as a
// failure that names it, and the run stops the other: a run that goes on
// with half the suite, and ends as a success once the rest has gone, hides it.
TEST_F(RunSuiteTest, AProgramThatEndsByItselfEndsTheRunAsAFailure)
{
    struct Case {
        std::size_t index;
        const char* name;
    };
    for (const Case& c : { Case { 0, "authorization server" }, Case { 1, "agent" } }) {
        ASSERT_TRUE(RunToReady()) << Output();
        const std::vector<pid_t> started = Pids();
        ASSERT_EQ(started.size(), 2u);
        ASSERT_EQ(::kill(started[c.index], SIGKILL), 0);
        ASSERT_TRUE(testsupport::waitForEnd(m_suite.pid(), std::chrono::seconds(20)))
            << c.name << ": the run goes on without it\n"
            << Output();
        EXPECT_EQ(m_suite.wait(), 1) << c.name;
        EXPECT_NE(Output().find(std::string("The ") + c.name + " (process " + std::to_string(started[c.index])
                      + ") ended with exit status 137"),
            std::string::npos)
            << Output();
        for (const pid_t pid : started)
            EXPECT_TRUE(testsupport::waitForEnd(pid, std::chrono::milliseconds(100)))
                << "process " << pid << " outlived the run";
        EXPECT_FALSE(fs::exists(Run() + "/pids"));
    }
}

// With a display the run ends with the console, and with the console's exit
// status: a console that failed is no run that succeeded.
TEST_F(RunSuiteTest, WithADisplayTheRunEndsWithTheConsolesExitStatus)
{
    ASSERT_TRUE(RunToLine(QStringLiteral("Closing it, or Ctrl+C here, stops the server and the agent."), ":99"))
        << Output();
    const std::vector<pid_t> started = Pids();
    ASSERT_EQ(started.size(), 3u) << "the server, the agent and the console\n" << Output();
    ASSERT_EQ(::kill(started[2], SIGKILL), 0);
    EXPECT_EQ(m_suite.wait(), 128 + SIGKILL) << Output();
    for (const pid_t pid : started)
        EXPECT_TRUE(testsupport::waitForEnd(pid, std::chrono::milliseconds(100)))
            << "process " << pid << " outlived the run";
    EXPECT_FALSE(fs::exists(Run() + "/pids"));
}

// A key the run cannot store (here a file stands where the registry's first
// folder goes) ends it at once, saying which program failed and where; the
// server's own complaint is its usage text on the standard output, which
// the run does not show.
TEST_F(RunSuiteTest, AKeyThatCannotBeStoredEndsTheRunWithItsCause)
{
    fs::create_directories(Run() + "/registry/machine");
    m_folder.write("run/registry/machine/software", "");
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_suite.wait(), 1) << Output();
    EXPECT_NE(
        Output().find("The authorization server could not store the security key in " + Run() + "/registry/machine."),
        std::string::npos)
        << Output();
    EXPECT_FALSE(fs::exists(Run() + "/pids"));
}

// The agent's configuration of an earlier run keeps what its owner set there;
// the run sets only its port and its loopback address.
TEST_F(RunSuiteTest, ARunKeepsTheAgentsOwnSettings)
{
    fs::create_directories(Run() + "/agent");
    m_folder.write("run/agent/TarnwellAgent.cfg", "bind 0.0.0.0\nport 1\nrun_limit 120\ntitle Kept Host\n");
    ASSERT_TRUE(RunToReady()) << Output();
    const std::string config = m_folder.read("run/agent/TarnwellAgent.cfg");
    EXPECT_NE(config.find("run_limit 120\n"), std::string::npos) << config;
    EXPECT_NE(config.find("title Kept Host\n"), std::string::npos) << config;
    EXPECT_NE(config.find("port " + std::to_string(m_agentPort) + "\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("port 1\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("0.0.0.0"), std::string::npos) << config;
    EXPECT_TRUE(testsupport::connectLoopback(m_agentPort).isValid()) << "the agent is reachable";
    Interrupt();
}

// The server's configuration of an earlier run keeps the owner's local_bind,
// as the script's closing words tell them to set it: the run writes
// "local_bind 1" only into a file that has none. The run has a network of its
// own, with only its loopback, so a server listening on every address reaches
// nothing beyond the test.
TEST_F(RunSuiteTest, ARunKeepsTheServersListeningAddressSetting)
{
    if (::geteuid() != 0 || ::access("/usr/bin/unshare", X_OK) != 0 || ::access("/usr/sbin/ip", X_OK) != 0)
        GTEST_SKIP() << "a network of the run's own needs root, unshare and ip";
    fs::create_directories(Run() + "/authserver");
    m_folder.write("run/authserver/TarnwellAuthServer.cfg", "local_bind 0\nport 1\n");
    ASSERT_TRUE(RunToReady(
        { "/usr/bin/unshare", "--net", "/bin/sh", "-c", "/usr/sbin/ip link set lo up && exec \"$0\" \"$@\"" }))
        << Output();
    const std::string config = m_folder.read("run/authserver/TarnwellAuthServer.cfg");
    EXPECT_NE(config.find("local_bind 0\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("local_bind 1"), std::string::npos) << config;
    EXPECT_NE(config.find("port " + std::to_string(m_serverPort) + "\n"), std::string::npos) << config;
    EXPECT_EQ(Interrupt(), 130) << Output();
}

} // namespace run_suite_test
} // namespace tw::setup
