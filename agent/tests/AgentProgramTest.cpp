// The agent program's command line: keys, the systemd unit, the stop signal,
// a connection it can start no thread for or no descriptor, and its usage
// errors.

#include "agent/AgentConfig.h"
#include "agent/AgentKeys.h"
#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "common/net/AgentOpcodes.h"
#include "testing/ChildEnvironment.h"
#include "testing/FipsOnlyDefaults.h"
#include "testing/HostProcesses.h"
#include "testing/NotifySocket.h"
#include "testing/UnitVerifier.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::agent::testing {
namespace agent_program_test {

TEST(AgentProgramTest, AKeyReadFromStandardInputIsStoredAndNeverShown)
{
    AgentProcess agent;
    ASSERT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-K4", "-" }, "stdin secret\n"), 0) << agent.Output();
    std::string key;
    bool valid = false;
    ASSERT_TRUE(agent.KeyStore().GetKey(kAgentKeys, 4, key, valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(key, "stdin secret");
    EXPECT_EQ(agent.Output().find("stdin secret"), std::string::npos);

    ASSERT_EQ(agent.Run({ "-K2", "given on the line" }), 0) << agent.Output();
    ASSERT_TRUE(agent.KeyStore().GetKey(kAgentKeys, 2, key, valid));
    EXPECT_EQ(key, "given on the line");
    EXPECT_EQ(agent.Run({ "-K1", "-" }, ""), 1) << "nothing on standard input";
}

// On a system whose OpenSSL offers no MD5 a key can be neither sealed for
// the store nor used to install one: the option ends with that reason and
// stores nothing.
TEST(AgentProgramTest, AKeyOptionWithoutMd5EndsWithTheReason)
{
    const testsupport::TempFolder openSslFolder("tw-fips-only");
    AgentProcess agent({}, { testsupport::FipsOnlyEnvironment(openSslFolder) });
    EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-K3", "beta" }), 1) << agent.Output();
    EXPECT_NE(agent.Output().find("MD5 is not available on this system"), std::string::npos) << agent.Output();
    std::string key;
    bool valid = false;
    EXPECT_FALSE(agent.KeyStore().GetKey(kAgentKeys, 3, key, valid) && valid);
}

// A key handed in from a file saved by an editor on another system: a UTF-8
// byte-order mark is no part of the key, and a file saved as UTF-16 stores
// nothing.
TEST(AgentProgramTest, AKeyFileWithAByteOrderMarkStoresTheKeyAlone)
{
    AgentProcess agent;
    ASSERT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-K4", "-" },
                  "\xEF\xBB\xBF"
                  "file secret\r\n"),
        0)
        << agent.Output();
    std::string key;
    bool valid = false;
    ASSERT_TRUE(agent.KeyStore().GetKey(kAgentKeys, 4, key, valid));
    EXPECT_EQ(key, "file secret");

    const std::string utf16("\xFF\xFEk\0e\0y\0\r\0\n\0", 12);
    EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-K5", "-" }, utf16), 1) << agent.Output();
    EXPECT_FALSE(agent.KeyStore().GetKey(kAgentKeys, 5, key, valid));
    EXPECT_NE(agent.Output().find("UTF-16"), std::string::npos) << agent.Output();
}

TEST(AgentProgramTest, InstallAndRemoveWriteTheServiceUnit)
{
    AgentProcess agent;
    ASSERT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-install" }), 0) << agent.Output();
    const std::string unit = agent.Folder().read("units/kor-agent-for-windows.service");
    EXPECT_NE(unit.find("Description=KOR Agent for Windows"), std::string::npos) << unit;
    EXPECT_NE(unit.find("ExecStart=\"" + AgentProcess::Binary() + "\" \"-cfg=" + agent.ConfigFile() + "\""),
        std::string::npos)
        << unit;
    const tw::testsupport::UnitVerdict verdict
        = tw::testsupport::verifyUnit(agent.Folder().file("units/kor-agent-for-windows.service"));
    EXPECT_TRUE(verdict.passed || verdict.toolMissing) << unit << verdict.messages;
    ASSERT_EQ(agent.Run({ "-remove" }), 0) << agent.Output();
    EXPECT_FALSE(std::filesystem::exists(agent.Folder().file("units/kor-agent-for-windows.service")));
}

// A second -install leaves the unit that is there, with what the
// administrator changed in it, and says so: run without -cfg it would have
// started the service on another configuration. -remove makes way for a new one.
TEST(AgentProgramTest, ASecondInstallKeepsTheUnitThatIsThere)
{
    AgentProcess agent;
    ASSERT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-install" }), 0) << agent.Output();
    const std::string name = "units/kor-agent-for-windows.service";
    const std::string edited = agent.Folder().read(name) + "# the administrator's own line\n";
    agent.Folder().write(name, edited);

    EXPECT_EQ(agent.Run({ "-install" }), 1);
    EXPECT_NE(agent.Output().find("The service KOR Agent for Windows is already installed"), std::string::npos)
        << agent.Output();
    EXPECT_EQ(agent.Folder().read(name), edited);

    ASSERT_EQ(agent.Run({ "-remove" }), 0) << agent.Output();
    ASSERT_EQ(agent.Run({ "-install" }), 0) << agent.Output();
    EXPECT_EQ(agent.Folder().read(name).find("-cfg="), std::string::npos);
}

// An install killed between writing its unit and renaming it left the
// temporary in the unit folder; the next install removes it, and leaves a
// fresh one, which an install going on now may still rename.
TEST(AgentProgramTest, AnInstallRemovesTheOldTemporaryOfAKilledUnitWrite)
{
    using namespace std::chrono_literals;
    AgentProcess agent;
    agent.Folder().makeFolder("units");
    const std::string killed = "units/kor-agent-for-windows.service.partial-Ab3dE9";
    const std::string fresh = "units/kor-agent-for-windows.service.partial-Fresh1";
    agent.Folder().write(killed, "[Unit]\n");
    ASSERT_TRUE(agent.Folder().setAge(killed, 11min));
    agent.Folder().write(fresh, "[Unit]\n");
    ASSERT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-install" }), 0) << agent.Output();
    EXPECT_FALSE(std::filesystem::exists(agent.Folder().file(killed)));
    EXPECT_TRUE(std::filesystem::exists(agent.Folder().file(fresh)));
}

// The words of a unit's ExecStart line, each written in double quotes.
std::vector<std::string> execStartWords(const std::string& unit)
{
    const std::size_t start = unit.find("\nExecStart=");
    std::vector<std::string> words;
    if (start == std::string::npos)
        return words;
    const std::string line = unit.substr(start + 11, unit.find('\n', start + 1) - start - 11);
    for (std::size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open)) {
        std::string word;
        for (++open; open < line.size() && line[open] != '"'; ++open)
            word += line[open] == '\\' ? line[++open] : line[open];
        words.push_back(word);
        ++open;
    }
    return words;
}

