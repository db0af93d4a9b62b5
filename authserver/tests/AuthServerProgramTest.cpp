// The server program itself: its command line, start-up report, log files,
// service unit, stop on SIGTERM, and a start whose port another program took.

#include "authserver/tests/LargeText.h"
#include "authserver/tests/ServerFixture.h"
#include "base/Sanitizers.h"
#include "common/net/AuthSvrFields.h"
#include "common/text/Format.h"
#include "testing/FileSizeLimit.h"
#include "testing/HostProcesses.h"
#include "testing/Loopback.h"
#include "testing/NotifySocket.h"
#include "testing/UnitVerifier.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::authserver::testing {
namespace auth_server_program_test {

namespace authsvr = tw::net::authsvr;

const std::string kUsageFirstLine = "A   - Append to same logfile for each session.";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ProgramCommandLineTest, UsageErrorsAndMaintenance)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        bool usage;
    };
    const std::vector<Case> cases = {
        { { "-D" }, 1, true },
        { { "-Dx" }, 1, true },
        { { "-C2" }, 1, true },
        { { "-L" }, 1, true },
        { { "-SX" }, 1, true },
        { { "-Q" }, 1, true },
        { { "abc" }, 1, true },
        { { "-K3" }, 1, true },
        { { "-R12" }, 1, true },
        { { "-SD", "Finance" }, 0, false },
        { { "-K3", "text" }, 0, false },
        { { "-K12", "text" }, 0, false },
        { { "-RA", "-Q" }, 0, false },
        { { "/r4" }, 0, false },
    };
    for (const Case& c : cases) {
        ServerProcess server;
        EXPECT_EQ(server.Run(c.arguments), c.exitCode) << c.arguments.front();
        const std::string output = server.Output();
        EXPECT_EQ(contains(output, kUsageFirstLine), c.usage) << c.arguments.front() << "\n" << output;
        EXPECT_FALSE(contains(output, "Security Keys\n=")) << c.arguments.front();
        EXPECT_FALSE(std::filesystem::exists(server.ProgramFolder() + "/KOR Authorization Logfile.txt"));
    }
}

TEST(ProgramCommandLineTest, HelpNamesTheConfigurationFileAndItsNetworkKeys)
{
    ServerProcess server;
    EXPECT_EQ(server.Run({ "-help" }), 1);
    const std::string output = server.Output();
    EXPECT_TRUE(contains(output, kUsageFirstLine)) << output;
    for (const char* line :
        { "Configuration file: TarnwellAuthServer.cfg beside the program",
            "  port <n>           the port to listen on (default 7250)",
            "  local_bind 1       listen on 127.0.0.1 only", "  accept_host <host> accept connections from this host" })
        EXPECT_TRUE(contains(output, line)) << line << "\n" << output;
}

// The words the service framework takes are options of the program too: the
// usage text names them, whichever mistake brought it up.
TEST(ProgramCommandLineTest, TheUsageTextNamesTheServiceWords)
{
    for (const std::vector<std::string>& arguments :
        std::vector<std::vector<std::string>> { { "-help" }, { "-?" }, { "-installl" } }) {
        ServerProcess server;
        EXPECT_EQ(server.Run(arguments), 1) << arguments.front();
        const std::string output = server.Output();
        for (const char* line : { "-install <Auto/Manual> <username> <password> to install the service",
                 "-remove                                      to remove the service",
                 "-debug                                       to run on console (debug)" })
            EXPECT_TRUE(contains(output, line)) << arguments.front() << ": " << line << "\n" << output;
        EXPECT_FALSE(std::filesystem::exists(server.UnitFolder() + "/tarnwell-authorization-server.service"))
            << arguments.front();
    }
}

// Runs the server with the arguments until it listens, stops it and returns what it printed.
std::string runAndStop(ServerProcess& server, const std::vector<std::string>& arguments)
{
    EXPECT_TRUE(server.Start(arguments)) << server.Output();
    EXPECT_EQ(server.Stop(), 0);
    return server.Output();
}

TEST(ProgramCommandLineTest, KeysSetAndRemovedShowInTheStartUpReport)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-K3", "text" }), 0);
    ASSERT_EQ(server.Run({ "-K12", "text" }), 0);
    ASSERT_EQ(server.Run({ "-K5", "other" }), 0);
    ASSERT_EQ(server.Run({ "-R5" }), 0);
    const std::string output = runAndStop(server, { "-debug" });
    EXPECT_TRUE(contains(output, "Security Keys\n=============\nKey 0 ...: Not Defined\n"));
    EXPECT_TRUE(contains(output, "Key 3 ...: Valid\n"));
    EXPECT_TRUE(contains(output, "Key 5 ...: Not Defined\n"));
    EXPECT_FALSE(contains(output, "text"));
}