// -install without -cfg installs what was typed: the service runs as the
// program run without -cfg does, on its defaults where no file lies beside it.
TEST(AgentProgramTest, AUnitInstalledWithoutAConfigurationFileStartsOnTheDefaults)
{
    const testsupport::TempFolder folder("tw-agent-install");
    const std::string program = folder.file("TarnwellAgent");
    std::filesystem::copy_file(AgentProcess::Binary(), program);
    const std::vector<std::string> environment = testsupport::childEnvironment(
        { "TARNWELL_REGISTRY_MACHINE=" + folder.file("machine"), "TARNWELL_REGISTRY_USER=" + folder.file("user"),
            "TARNWELL_SYSTEMD_UNIT_DIR=" + folder.file("units"), "TMPDIR=" + folder.path().string(), "LC_ALL=C" });
    ASSERT_EQ(testsupport::runToEnd({ { program, "-install" }, environment, {}, {}, folder.file("install.txt") }), 0)
        << folder.read("install.txt");
    const std::string unit = folder.read("units/kor-agent-for-windows.service");
    const std::vector<std::string> words = execStartWords(unit);
    ASSERT_FALSE(words.empty()) << unit;
    EXPECT_EQ(words.front(), program);

    // The default port is held here (or by another program), so the service
    // gets past its configuration and then cannot listen.
    const testsupport::ListeningSocket held = testsupport::listenLoopbackOn(kDefaultAgentPort);
    EXPECT_EQ(testsupport::runToEnd({ words, environment, {}, {}, folder.file("service.txt") }), 1);
    const std::string output = folder.read("service.txt");
    EXPECT_EQ(output.find("Cannot read the configuration file"), std::string::npos) << output;
    EXPECT_NE(output.find("Cannot listen on 127.0.0.1 port 7251"), std::string::npos) << output;
}