// A removal whose registry write fails part way leaves the key in force and
// fails as a key that cannot be stored does (its output is cut short too).
TEST(ProgramCommandLineTest, AKeyRemovalThatCannotBeWrittenFails)
{
    for (const char* removal : { "-R5", "-RA", "-SR5", "-SRA" }) {
        ServerProcess server;
        const bool domain = removal[1] == 'S';
        ASSERT_EQ(server.Run({ domain ? "-SK3" : "-K3", "text" }), 0);
        ASSERT_EQ(server.Run({ domain ? "-SK5" : "-K5", "other" }), 0);
        const std::optional<bool> done
            = testsupport::WritesWithFileSizeLimit(16, [&] { return server.Run({ removal }) == 0; });
        EXPECT_EQ(done, false) << removal;
        if (!domain) {
            const std::string output = runAndStop(server, { "-debug" });
            EXPECT_TRUE(contains(output, "Key 5 ...: Valid\n")) << removal << "\n" << output;
        }
    }
}

// The listing of the installation keys is the whole answer of its option,
// most often sent to a file: one the disk cannot take whole fails the run,
// as a key that cannot be stored does, where a cut listing, or none, ended
// as done.
TEST(ProgramCommandLineTest, AKeyListingThatCannotBeWrittenWholeFails)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK0", "maint" }), 0);
    ASSERT_EQ(server.Run({ "-SS0", "maint" }), 0);
    server.OutputTo("/dev/full");
    EXPECT_EQ(server.Run({ "-SL0", "maint" }), 2);
    server.OutputTo({});
    EXPECT_EQ(server.Run({ "-SL0", "maint" }), 0) << server.Output();
    EXPECT_TRUE(contains(server.Output(), "Defined installation keys for key 0")) << server.Output();
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// An ordinary user, who may not read the machine registry, removes no key:
// each removal fails, as one that cannot be written does, and the keys stay
// in force.
TEST(ProgramCommandLineTest, AKeyRemovalByAnOrdinaryUserFails)
{
    for (const char* removal : { "-R5", "-RA", "-SR5", "-SRA" }) {
        ServerProcess server;
        const bool domain = removal[1] == 'S';
        ASSERT_EQ(server.Run({ domain ? "-SK5" : "-K5", "other" }), 0);
        const std::filesystem::path registry = server.Folder().file("registry/machine");
        const std::map<std::string, std::string> before = filesBelow(registry);
        if (!server.RunAs(65534, 65534))
            GTEST_SKIP() << "the test cannot run the server as uid 65534: it needs root";
        ASSERT_TRUE(testsupport::handFolderTo(registry.string(), 0, 0));

        EXPECT_NE(server.Run({ removal }), 0) << removal << "\n" << server.Output();
        EXPECT_EQ(filesBelow(registry), before) << removal;
    }
}

TEST(ProgramCommandLineTest, StartUpReport)
{
    ServerProcess server;
    const std::string output = runAndStop(server, { "-debug" });
    EXPECT_TRUE(contains(output, "KOR Authorization Server v2.3 build "));
    EXPECT_TRUE(contains(output, "DLLs and EXEs currently loaded\n==============================\n"));
    EXPECT_TRUE(contains(output, server.ProgramFolder() + "/TarnwellAuthServer\n"));
    EXPECT_TRUE(contains(output, "Product name "));
    EXPECT_TRUE(contains(output, "Number of processors "));
    EXPECT_TRUE(contains(output, "Configuration\n=============\nAppend entries to logfile .....: Yes\n"));
    EXPECT_TRUE(contains(output, "Port number ...................: " + std::to_string(server.Port()) + "\n"));
    EXPECT_FALSE(contains(output, "TRACE"));
    EXPECT_EQ(server.Folder().read("program/KOR Authorization Logfile.txt"), output);
}

// Started as a service manager or a double fork may leave it, with standard
// descriptors closed: the log file and the sockets must not take their
// numbers, where the console lines would go into them as well.
TEST(ProgramCommandLineTest, StandardDescriptorsClosedAtTheStartAreOpenOnDevNull)
{
    for (const std::vector<int>& closed : std::vector<std::vector<int>> { { 1 }, { 1, 2 }, { 0, 1, 2 } }) {
        ServerProcess server;
        server.CloseAtStart(closed);
        ASSERT_TRUE(server.Start({ "-debug" })) << server.Output();
        for (const int descriptor : closed) {
            const std::string link = "/proc/" + std::to_string(server.Pid()) + "/fd/" + std::to_string(descriptor);
            std::error_code error;
            EXPECT_EQ(std::filesystem::read_symlink(link, error), "/dev/null") << link;
        }
        EXPECT_EQ(server.Stop(), 0);
        const std::string log = server.Folder().read("program/KOR Authorization Logfile.txt");
        const std::size_t header = log.find("Configuration\n=============\n");
        EXPECT_NE(header, std::string::npos) << log;
        EXPECT_EQ(log.find("Configuration\n=============\n", header + 1), std::string::npos) << "each line once:\n"
                                                                                             << log;
    }
}