// The service starts where systemd puts it: a configuration that names a
// path relative is read there as it was where it was installed.
TEST(AgentProgramTest, AUnitOfRelativePathsStartsInTheFolderItWasInstalledFrom)
{
    AgentProcess absolute;
    ASSERT_EQ(absolute.Run({ "-cfg=" + absolute.ConfigFile(), "-install" }), 0) << absolute.Output();
    const std::string whole = absolute.Folder().read("units/kor-agent-for-windows.service");
    EXPECT_EQ(whole.find("WorkingDirectory="), std::string::npos) << whole;

    AgentProcess relative({ "record_folder records" });
    relative.StartIn(relative.Folder().path().string());
    ASSERT_EQ(relative.Run({ "-cfg=" + relative.ConfigFile(), "-install" }), 0) << relative.Output();
    const std::string unit = relative.Folder().read("units/kor-agent-for-windows.service");
    EXPECT_NE(unit.find("WorkingDirectory=" + relative.Folder().path().string() + "\n"), std::string::npos) << unit;
    const tw::testsupport::UnitVerdict verdict
        = tw::testsupport::verifyUnit(relative.Folder().file("units/kor-agent-for-windows.service"));
    EXPECT_TRUE(verdict.passed || verdict.toolMissing) << unit << verdict.messages;
}

// A relative -cfg is written into the unit from the current folder. When the
// system cannot name that folder (here removed under the program, which still
// finds "../agent.cfg"), -install fails with a message and writes no unit.
TEST(AgentProgramTest, AnInstallThatCannotNameItsCurrentFolderFailsWithAMessage)
{
    AgentProcess agent;
    const std::string gone = agent.Folder().file("gone");
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    const std::vector<std::string> environment
        = testsupport::childEnvironment({ "TARNWELL_REGISTRY_MACHINE=" + agent.Folder().file("machine"),
            "TARNWELL_REGISTRY_USER=" + agent.Folder().file("user"),
            "TARNWELL_SYSTEMD_UNIT_DIR=" + agent.Folder().file("units"), "LC_ALL=C" });
    const std::vector<std::string> shell { "/bin/sh", "-c", R"(cd "$1" && rmdir "$1" && exec "$2" "$3" -install)", "sh",
        gone, AgentProcess::Binary(), "-cfg=../agent.cfg" };
    EXPECT_EQ(testsupport::runToEnd({ shell, environment, {}, {}, agent.Folder().file("install.txt") }), 1);
    const std::string output = agent.Folder().read("install.txt");
    EXPECT_NE(output.find("../agent.cfg"), std::string::npos) << output;
    EXPECT_EQ(output.find("terminate"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(agent.Folder().file("units/kor-agent-for-windows.service")));
}

// The unit's start is done when the agent says READY=1, which it says once it
// listens and never when it cannot: a start that fails is not reported as
// started.
TEST(AgentProgramTest, TheUnitsStartIsDoneOnlyOnceTheAgentListens)
{
    const testsupport::TempFolder manager("tw-notify");
    testsupport::NotifySocket notifications(manager.file("notify"));
    ASSERT_TRUE(notifications.bound());
    AgentProcess agent({}, { "NOTIFY_SOCKET=" + notifications.name() });
    ASSERT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-install" }), 0) << agent.Output();
    const std::string unit = agent.Folder().read("units/kor-agent-for-windows.service");
    EXPECT_NE(unit.find("\nType=notify\n"), std::string::npos) << unit;

    {
        const testsupport::ListeningSocket taken = testsupport::listenLoopbackOn(agent.Port());
        ASSERT_TRUE(taken.socket.isValid());
        EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile() }), 1) << agent.Output();
        EXPECT_EQ(notifications.receive(std::chrono::milliseconds(200)), "");
    }
    ASSERT_TRUE(agent.Start()) << agent.Output();
    EXPECT_EQ(notifications.receive(), "READY=1");
    EXPECT_EQ(agent.Stop(SIGTERM), 0);
    EXPECT_EQ(notifications.receive(), "STOPPING=1");
}

TEST(AgentProgramTest, SigtermStopsTheAgentWithItsConnectionsOpen)
{
    AgentProcess agent({ "title STOPPER" });
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient idle(agent.Port());
    ASSERT_TRUE(idle.IsConnected());
    EXPECT_EQ(agent.Stop(SIGTERM), 0);
    EXPECT_TRUE(idle.PeerClosed());
    EXPECT_NE(agent.Log().find("Stopped"), std::string::npos) << agent.Log();
}

// Every signal a service manager or an operator stops a daemon with (the
// terminal's hang-up of a run by hand included) ends the agent as SIGTERM
// does: connections closed, "Stopped" logged, exit status 0.
class StopSignalTest : public ::testing::TestWithParam<int> { };

TEST_P(StopSignalTest, TheAgentStopsCleanlyAndSaysSo)
{
    AgentProcess agent;
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient idle(agent.Port());
    ASSERT_TRUE(idle.IsConnected());
    EXPECT_EQ(agent.Stop(GetParam()), 0) << agent.Output();
    EXPECT_TRUE(idle.PeerClosed());
    const std::string log = agent.Log();
    EXPECT_NE(log.find("Stopping on signal " + std::to_string(GetParam()) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Stopped"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// A run under nohup asked to outlive its terminal: the hang-up leaves it
// serving, and SIGTERM still stops it.
TEST(AgentProgramTest, AHangUpIgnoredByTheStarterLeavesTheAgentServing)
{
    AgentProcess agent;
    agent.StartThroughEnv("--ignore-signal=HUP");
    ASSERT_TRUE(agent.Start()) << agent.Output();
    ASSERT_EQ(::kill(agent.Pid(), SIGHUP), 0);
    AgentTestClient client(agent.Port());
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(agent.Stop(SIGTERM), 0) << agent.Output();
    EXPECT_EQ(agent.Log().find("Stopping on signal " + std::to_string(SIGHUP) + "\n"), std::string::npos)
        << agent.Log();
}

// A starter that hands its blocked stop signals on (a supervisor's thread,
// a launcher) does not make the agent deaf to them: each still stops it.
class BlockedStopSignalTest : public ::testing::TestWithParam<int> { };

TEST_P(BlockedStopSignalTest, TheAgentStopsOnIt)
{
    AgentProcess agent;
    agent.StartThroughEnv(std::string("--block-signal=") + sigabbrev_np(GetParam()));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    EXPECT_EQ(agent.Stop(GetParam()), 0) << agent.Output();
    EXPECT_NE(agent.Log().find("Stopping on signal " + std::to_string(GetParam()) + "\n"), std::string::npos)
        << agent.Log();
}

INSTANTIATE_TEST_SUITE_P(Signals, BlockedStopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

TEST(AgentProgramTest, AConnectionWithoutAThreadIsDroppedAndTheAgentServesTheNext)
{
    AgentProcess agent;
    ASSERT_TRUE(agent.Start()) << agent.Output();
    ASSERT_TRUE(testsupport::leaveNoRoomForAThread(agent.Pid())) << std::strerror(errno);
    {
        AgentTestClient refused(agent.Port());
        ASSERT_TRUE(refused.IsConnected());
        EXPECT_TRUE(refused.PeerClosed());
    }
    ASSERT_TRUE(testsupport::liftAddressSpaceLimit(agent.Pid())) << std::strerror(errno);

    AgentTestClient served(agent.Port());
    ASSERT_TRUE(served.IsConnected());
    served.Request(net::agent::opcode::kAgentType);
    EXPECT_TRUE(served.Transact()) << agent.Output();
    EXPECT_EQ(served.Message().GetOpcode(), net::agent::opcode::kAgentType);
    EXPECT_NE(agent.Log().find("no thread could be started"), std::string::npos) << agent.Log();
}

// An account that may run no further thread (here one of its own, allowed
// one process) leaves the agent without its stop-signal watcher: it says so
// with the system's reason and ends with an error, not by an abort.
TEST(AgentProgramTest, AnAgentThatCanStartNoThreadSaysWhyAndEnds)
{
    AgentProcess agent;
    const uid_t account = testsupport::ownAccountId();
    if (!agent.RunAs(account, account))
        GTEST_SKIP() << "the test cannot run the agent as an account of its own: it needs root";
    agent.LimitProcesses(1);
    EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile() }), 1) << agent.Output();
    const std::string expected = "Cannot watch for stop signals: " + std::string(std::strerror(EAGAIN));
    EXPECT_NE(agent.Log().find(expected), std::string::npos) << agent.Log() << agent.Output();
}

TEST(AgentProgramTest, AConnectionWithoutADescriptorWaitsWithoutSpinningAndIsServedOnceOneIsFree)
{
    AgentProcess agent;
    ASSERT_TRUE(agent.Start()) << agent.Output();
    const rlim_t free = static_cast<rlim_t>(testsupport::lowestFreeDescriptor(agent.Pid()));
    rlimit previous {};
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_NOFILE, nullptr, &previous), 0) << std::strerror(errno);
    const rlimit full { free, previous.rlim_max };
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_NOFILE, &full, nullptr), 0) << std::strerror(errno);
    AgentTestClient waiting(agent.Port());
    ASSERT_TRUE(waiting.IsConnected());
    const std::optional<unsigned long long> ticks
        = testsupport::cpuTicksOver(agent.Pid(), std::chrono::milliseconds(1000));
    ASSERT_TRUE(ticks.has_value());
    // A few percent of one processor at most while it cannot accept.
    EXPECT_LE(*ticks, static_cast<unsigned long long>(::sysconf(_SC_CLK_TCK)) / 20);

    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_NOFILE, &previous, nullptr), 0) << std::strerror(errno);
    waiting.Request(net::agent::opcode::kAgentType);
    EXPECT_TRUE(waiting.Transact()) << agent.Output();
    EXPECT_EQ(waiting.Message().GetOpcode(), net::agent::opcode::kAgentType);
}