// Run in a terminal through a pipe (a pager, tee) whose reader is gone, the
// server's next console line finds no reader: the server goes on serving.
TEST(ProgramCommandLineTest, AConsolePipeWhoseReaderIsGoneLeavesTheServerServing)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-K2", kServerKeys[1] }), 0);
    const std::string console = server.Folder().file("output.txt");
    std::filesystem::remove(console);
    ASSERT_EQ(::mkfifo(console.c_str(), 0600), 0) << std::strerror(errno);
    UniqueFd reader(::open(console.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.isValid()) << std::strerror(errno);
    ASSERT_TRUE(server.Start());
    reader.reset();

    // Each connection writes its block to the console.
    for (int attempt = 0; attempt < 2; ++attempt) {
        AuthTestClient client(server.Port());
        ASSERT_TRUE(client.IsConnected());
        client.SetReceiveTimeout(std::chrono::seconds(10));
        EXPECT_TRUE(client.LogOn({ kServerKeys[1] }, "alice", "PC-A")) << "attempt " << attempt;
    }
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ProgramCommandLineTest, ConsoleOffStillShowsTheFileValueInTheLog)
{
    ServerProcess server;
    const std::string output = runAndStop(server, { "-debug", "-C0" });
    EXPECT_EQ(output, "");
    EXPECT_TRUE(contains(
        server.Folder().read("program/KOR Authorization Logfile.txt"), "Display messages on console ...: Yes"));
}

// A log file that stops taking lines (a full disk) turns the console echo
// on, as one that cannot be opened does: the lines are not lost unseen.
TEST(ProgramCommandLineTest, ALogFileThatCannotBeWrittenGoesToTheConsole)
{
    ServerProcess server;
    const std::string logFile = server.ProgramFolder() + "/KOR Authorization Logfile.txt";
    std::filesystem::create_symlink("/dev/full", logFile);
    const std::string output = runAndStop(server, { "-debug", "-C0" });
    EXPECT_TRUE(contains(output,
        "Cannot write the log file " + logFile + ": " + std::strerror(ENOSPC) + "; the log goes to the console\n"))
        << output;
    EXPECT_TRUE(contains(output, "Configuration\n=============\nAppend entries to logfile .....: Yes\n")) << output;
}

// A log file that cannot be opened (a folder at its name) turns the console
// echo on with a line that names the file and why, as one that stops taking
// lines does.
TEST(ProgramCommandLineTest, ALogFileThatCannotBeOpenedSaysWhyOnTheConsole)
{
    ServerProcess server;
    const std::string logFile = server.ProgramFolder() + "/KOR Authorization Logfile.txt";
    std::filesystem::create_directory(logFile);
    const std::string output = runAndStop(server, { "-debug", "-C0" });
    EXPECT_TRUE(contains(output,
        "Cannot open the log file " + logFile + ": " + std::strerror(EISDIR) + "; the log goes to the console\n"))
        << output;
    EXPECT_TRUE(contains(output, "Configuration\n=============\nAppend entries to logfile .....: Yes\n")) << output;
}

TEST(ProgramCommandLineTest, LogFileOffAndNewLogFile)
{
    ServerProcess quiet;
    runAndStop(quiet, { "-debug", "-L0" });
    EXPECT_FALSE(std::filesystem::exists(quiet.ProgramFolder() + "/KOR Authorization Logfile.txt"));

    ServerProcess dated;
    runAndStop(dated, { "-debug", "-N" });
    int datedFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dated.ProgramFolder()))
        if (entry.path().filename().string().rfind("KOR Authorization Logfile 2", 0) == 0)
            ++datedFiles;
    EXPECT_EQ(datedFiles, 1);
}

TEST(ProgramCommandLineTest, TraceLevelShowsTraceLines)
{
    ServerProcess server;
    const std::string output = runAndStop(server, { "-debug", "-D57" });
    EXPECT_TRUE(contains(output, "TRACE (4) : Listening on Socket"));
    EXPECT_TRUE(contains(output, "TRACE (1) : Stop()"));
    EXPECT_FALSE(contains(output, "TRACE (9)"));
}

TEST(ProgramCommandLineTest, ConfiguredDebugLevelRunsOnTheConsole)
{
    ServerProcess server({ "debug 3" });
    const std::string output = runAndStop(server, {});
    EXPECT_TRUE(contains(output, "Debug level ...................: 3"));
}

TEST(ProgramCommandLineTest, ALimitThatIsNotAWholeNumberIsReportedAtTheStart)
{
    ServerProcess server({ "send_limit 10s" });
    const std::string output = runAndStop(server, { "-debug" });
    EXPECT_TRUE(contains(
        output, "Error: Configuration File\n  send_limit \"10s\" is not a whole number; the limit stays at 60\n"))
        << output;
}

// A configuration file that is there but cannot be read is no missing file:
// on the defaults the server would listen on every address and take the
// peers its accept_host and local_bind lines keep out. It says why and ends.
TEST(ProgramCommandLineTest, AConfigurationFileThatCannotBeReadStopsTheStart)
{
    enum class Unreadable { Folder, NoRights };
    for (const Unreadable kind : { Unreadable::Folder, Unreadable::NoRights }) {
        SCOPED_TRACE(kind == Unreadable::Folder ? "a folder" : "a file without read rights");
        ServerProcess server({ "accept_host 192.0.2.1" });
        const std::filesystem::path config = server.ProgramFolder() + "/TarnwellAuthServer.cfg";
        std::string reason;
        if (kind == Unreadable::Folder) {
            std::filesystem::remove(config);
            std::filesystem::create_directory(config);
            reason = std::strerror(EISDIR);
        } else {
            // Root reads any file: the server runs as an account of the test's own.
            const uid_t account = testsupport::ownAccountId();
            if (!server.RunAs(account, account))
                GTEST_SKIP() << "the test cannot run the server as an account of its own: it needs root";
            std::filesystem::permissions(config, std::filesystem::perms::none);
            reason = std::strerror(EACCES);
        }
        EXPECT_FALSE(server.Start({ "-debug" }));
        const std::string output = server.Output();
        ASSERT_TRUE(
            contains(output, "Error: Configuration File\n  " + config.string() + " cannot be read: " + reason + "\n"))
            << output;
        EXPECT_EQ(server.Run({ "-debug" }), 2) << server.Output();
    }
}

// A configuration file saved as UTF-16 (Notepad's "Unicode"): read as 8-bit
// text every line would be dropped at its first NUL byte, so the server would
// start on the defaults without the peers its accept_host lines keep out. It
// says what the file is and ends.
TEST(ProgramCommandLineTest, AUtf16ConfigurationFileStopsTheStartAndSaysSo)
{
    const std::string text = "accept_host 192.0.2.1\r\nlocal_bind 1\r\n";
    std::string littleEndian = "\xFF\xFE";
    std::string bigEndian = "\xFE\xFF";
    for (const char c : text) {
        littleEndian += { c, '\0' };
        bigEndian += { '\0', c };
    }
    for (const std::string& content : { littleEndian, bigEndian }) {
        SCOPED_TRACE(content[0] == '\xFF' ? "little-endian" : "big-endian");
        ServerProcess server;
        const std::string config = server.ProgramFolder() + "/TarnwellAuthServer.cfg";
        std::ofstream(config, std::ios::binary | std::ios::trunc) << content;
        EXPECT_FALSE(server.Start({ "-debug" }));
        EXPECT_TRUE(contains(server.Output(),
            "Error: Configuration File\n  " + config + " cannot be read: it is UTF-16 text; save it as UTF-8\n"))
            << server.Output();
    }
}

// A mode that fails with its error block (no service manager to run under,
// an install or removal refused) ends as a failure, not as a success.
TEST(ProgramCommandLineTest, WithoutServiceManagerOrDebugTheProgramEnds)
{
    ServerProcess server;
    EXPECT_EQ(server.Run({}), 2);
    EXPECT_TRUE(contains(server.Output(), "Error starting Service Control Dispatcher\n"));
}

TEST(ProgramCommandLineTest, PortInUseStopsTheServer)
{
    ServerProcess first;
    ASSERT_TRUE(first.Start());
    ServerProcess second({ "port " + std::to_string(first.Port()) });
    EXPECT_EQ(second.Run({ "-debug" }), 3) << "a run that cannot serve does not end as a success";
    EXPECT_TRUE(contains(second.Output(), "WSAError : Socket Bind failure.\nWSAError : Error code = 10048\n"));
    EXPECT_EQ(first.Stop(), 0);
}