// Run in a terminal through a pipe (a pager, tee) whose reader is gone, the
// agent's next log line on standard error finds no reader: the agent goes
// on serving.
TEST(AgentProgramTest, AnErrorPipeWhoseReaderIsGoneLeavesTheAgentServing)
{
    AgentProcess agent;
    const std::string output = agent.Folder().file("output.txt");
    std::filesystem::remove(output);
    ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0) << std::strerror(errno);
    UniqueFd reader(::open(output.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.isValid()) << std::strerror(errno);
    ASSERT_TRUE(agent.Start()) << agent.Log();
    reader.reset();

    // Each connection writes its lines to the log.
    for (int attempt = 0; attempt < 2; ++attempt) {
        AgentTestClient client(agent.Port());
        ASSERT_TRUE(client.IsConnected()) << "attempt " << attempt;
        client.Request(net::agent::opcode::kAgentType);
        EXPECT_TRUE(client.Transact()) << "attempt " << attempt << "\n" << agent.Log();
    }
    EXPECT_EQ(agent.Stop(), 0) << agent.Log();
}

TEST(AgentProgramTest, TheLogIsNotReadableByOtherUsers)
{
    AgentProcess agent;
    const mode_t previous = ::umask(022);
    const bool started = agent.Start();
    ::umask(previous);
    ASSERT_TRUE(started) << agent.Output();
    const auto permissions = std::filesystem::status(agent.Folder().file("agent.log")).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::others_all, std::filesystem::perms::none);
    EXPECT_EQ(permissions & std::filesystem::perms::group_write, std::filesystem::perms::none);
}