// A server whose account may run only so many processes and threads (an
// account of the test's own) is refused the thread of the case: it says
// which and why, and ends as a run that could not serve, not by an abort.
TEST(ProgramCommandLineTest, AServerThatCanStartNoThreadSaysWhyAndEnds)
{
    if constexpr (kThreadSanitizer)
        GTEST_SKIP() << "the thread sanitizer's runtime runs a thread of its own in the server, which the counts "
                        "of the cases do not hold";
    const std::string reason = std::strerror(EAGAIN);
    const struct {
        unsigned processes;
        std::string text;
    } cases[] = {
        { 1, "Cannot watch for stop signals: " + reason },
        { 2, "The send limit cannot be kept: " + reason },
        { 3, "The listener cannot be started: " + reason },
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.processes);
        ServerProcess server;
        const uid_t account = testsupport::ownAccountId();
        if (!server.RunAs(account, account))
            GTEST_SKIP() << "the test cannot run the server as an account of its own: it needs root";
        server.LimitProcesses(refused.processes);
        EXPECT_EQ(server.Run({ "-debug" }), 3) << server.Output();
        EXPECT_NE(server.Output().find(refused.text), std::string::npos) << server.Output();
    }
}

// A connection the server can map no thread's stack for is dropped with
// the system's reason in the log, and once the limit is lifted the next
// connection is served.
class ConnectionThreadTest : public ServerFixture { };

TEST_F(ConnectionThreadTest, AConnectionWithoutAThreadIsDroppedWithTheReason)
{
    ASSERT_TRUE(testsupport::leaveNoRoomForAThread(m_server.Pid())) << std::strerror(errno);
    {
        AuthTestClient dropped(m_server.Port());
        ASSERT_TRUE(dropped.IsConnected());
        EXPECT_TRUE(dropped.PeerClosed());
    }
    ASSERT_TRUE(testsupport::liftAddressSpaceLimit(m_server.Pid())) << std::strerror(errno);
    EXPECT_NE(
        m_server.Output().find("Reason .: no thread could be started (" + std::string(std::strerror(EAGAIN)) + ")"),
        std::string::npos)
        << m_server.Output();

    auto served = Connect();
    served->Request(net::authsvr::kGetServerVersion);
    EXPECT_TRUE(served->Transact()) << m_server.Output();
}

TEST(ProgramCommandLineTest, AStartWhosePortAnotherProgramTookMovesToAFreshPort)
{
    ServerProcess server;
    const std::uint16_t picked = server.Port();
    // Another test's program listens on the port between its pick and the start.
    const testsupport::ListeningSocket other = testsupport::listenLoopbackOn(picked);
    ASSERT_TRUE(other.socket.isValid());
    ASSERT_TRUE(server.Start());
    EXPECT_NE(server.Port(), picked) << "the server answers on a port of its own, not the other program";
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ProgramCommandLineTest, PortOutOfRangeStopsTheServer)
{
    ServerProcess server({ "port 70000" });
    EXPECT_EQ(server.Run({ "-debug" }), 3);
    EXPECT_TRUE(contains(server.Output(), "WSAError : Socket Bind failure.\nWSAError : Error code = 10022\n"));
}

// The name of the account the test runs as, which this machine knows.
std::string ownAccount()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? entry->pw_name : "root";
}

TEST(ProgramCommandLineTest, InstallAndRemoveTheServiceUnit)
{
    ServerProcess server({ "service My Auth Server" });
    const std::string account = ownAccount();
    EXPECT_EQ(server.Run({ "-install", "Auto", account, "s3cr3t-word" }), 0);
    const std::string unit = server.UnitFolder() + "/my-auth-server.service";
    std::ifstream in(unit);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(contains(text, "User=" + account + "\n"));
    EXPECT_TRUE(contains(text, "ExecStart=\"" + server.ProgramFolder() + "/TarnwellAuthServer\"\n"));
    // Files that a driver makes by a relative name do not land beside the server.
    EXPECT_TRUE(contains(text, "WorkingDirectory=" + server.Folder().path().string() + "\n")) << text;
    EXPECT_FALSE(contains(text, "s3cr3t-word"));
    EXPECT_TRUE(contains(server.Output(), "Service Created\n===============\n"));
    EXPECT_TRUE(contains(server.Output(), "Start mode .....: Automatic"));
    const tw::testsupport::UnitVerdict verdict = tw::testsupport::verifyUnit(unit);
    EXPECT_TRUE(verdict.passed || verdict.toolMissing) << text << verdict.messages;

    EXPECT_EQ(server.Run({ "-remove" }), 0);
    EXPECT_FALSE(std::filesystem::exists(unit));
    EXPECT_EQ(server.Run({ "-remove" }), 2) << "nothing was removed";
    EXPECT_TRUE(contains(server.Output(), "Error Opening The Service Control Manager"));

    EXPECT_EQ(server.Run({ "-install", "Auto", account, "s3cr3t-word", "-D9" }), 0);
    EXPECT_FALSE(contains(server.Output(), "s3cr3t-word"));
}