// Started as a service manager or a double fork may leave it, with standard
// descriptors closed: the log file and the sockets must not take their
// numbers, where what goes to standard error would land in them.
TEST(AgentProgramTest, StandardDescriptorsClosedAtTheStartAreOpenOnDevNull)
{
    for (const std::vector<int>& closed : std::vector<std::vector<int>> { { 2 }, { 1, 2 }, { 0, 1, 2 } }) {
        AgentProcess agent;
        agent.CloseAtStart(closed);
        ASSERT_TRUE(agent.Start()) << agent.Log();
        for (const int descriptor : closed) {
            const std::string link = "/proc/" + std::to_string(agent.Pid()) + "/fd/" + std::to_string(descriptor);
            std::error_code error;
            EXPECT_EQ(std::filesystem::read_symlink(link, error), "/dev/null") << link;
        }
        AgentTestClient client(agent.Port());
        client.Request(net::agent::opcode::kAgentType);
        EXPECT_TRUE(client.Transact()) << agent.Log();
        EXPECT_EQ(client.Message().GetOpcode(), net::agent::opcode::kAgentType);
        EXPECT_EQ(agent.Stop(), 0);
        const std::string log = agent.Log();
        const std::size_t stopped = log.find("Stopped");
        EXPECT_NE(stopped, std::string::npos) << log;
        EXPECT_EQ(log.find("Stopped", stopped + 1), std::string::npos) << "each entry once:\n" << log;
    }
}

// Starts an agent that logs to `logFile`, which it cannot write, and stops it
// again; its standard error says why the file is not written, and holds the
// log.
void runAgentLoggingTo(const std::string& logFile, const std::string& reason)
{
    AgentProcess agent({ "log_file " + logFile });
    ASSERT_TRUE(agent.Start()) << agent.Output();
    EXPECT_EQ(agent.Stop(), 0);
    EXPECT_NE(agent.Output().find(
                  "Cannot write the log file " + logFile + ": " + reason + "; the log goes to standard error"),
        std::string::npos)
        << agent.Output();
    EXPECT_NE(agent.Output().find("Stopped"), std::string::npos) << "the log goes to standard error";
}

// A log file in a folder that is not there: the agent serves, and says on
// standard error (the journal, under systemd) why there is no file.
TEST(AgentProgramTest, ALogFileThatCannotBeOpenedIsToldWithItsCause)
{
    const testsupport::TempFolder folder("tw-agent-log");
    runAgentLoggingTo(folder.file("missing/agent.log"), std::strerror(ENOENT));
}