// A second -install finds the service there and leaves it as it is, with
// whatever the administrator changed in its unit since: it fails as creating
// a service that exists does, and -remove first makes way for a new one.
TEST(ProgramCommandLineTest, ASecondInstallKeepsTheUnitThatIsThere)
{
    ServerProcess server({ "service My Auth Server" });
    ASSERT_EQ(server.Run({ "-install", "Auto", ownAccount(), "s3cr3t-word" }), 0) << server.Output();
    const std::string unit = server.UnitFolder() + "/my-auth-server.service";
    {
        std::ofstream edit(unit, std::ios::app);
        edit << "# the administrator's own line\n";
    }
    const std::string edited = server.Folder().read("units/my-auth-server.service");

    const std::size_t before = server.Output().size();
    EXPECT_EQ(server.Run({ "-install" }), 2);
    const std::string output = server.Output().substr(before);
    EXPECT_TRUE(contains(output,
        "Error Creating Service\n======================\nStatus code ...: 1073\nStatus text ...: The specified service "
        "already exists."))
        << output;
    EXPECT_FALSE(contains(output, "Service Created"));
    EXPECT_EQ(server.Folder().read("units/my-auth-server.service"), edited);

    ASSERT_EQ(server.Run({ "-remove" }), 0) << server.Output();
    EXPECT_EQ(server.Run({ "-install" }), 0) << server.Output();
    EXPECT_TRUE(contains(server.Folder().read("units/my-auth-server.service"), "Type=notify"));
}

// An ordinary user, who may not change the unit folder, can neither remove
// the unit nor install one: each says that the service manager refused
// access, as a user without the right to manage services is told, and the
// units stay as they were.
TEST(ProgramCommandLineTest, AnOrdinaryUserCannotInstallOrRemoveTheServiceUnit)
{
    ServerProcess server({ "service My Auth Server" });
    ASSERT_EQ(server.Run({ "-install", "Auto" }), 0) << server.Output();
    const std::string unit = server.UnitFolder() + "/my-auth-server.service";
    if (!server.RunAs(65534, 65534))
        GTEST_SKIP() << "the test cannot run the server as uid 65534: it needs root";
    for (const std::string& file : { server.UnitFolder(), unit })
        ASSERT_EQ(::chown(file.c_str(), 0, 0), 0) << file;
    const std::string denied = "Error Opening The Service Control Manager\n"
                               "=========================================\n"
                               "Status code ...: 5\nStatus text ...: Access is denied.";

    EXPECT_EQ(server.Run({ "-remove" }), 2);
    EXPECT_TRUE(contains(server.Output(), denied)) << server.Output();
    EXPECT_TRUE(std::filesystem::exists(unit));
    ASSERT_TRUE(std::filesystem::remove(unit));
    EXPECT_EQ(server.Run({ "-install", "Auto" }), 2);
    const std::string output = server.Output();
    EXPECT_NE(output.find(denied, output.find(denied) + 1), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(unit));
}

// A unit whose account the machine does not know could never start: it is
// not written, and the install says why.
TEST(ProgramCommandLineTest, AnAccountTheMachineDoesNotKnowIsRefused)
{
    ServerProcess server({ "service My Auth Server" });
    ASSERT_EQ(::getpwnam("tw-no-such-account"), nullptr);
    EXPECT_EQ(server.Run({ "-install", "Auto", "tw-no-such-account", "s3cr3t-word" }), 2);
    EXPECT_FALSE(std::filesystem::exists(server.UnitFolder() + "/my-auth-server.service"));
    EXPECT_TRUE(contains(server.Output(),
        "Error Creating Service\n======================\nStatus code ...: 1057\nStatus text ...: The account name is "
        "invalid or does not exist"))
        << server.Output();
    EXPECT_FALSE(contains(server.Output(), "Service Created"));
}

// The unit's start is done when the server says READY=1. A configured debug
// level runs the unit's own process on the console, which says it too once it
// listens, and nothing when its port is taken.
TEST(ProgramCommandLineTest, TheUnitsStartIsDoneOnlyOnceTheServerListens)
{
    const testsupport::TempFolder manager("tw-notify");
    testsupport::NotifySocket notifications(manager.file("notify"));
    ASSERT_TRUE(notifications.bound());
    ServerProcess server({ "debug 3" });
    server.AddEnvironment({ "NOTIFY_SOCKET=" + notifications.name() });
    ASSERT_EQ(server.Run({ "-install", "Auto" }), 0) << server.Output();
    const std::string unit = server.Folder().read("units/tarnwell-authorization-server.service");
    EXPECT_TRUE(contains(unit, "\nType=notify\n")) << unit;
    EXPECT_TRUE(contains(unit, "ExecStart=\"" + server.ProgramFolder() + "/TarnwellAuthServer\"\n")) << unit;

    {
        const testsupport::ListeningSocket taken = testsupport::listenLoopbackOn(server.Port());
        ASSERT_TRUE(taken.socket.isValid());
        EXPECT_EQ(server.Run({}), 3);
        EXPECT_TRUE(contains(server.Output(), "WSAError : Socket Bind failure.")) << server.Output();
        EXPECT_EQ(notifications.receive(std::chrono::milliseconds(200)), "");
    }
    ASSERT_TRUE(server.Start({})) << server.Output();
    EXPECT_EQ(notifications.receive(), "READY=1");
    EXPECT_EQ(server.Stop(), 0);
}

// Every signal a service manager or an operator stops a daemon with (the
// terminal's hang-up of a run by hand included) ends the server as SIGTERM
// does: the stop is traced, every client is closed, the run goes through
// stop pending to stopped, and the exit status is 0.
class StopSignalTest : public ::testing::TestWithParam<int> { };

TEST_P(StopSignalTest, TheServerStopsCleanlyAndSaysSo)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start({ "-debug", "-D1" })) << server.Output();
    AuthTestClient idle(server.Port());
    ASSERT_TRUE(idle.IsConnected());
    EXPECT_EQ(server.Stop(GetParam()), 0) << server.Output();
    EXPECT_TRUE(idle.PeerClosed());
    const std::string output = server.Output();
    EXPECT_TRUE(contains(output, text::FormatText("TRACE (1) : ServiceControlHandler(%d)", GetParam()))) << output;
    EXPECT_TRUE(contains(output, "TRACE (1) :   New state = Stopped")) << output;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

class StopTest : public ServerFixture { };

TEST_F(StopTest, SigtermDisconnectsEveryClient)
{
    auto first = LogOn("alice", "PC-A");
    auto second = Connect();
    EXPECT_EQ(m_server.Stop(), 0);
    EXPECT_TRUE(first->PeerClosed());
    EXPECT_TRUE(second->PeerClosed());
    const std::string output = m_server.Output();
    EXPECT_TRUE(contains(output, "Disconnection\n=============\nUsername ...: alice\nComputer ...: PC-A\n"));
    EXPECT_TRUE(contains(output, "Registering User\n================\nUsername ...: alice\n"));
}

// A reply in hand when the stop comes is sent whole before its connection
// closes: here a file far larger than the socket buffers, which the client
// only starts to take after the stop.
TEST_F(StopTest, AReplyInHandAtTheStopArrivesWhole)
{
    const std::string content = LargeText(24'000'000);
    m_server.Folder().write("program/System/Large.txt", content);
    auto client = LogOn("alice");
    client->Request(authsvr::kReadFile).Put(authsvr::file::kSystemArea, true);
    client->Message().Put(authsvr::file::kFileName, std::string("Large.txt"));
    ASSERT_TRUE(client->SendOnly());
    // The request has been taken off the socket before the stop comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(m_server.Pid(), SIGTERM), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    ASSERT_TRUE(client->Receive());
    EXPECT_EQ(client->Status(), 1u);
    EXPECT_EQ(client->Message().Get(authsvr::file::kLines).size(), content.size() / 80);
    EXPECT_TRUE(client->PeerClosed());
    EXPECT_EQ(m_server.Wait(), 0) << m_server.Output();
}

class AcceptHostTest : public ServerFixture {
protected:
    AcceptHostTest()
        : ServerFixture({ "accept_host 192.0.2.1" })
    {
    }
};

TEST_F(AcceptHostTest, OtherPeersAreClosed)
{
    AuthTestClient client(m_server.Port());
    ASSERT_TRUE(client.IsConnected());
    EXPECT_TRUE(client.PeerClosed());
    EXPECT_TRUE(contains(m_server.Output(), "Connection Refused\n"));
}

class UnresolvableAcceptHostTest : public ServerFixture {
protected:
    UnresolvableAcceptHostTest()
        : ServerFixture({ "accept_host no-such-host.invalid" })
    {
    }
};