// A log file that stops taking entries (a full disk) sends the log to
// standard error, as one that cannot be opened does, with the cause.
TEST(AgentProgramTest, ALogFileThatCannotBeWrittenAnyMoreGoesToStandardError)
{
    AgentProcess agent;
    // Older entries, so that the file is well past what standard error gets.
    agent.Folder().write("agent.log", std::string(65536, '#') + "\n");
    agent.StartThroughEnv("--ignore-signal=XFSZ");
    ASSERT_TRUE(agent.Start()) << agent.Output();
    const std::string logFile = agent.Folder().file("agent.log");
    rlimit full {};
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_FSIZE, nullptr, &full), 0) << std::strerror(errno);
    full.rlim_cur = std::filesystem::file_size(logFile);
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_FSIZE, &full, nullptr), 0) << std::strerror(errno);

    AgentTestClient client(agent.Port());
    client.Request(net::agent::opcode::kAgentType);
    EXPECT_TRUE(client.Transact()) << agent.Output();
    EXPECT_EQ(agent.Stop(), 0);
    const std::string output = agent.Output();
    EXPECT_NE(output.find("Cannot write the log file " + logFile + ": " + std::strerror(EFBIG)
                  + "; the log goes to standard error"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("Stopped"), std::string::npos) << output;
}

// A log file named in a shared folder such as /tmp, where another user has
// put a link or a file of their own under the log's name first.
class PlantedLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chmod(m_folder.makeFolder("shared").c_str(), 01777), 0);
        m_folder.write("target", "the target's own lines\n");
    }

    std::string Planted() const { return m_folder.file("shared/agent.log"); }
    // Starts an agent that logs to the planted name and stops it again.
    void RunAgent(const std::string& reason) const { runAgentLoggingTo(Planted(), reason); }

    testsupport::TempFolder m_folder { "tw-agent-log" };
};

TEST_F(PlantedLogTest, ALinkAtTheLogsNameIsNotFollowed)
{
    std::filesystem::create_symlink(m_folder.file("target"), Planted());
    RunAgent(std::strerror(ELOOP));
    EXPECT_EQ(m_folder.read("target"), "the target's own lines\n");
}

TEST_F(PlantedLogTest, AHardLinkAtTheLogsNameIsNotWritten)
{
    std::filesystem::create_hard_link(m_folder.file("target"), Planted());
    RunAgent("it has another name as well");
    EXPECT_EQ(m_folder.read("target"), "the target's own lines\n");
}

// A blocking open of a FIFO to write waits for a reader: the agent would
// never start. Without waiting, a FIFO without a reader has no such device.
TEST_F(PlantedLogTest, AFifoAtTheLogsNameIsNotOpened)
{
    ASSERT_EQ(::mkfifo(Planted().c_str(), 0600), 0);
    RunAgent(std::strerror(ENXIO));
}

TEST_F(PlantedLogTest, ALogFileOfAnotherUserIsNotWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    m_folder.write("shared/agent.log", "their own lines\n");
    ASSERT_EQ(::chmod(Planted().c_str(), 0644), 0);
    ASSERT_EQ(::chown(Planted().c_str(), 65534, 65534), 0);
    RunAgent("it is another user's file");
    EXPECT_EQ(m_folder.read("shared/agent.log"), "their own lines\n");
}

TEST(AgentProgramTest, UsageAndConfigurationErrorsEndTheProgram)
{
    AgentProcess agent({ "colour blue" });
    EXPECT_EQ(agent.Run({ "-frobnicate" }), 2);
    EXPECT_NE(agent.Output().find("Usage: TarnwellAgent"), std::string::npos);
    EXPECT_EQ(agent.Run({ "-K3" }), 2);
    EXPECT_EQ(agent.Run({ "-install", "-remove" }), 2);
    EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile() }), 1);
    EXPECT_NE(agent.Output().find("Invalid configuration line 4: colour blue"), std::string::npos) << agent.Output();
    // A file that cannot be read ends the program with the file and the cause;
    // a name the file system refuses too, not with an abort.
    struct Unreadable {
        std::string file;
        int cause;
    };
    for (const Unreadable& c : { Unreadable { agent.Folder().file("missing.cfg"), ENOENT },
             Unreadable { agent.Folder().file(std::string(300, 'n') + ".cfg"), ENAMETOOLONG } }) {
        EXPECT_EQ(agent.Run({ "-cfg=" + c.file }), 1) << agent.Output();
        EXPECT_NE(agent.Output().find("Cannot read the configuration file " + c.file + ": " + std::strerror(c.cause)),
            std::string::npos)
            << agent.Output();
    }
}