TEST_F(UnresolvableAcceptHostTest, NobodyIsAccepted)
{
    AuthTestClient client(m_server.Port());
    ASSERT_TRUE(client.IsConnected());
    client.SetReceiveTimeout(std::chrono::seconds(10));
    EXPECT_TRUE(client.PeerClosed());
    const std::string output = m_server.Output();
    EXPECT_TRUE(contains(output, "Connection Refused\n")) << output;
    EXPECT_TRUE(contains(output, "Accepted Hosts\n==============\nHost .....: no-such-host.invalid\n")) << output;
}

class IdleTimeoutTest : public ServerFixture {
protected:
    IdleTimeoutTest()
        : ServerFixture({ "timeout 1" })
    {
    }
};

TEST_F(IdleTimeoutTest, SilentConnectionIsClosed)
{
    auto silent = Connect();
    silent->SetReceiveTimeout(std::chrono::seconds(10));
    EXPECT_TRUE(silent->PeerClosed());
    EXPECT_TRUE(contains(m_server.Output(), "Connection Idle\n")) << m_server.Output();
}

TEST(ProgramFilesTest, LogFileIsNotReadableByOthers)
{
    ServerProcess server;
    runAndStop(server, { "-debug" });
    const auto permissions
        = std::filesystem::status(server.ProgramFolder() + "/KOR Authorization Logfile.txt").permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::others_all, std::filesystem::perms::none);
    EXPECT_EQ(permissions & (std::filesystem::perms::group_write | std::filesystem::perms::group_exec),
        std::filesystem::perms::none);
}

// A log an earlier run, another version or a rotation left open to others
// is narrowed when the server appends to it; a narrower one stays as it is.
TEST(ProgramFilesTest, AnExistingLogFileIsNarrowed)
{
    struct Case {
        mode_t before;
        mode_t after;
    };
    for (const Case& c : { Case { 0644, 0640 }, Case { 0666, 0640 }, Case { 0755, 0640 }, Case { 0600, 0600 } }) {
        ServerProcess server;
        const std::string log = server.ProgramFolder() + "/KOR Authorization Logfile.txt";
        server.Folder().write("program/KOR Authorization Logfile.txt", "earlier run\n");
        ASSERT_EQ(::chmod(log.c_str(), c.before), 0);
        runAndStop(server, { "-debug" });
        struct stat facts { };
        ASSERT_EQ(::stat(log.c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 07777, c.after) << std::oct << c.before;
        EXPECT_TRUE(contains(server.Folder().read("program/KOR Authorization Logfile.txt"), "earlier run\n"));
    }
}

TEST(ProgramFilesTest, UnfinishedWritesOfAnEarlierRunAreRemoved)
{
    ServerProcess server;
    const std::string cache = "Tarnwell OptionsCache/";
    const std::vector<std::string> unfinished = { "program/System/Displays.txt.partial-Ab12Cd",
        "program/admin/Notes.txt.partial-zz99YY", cache + "a.txt.partial-123456", cache + "sub/b.txt.partial-aBcDeF" };
    const std::vector<std::string> kept
        = { "program/System/Report.backup", "program/System/x.txt.partial-ab", "program/System/y.txt.partial-abcdefg",
              "program/admin/.partial-abcdef", cache + "c.txt.XXXXXX", "program/deep/er/z.txt.partial-abcdef" };
    for (const std::string& file : unfinished)
        server.Folder().write(file, "old");
    for (const std::string& file : kept)
        server.Folder().write(file, "keep");
    runAndStop(server, { "-debug" });
    for (const std::string& file : unfinished)
        EXPECT_FALSE(std::filesystem::exists(server.Folder().path() / file)) << file;
    for (const std::string& file : kept)
        EXPECT_TRUE(std::filesystem::exists(server.Folder().path() / file)) << file;
    EXPECT_TRUE(contains(server.Output(), "Unfinished File Removed\n")) << server.Output();
}

// A second start on the same folder while the server runs, as an
// administrator's -debug run beside the service: it finds the port taken and
// ends, and the writes the running server has under way stay.
TEST(ProgramFilesTest, ASecondStartLeavesTheWritesOfTheRunningServer)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start({ "-debug" })) << server.Output();
    const std::vector<std::string> underWay
        = { "program/System/Displays.txt.partial-Ab12Cd", "Tarnwell OptionsCache/a.txt.partial-123456" };
    for (const std::string& file : underWay)
        server.Folder().write(file, "being written");
    EXPECT_EQ(server.Run({ "-debug" }), 3);
    for (const std::string& file : underWay)
        EXPECT_TRUE(std::filesystem::exists(server.Folder().path() / file)) << file;
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_TRUE(contains(server.Output(), "WSAError : Socket Bind failure.\n")) << server.Output();
}

} // namespace auth_server_program_test
} // namespace tw::authserver::testing