// An option whose value was left out does not take the next option as the
// value: nothing is stored, and the usage text tells what was meant.
TEST(AgentProgramTest, AnOptionInPlaceOfAValueIsAUsageError)
{
    AgentProcess agent;
    const std::vector<std::vector<std::string>> cases = {
        { "-K3", "-install" },
        { "-K3", "-remove" },
        { "-K3", "-cfg=" + agent.ConfigFile() },
        { "-K3", "-K4", "text" },
        { "-K3", "-INSTKEY", "127.0.0.1", "-" },
        { "-instkey", "-K3", "text" },
        { "-instkey", "127.0.0.1", "-remove" },
    };
    for (const std::vector<std::string>& arguments : cases) {
        EXPECT_EQ(agent.Run(arguments), 2) << arguments[1] << "\n" << agent.Output();
        EXPECT_NE(agent.Output().find("Usage: TarnwellAgent"), std::string::npos) << arguments[1];
        std::string key;
        bool valid = false;
        for (const unsigned slot : { 3U, 4U })
            EXPECT_FALSE(agent.KeyStore().GetKey(kAgentKeys, slot, key, valid) && valid)
                << arguments[1] << " stored as key " << slot;
    }
    // A key that merely begins with "-" is still a key.
    ASSERT_EQ(agent.Run({ "-K3", "-not an option-" }), 0) << agent.Output();
    std::string key;
    bool valid = false;
    ASSERT_TRUE(agent.KeyStore().GetKey(kAgentKeys, 3, key, valid));
    EXPECT_EQ(key, "-not an option-");
}

// The configuration file as an editor on another system saves it: the
// agent starts on it instead of refusing its first line.
TEST(AgentProgramTest, AConfigurationFileWithAByteOrderMarkAndCrLfLinesIsTaken)
{
    AgentProcess agent;
    std::string content = "\xEF\xBB\xBF";
    for (const char c : agent.Folder().read("agent.cfg"))
        content += c == '\n' ? std::string("\r\n") : std::string(1, c);
    agent.Folder().write("agent.cfg", content);
    EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-install" }), 0) << agent.Output();
    EXPECT_TRUE(std::filesystem::exists(agent.Folder().file("units/kor-agent-for-windows.service")));
}

// The configuration file saved as UTF-16 (Notepad's "Unicode"): the agent
// says what the file is, where it refused its first line with a key of the
// mark and the first letter.
TEST(AgentProgramTest, AUtf16ConfigurationFileIsRefusedAsSuch)
{
    AgentProcess agent;
    std::string littleEndian = "\xFF\xFE";
    std::string bigEndian = "\xFE\xFF";
    for (const char c : agent.Folder().read("agent.cfg")) {
        littleEndian += { c, '\0' };
        bigEndian += { '\0', c };
    }
    for (const std::string& content : { littleEndian, bigEndian }) {
        SCOPED_TRACE(content[0] == '\xFF' ? "little-endian" : "big-endian");
        agent.Folder().write("agent.cfg", content);
        EXPECT_EQ(agent.Run({ "-cfg=" + agent.ConfigFile(), "-install" }), 1);
        EXPECT_NE(agent.Output().find("Cannot read the configuration file " + agent.ConfigFile()
                      + ": it is UTF-16 text; save it as UTF-8"),
            std::string::npos)
            << agent.Output();
    }
}

} // namespace agent_program_test
} // namespace tw::agent::testing
