// Script runs on the real agent program in both modes, from a table: each
// case stores a script (16), runs it (15) and compares the reply.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "agent/tests/ScriptRequestsClient.h"

#include "agent/RunCgroup.h"
#include "agent/RunKeepers.h"
#include "agentlibs/snmp/tests/SnmpdServer.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "testing/PrivateAccounts.h"
#include "testing/SlapdServer.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace tw::agent::testing {
namespace agent_script_run_test {

using namespace net::agent;
using Lines = std::vector<std::string>;

std::string Joined(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct RunCase {
    const char* name;
    bool windows;
    Lines script;
    std::string flags; // of the QuenraPerl line
    int runLimit; // seconds
    Lines output; // "Script output", exactly
    std::string errors; // a part of "Script errors"; empty: none at all
    std::string dosErrors; // a part of "DOS errors"; empty: none at all
};

class ScriptRunTest : public ::testing::TestWithParam<RunCase> { };

TEST_P(ScriptRunTest, TheReplyCarriesTheScriptsOutputAndErrors)
{
    const RunCase& c = GetParam();
    AgentProcess agent({ c.windows ? "mode windows" : "mode unix", "module_folder " + AgentProcess::ModuleFolder(),
        "run_limit " + std::to_string(c.runLimit) });
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);

    const ScriptFileNames names = c.windows ? ScriptFileNames::Windows() : ScriptFileNames::Unix();
    PutScript(client, names, c.script, CommandFileLines(names, c.flags), true);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kScript);
    EXPECT_EQ(client.Status(), 1u) << client.Error();
    const std::size_t count = c.script.size();
    const std::string stored = " (" + std::to_string(count) + (count == 1 ? " line)" : " lines)");
    EXPECT_NE(agent.Log().find(stored), std::string::npos) << agent.Log();

    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    const net::CAgentMessage& reply = client.Message();
    ASSERT_EQ(reply.GetOpcode(), opcode::kResults) << Joined(reply.Get(kSystemInfo));
    EXPECT_TRUE(reply.IsUnicode());
    EXPECT_EQ(reply.GetEncryption(), 3u);
    EXPECT_EQ(reply.GetWindow(), 7u);
    EXPECT_EQ(reply.Get(kMessage), 8u);
    EXPECT_EQ(reply.GetConnection(), 9u);
    EXPECT_EQ(reply.GetInstance(), 10u);
    EXPECT_EQ(reply.Get(kScriptOutput), c.output);
    const std::string errors = Joined(reply.Get(kScriptErrors));
    if (c.errors.empty())
        EXPECT_EQ(errors, "");
    else
        EXPECT_NE(errors.find(c.errors), std::string::npos) << errors;
    const std::string dosErrors = Joined(reply.GetDosErrors());
    if (c.dosErrors.empty())
        EXPECT_EQ(dosErrors, "");
    else
        EXPECT_NE(dosErrors.find(c.dosErrors), std::string::npos) << dosErrors;
    if (c.windows && c.dosErrors.empty()) {
        EXPECT_EQ(reply.GetDosOutput().size(), 2u) << "the command run and its exit code";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ScriptRunTest,
    ::testing::Values(RunCase { "UnixShellScript", false, { "echo hello", "echo to errors >&2" }, "", 60, { "hello" },
                          "to errors", "" },
        RunCase { "UnixInterpreterLine", false, { "#!/usr/bin/perl", "print \"perl says hi\\n\";" }, "", 60,
            { "perl says hi" }, "", "" },
        RunCase {
            "UnixErrorsReturned", false, { "ls /no-such-folder-here", "exit 3" }, "", 60, {}, "No such file", "" },
        RunCase { "UnixNonAsciiThroughUtf16", false, { "printf 'Grüße aus Köln\\n一二三\\n'" }, "", 60,
            { "Grüße aus Köln", "\u200B一二三" }, "", "" },
        // A script line beginning with U+00FF is stored as one line.
        RunCase { "UnixLineBeginningWithYDiaeresis", false, { "cat <<'EOF'", "\u00FFes", "EOF" }, "", 60,
            { "\u200B\u00FFes" }, "", "" },
        // A NUL byte in the output does not split its line.
        RunCase { "UnixOutputWithANulByte", false, { "printf 'a\\000b\\nc\\n'" }, "", 60, { "a b", "c" }, "", "" },
        // A script that a signal ended (the OOM killer, a crash) says so: its
        // output may stop short of what it meant to write.
        RunCase { "UnixEndedByASignal", false, { "echo started", "kill -KILL $$", "echo never" }, "", 60, { "started" },
            "The script was ended by signal 9 (SIGKILL).", "" },
        RunCase { "UnixOverLongRunStopped", false, { "echo started", "sleep 30" }, "", 1, { "started" },
            "The script was stopped after 1 second (run-time limit).", "" },
        RunCase { "PerlUsingTheModule", true,
            { "use Quenra;", "print \"before\\n\";", "Quenra::Hello();",
                "eval { Quenra::Hello(1) }; print $@ =~ /^(Usage: \\S+)/, \"\\n\";" },
            "", 60, { "before", "Hello, world!", "Usage: Quenra::Hello()" }, "", "" },
        RunCase { "PerlWritesAndFindsAnEvent", true,
            { "use File::Temp qw(tempdir);", "BEGIN { $ENV{TARNWELL_EVENTLOG_FOLDER} = tempdir(CLEANUP => 1); }",
                "use Quenra;", "Quenra::WriteEventLog('', 'AgentTest', 'warning', 0, 42, ['from the agent']);",
                "my %found;",
                "my $count = Quenra::FindEventRecords(['Application'], 0, 'agenttest', 2, '', '', '', '', \\%found);",
                "print \"found $count: $found{'Application 1'}{message}\\n\";" },
            "", 60,
            { "Registering (null) AgentTest...", "hLog = 00000001", "String 0 = [from the agent]", "Category   0",
                "dwEventID  42", "Source     AgentTest", "Server     (null)", "Event type 2", "Strings    1", "Add 1",
                "found 1: from the agent" },
            "", "" },
        RunCase { "PerlListsProcessesAndRegistryValues", true,
            { "use Quenra;", "open(my $keep, '>&', \\*STDOUT); open(STDOUT, '>', '/dev/null');",
                "my (%p, $n); Quenra::GetProcesses(\\%p, $n);", "close(STDOUT); open(STDOUT, '>&', $keep);",
                "print((grep { $p{$_}{process_id} == $$ } keys %p) ? \"listed\\n\" : \"missing\\n\");",
                "my $e; Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', '', 'Tarnwell', $e);",
                "Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', 'Tarnwell', 'Run', 'REG_DWORD', '7', $e);",
                "my %v; Quenra::OwnRegEnumValues('HKEY_LOCAL_MACHINE', 'Tarnwell', \\%v);",
                "print \"$v{Run}{type} $v{Run}{value}\\n\";" },
            "", 60, { "listed", "REG_DWORD 0x7" }, "", "" },
        RunCase { "PerlSeesTheAgentsSettings", true,
            { "print defined $ENV{TARNWELL_REGISTRY_MACHINE} ? \"registry\\n\" : \"none\\n\";" }, "", 60,
            { "registry" }, "", "" },
        RunCase { "PerlFlagsPassAsWords", true, { "print 'flags ok'" }, "-w -l", 60, { "flags ok" }, "", "" },
        RunCase { "PerlErrorsReturned", true, { "print \"before\\n\";", "die \"broken\\n\";" }, "", 60, { "before" },
            "broken", "" },
        RunCase { "PerlNonAsciiThroughUtf16", true, { "print \"Grüße ÿ\\n\";" }, "", 60, { "Grüße ÿ" }, "", "" },
        RunCase {
            "PerlModuleSwitchRefused", true, { "print 1" }, "-MPOSIX", 60, {}, "", "Refused Perl flag \"-MPOSIX\"" },
        RunCase { "PerlIncludeInClusterRefused", true, { "print 1" }, "-wI/tmp", 60, {}, "", "Refused Perl flag" },
        // -F's pattern is pasted into the program: it could carry code of its own.
        RunCase { "PerlSplitPatternRefused", true, { "print \"script\\n\";" }, "-F/a/);}print(qq(flag\\n));{split(/a/",
            60, {}, "", "Refused Perl flag" },
        RunCase {
            "PerlOverLongRunStopped",
            true,
            { "$| = 1; print \"started\\n\";", "sleep 30;" },
            "",
            2,
            { "started" },
            "The script was stopped after 2 seconds (run-time limit).",
            "",
        }),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

struct WindowsRun {
    Lines output; // "Script output"
    Lines errors; // "Script errors"
};

// Stores and runs `script` on an agent in windows mode started with
// `environment`, and fetches the run's reply.
WindowsRun RunOnWindowsAgent(const Lines& script, std::vector<std::string> environment = {})
{
    AgentProcess agent({ "mode windows", "module_folder " + AgentProcess::ModuleFolder() }, std::move(environment));
    EXPECT_TRUE(agent.SetKey(0, "alpha"));
    if (!agent.Start()) {
        ADD_FAILURE() << agent.Output();
        return {};
    }
    const ScriptRun run = RunScript(agent.Port(), true, script);
    EXPECT_EQ(run.failure, "");
    return { run.output, run.errors };
}

// A script on the agent in windows mode creates, reads and deletes an
// account in a hermetic accounts root that the agent hands on to Perl.
TEST(WindowsAgentAccountsTest, AScriptCreatesReadsAndDeletesAnAccount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the account tools change files only for root";
    const testsupport::PrivateAccounts accounts;
    const Lines script { "use Quenra;", "my ($error, %info) = ('');",
        "print Quenra::CreateUserAccountLevel1('agentuser', 'Pw1', '', '', 'made by the agent', 'normal', []), "
        "\"\\n\";",
        "Quenra::GetAccountInfo(['agentuser'], \\%info);", "print $info{agentuser}{comment}, \"\\n\";",
        "print Quenra::DeleteUserAccountEx('agentuser', $error), \"$error\\n\";",
        "print Quenra::GetAccountInfo(['agentuser'], \\%info), \"\\n\";" };
    const WindowsRun run = RunOnWindowsAgent(script, { "TARNWELL_ACCOUNTS_ROOT=" + accounts.root() });
    EXPECT_EQ(run.output, (Lines { "1", "made by the agent", "1", "0" })) << Joined(run.errors);
    EXPECT_EQ(accounts.folder().read("etc/passwd"), "root:x:0:0:root:/root:/bin/sh\n");
}

// A script on the agent in windows mode reads an object of a private snmpd
// through QUENRA_SNMP and encrypts a text through QUENRA_Secure, both found
// beside the module.
TEST(WindowsAgentHelperLibrariesTest, AScriptReadsSnmpDataAndEncryptsAText)
{
    // net-snmp keeps a certificate index under its persistent folder, which
    // the agent's Perl (given only TARNWELL_* variables) takes from the system.
    const std::filesystem::path indexes = "/var/lib/snmp/cert_indexes";
    const bool hadIndexes = std::filesystem::exists(indexes);
    testsupport::SnmpdServer snmpd;
    ASSERT_TRUE(snmpd.start());
    const Lines script { "use Quenra;", "my (@data, @errors, $error);",
        "print Quenra::SNMPGetData('" + snmpd.address()
            + "', 'public', 0, ['1.3.6.1.4.1.2021.10.1.2.1'], \\@data, \\@errors, $error), \"\\n\";",
        "print \"$data[0]\\n\";", "Quenra::EncryptBlowfish('secret key text', 'hello', my $cipher);",
        "print \"$cipher\\n\";" };
    const WindowsRun run = RunOnWindowsAgent(script);
    EXPECT_EQ(run.output, (Lines { "# @{{SNMP_AGENT " + snmpd.address(), "1", "Load-1", "D6CD57635865D955" }))
        << Joined(run.errors);
    std::error_code ignored;
    if (!hadIndexes)
        std::filesystem::remove(indexes, ignored);
}

// A script on the agent in windows mode searches a container of a private
// slapd through QUENRA_LDAP, found beside the module.
TEST(WindowsAgentHelperLibrariesTest, AScriptSearchesADirectoryContainer)
{
    testsupport::SlapdServer slapd;
    std::string error;
    if (!slapd.start(error))
        GTEST_SKIP() << "slapd cannot start: " << error;
    const Lines script { "use Quenra;", "my (@fields, @values, $error);",
        "print Quenra::LDAPSearchContainer('LDAP://" + slapd.hostPort()
            + "/ou=People,dc=example,dc=com', '(cn=alice)', 'sn,sAMAccountName', \\@fields, \\@values, $error)"
              " ? 1 : 0, \"\\n\";",
        "print join(',', @fields), ' ', join(',', @values), \"\\n\";" };
    const WindowsRun run = RunOnWindowsAgent(script);
    EXPECT_EQ(run.output, (Lines { "1", "sn,sAMAccountName, Smith,alice," })) << Joined(run.errors);
}

// A run made the file the next run reads (the script, or the command file)
// into a folder: the next run says it cannot read it.
class UnreadableFileTest : public ::testing::TestWithParam<bool> { };

TEST_P(UnreadableFileTest, AFileThatCannotBeReadIsAnErrorNotAnEmptyFile)
{
    const bool windows = GetParam();
    AgentProcess agent({ windows ? "mode windows" : "mode unix" });
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);

    const ScriptFileNames names = windows ? ScriptFileNames::Windows() : ScriptFileNames::Unix();
    const std::string unreadable = windows ? names.dosInput : names.scriptInput;
    const Lines script = windows ? Lines { "unlink '" + unreadable + "'; mkdir '" + unreadable + "';" }
                                 : Lines { "rm " + unreadable + "; mkdir " + unreadable };
    PutScript(client, names, script, CommandFileLines(names), false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);

    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    const std::string why = "Cannot read " + unreadable + ": Is a directory";
    const net::CAgentMessage& reply = client.Message();
    if (windows) {
        ASSERT_EQ(reply.GetOpcode(), opcode::kResults);
        EXPECT_EQ(reply.GetDosErrors(), Lines { why });
    } else {
        ASSERT_EQ(reply.GetOpcode(), opcode::kAgentError);
        const std::string lines = Joined(reply.Get(kSystemInfo));
        EXPECT_NE(lines.find(why), std::string::npos) << lines;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableFileTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Windows" : "Unix"; });

class UnixAgentTest : public ::testing::Test {
protected:
    explicit UnixAgentTest(std::vector<std::string> configLines = {})
        : agent(std::move(configLines))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(agent.SetKey(0, "alpha"));
        ASSERT_TRUE(agent.Start()) << agent.Output();
        connection = std::make_unique<AgentTestClient>(agent.Port());
        ASSERT_TRUE(connection->SecureLink({ "alpha" }).secured);
        connection->SetUnicode(true);
    }

    // The reply is 17 "Agent error" and its lines hold `part`.
    void ExpectAgentError(const std::string& part)
    {
        ASSERT_EQ(connection->Message().GetOpcode(), opcode::kAgentError);
        const std::string lines = Joined(connection->Message().Get(kSystemInfo));
        EXPECT_NE(lines.find(part), std::string::npos) << lines;
    }

    AgentProcess agent;
    std::unique_ptr<AgentTestClient> connection;
};

TEST_F(UnixAgentTest, FileNamesWithSeparatorsOrDotDotAreAnsweredWith17)
{
    AgentTestClient& client = *connection;
    for (const char* name : { "../escape", "a/b", "sub\\x", "..", "name..x" }) {
        ScriptFileNames names = ScriptFileNames::Unix();
        names.scriptInput = name;
        PutScript(client, names, { "echo no" }, {}, true);
        ASSERT_TRUE(client.Transact());
        ExpectAgentError("Refused file name");
    }
    ScriptFileNames names = ScriptFileNames::Unix();
    names.scriptOutput = "../../out.log";
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ExpectAgentError("Refused file name \"../../out.log\"");
}

TEST_F(UnixAgentTest, AStoredScriptIsAnsweredOnlyWhenTheSenderAsks)
{
    AgentTestClient& client = *connection;
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, { "echo quiet" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults) << "no reply came for the 16";
    EXPECT_EQ(client.Message().Get(kScriptOutput), Lines { "quiet" });

    PutScript(client, names, { "echo loud" }, {}, true);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().GetOpcode(), opcode::kScript);
    EXPECT_EQ(client.Status(), 1u);
    EXPECT_EQ(client.Message().GetInstance(), 10u);
}

// A starter that ignores SIGCHLD hands the ignored signal on to the agent,
// under which the system would reap the runs' programs itself: the runs
// still end and answer.
TEST(InheritedSigchldTest, ARunAnswersWhenTheAgentWasStartedWithSigchldIgnored)
{
    AgentProcess agent;
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous { };
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    const bool started = agent.Start();
    ::sigaction(SIGCHLD, &previous, nullptr);
    ASSERT_TRUE(started) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);

    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, { "echo ran" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact()) << "no reply came for the run";
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);
    EXPECT_EQ(client.Message().Get(kScriptOutput), Lines { "ran" });
}

TEST_F(UnixAgentTest, ARunThatCannotStartIsAnsweredWith17)
{
    AgentTestClient& client = *connection;
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ExpectAgentError("No script tester_0012AB34_script_0 has been stored");

    PutScript(client, names, { "#!/no/such/interpreter", "echo never" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ExpectAgentError("The script could not start");
}

// The script is there: what is missing or cannot run is the program of its
// "#!" line, and the error names that program, not the script.
TEST_F(UnixAgentTest, AScriptWhoseInterpreterCannotRunNamesTheInterpreter)
{
    AgentTestClient& client = *connection;
    const ScriptFileNames names = ScriptFileNames::Unix();
    const testsupport::TempFolder folder("tw-interpreter");
    folder.write("not-executable", "");
    const std::pair<std::string, std::string> rows[] = {
        { "#!/bin/ksh-missing -ph", "interpreter /bin/ksh-missing: No such file or directory" },
        { "#! \t/no/such/perl -w", "interpreter /no/such/perl: No such file or directory" },
        { "#!" + folder.file("not-executable"),
            "interpreter " + folder.file("not-executable") + ": Permission denied" },
    };
    for (const auto& [line, named] : rows) {
        PutScript(client, names, { line, "echo never" }, {}, false);
        ASSERT_TRUE(client.SendOnly());
        PutResultsRequest(client, names);
        ASSERT_TRUE(client.Transact());
        ExpectAgentError("The script could not start");
        ExpectAgentError(names.scriptInput + ": its " + named);
    }
}

TEST_F(UnixAgentTest, AnOutputFileThatCannotBeWrittenIsLoggedAndTheOutputStillAnswered)
{
    AgentTestClient& client = *connection;
    const ScriptFileNames names = ScriptFileNames::Unix();
    // A folder with something in it cannot be replaced by the output file.
    PutScript(client, names,
        { "mkdir " + names.scriptOutput, "touch " + names.scriptOutput + "/kept", "echo answered" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);
    EXPECT_EQ(client.Message().Get(kScriptOutput), Lines { "answered" });
    const std::string log = agent.Log();
    EXPECT_NE(log.find(": output file not written: Cannot write " + names.scriptOutput), std::string::npos) << log;
    EXPECT_EQ(log.find("Cannot write " + names.scriptErrors), std::string::npos) << log;
}

TEST_F(UnixAgentTest, AScriptThatCannotBeStoredIsLoggedAsNotStored)
{
    AgentTestClient& client = *connection;
    const ScriptFileNames names = ScriptFileNames::Unix();
    // A folder with something in it cannot be replaced by the next script.
    PutScript(client, names, { "mkdir blocked", "touch blocked/kept" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);

    ScriptFileNames blocked = names;
    blocked.scriptInput = "blocked";
    PutScript(client, blocked, { "echo one", "echo two" }, {}, true);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kScript);
    EXPECT_EQ(client.Status(), 0u);
    const std::string log = agent.Log();
    EXPECT_NE(log.find(": blocked not stored (2 lines): " + client.Error()), std::string::npos) << log;
    EXPECT_EQ(log.find(": stored blocked"), std::string::npos) << log;
}

// What a run left at its output file's name; the agent writes the output
// file after the run.
struct OutputFileCase {
    const char* name;
    std::string left; // shell commands run in the run's folder; $OUT: the output file, $OUTSIDE: a file elsewhere
};

class OutputFileTest : public UnixAgentTest, public ::testing::WithParamInterface<OutputFileCase> { };

TEST_P(OutputFileTest, TheOutputFileHoldsTheOutputAndNothingElseIsWrittenThrough)
{
    const std::string outside = agent.Folder().file("outside.txt");
    agent.Folder().write("outside.txt", "a file the agent must leave alone\n");
    AgentTestClient& client = *connection;
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names,
        { "OUT=" + names.scriptOutput + " OUTSIDE='" + outside + "'", "printf 'a longer earlier output\\n' > $OUT",
            GetParam().left, "echo \"$PWD\"" },
        {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);
    const Lines output = client.Message().Get(kScriptOutput);
    ASSERT_EQ(output.size(), 1u) << Joined(client.Message().Get(kScriptErrors));

    const std::string file = output[0] + "/" + names.scriptOutput;
    struct stat facts { };
    ASSERT_EQ(::lstat(file.c_str(), &facts), 0);
    EXPECT_TRUE(S_ISREG(facts.st_mode));
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
    EXPECT_EQ(facts.st_nlink, 1u);
    std::ifstream written(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), output[0] + "\n");
    EXPECT_EQ(agent.Folder().read("outside.txt"), "a file the agent must leave alone\n");
}

INSTANTIATE_TEST_SUITE_P(Left, OutputFileTest,
    ::testing::Values(OutputFileCase { "TheLastOutput", "" }, OutputFileCase { "AnotherMode", "chmod 0644 $OUT" },
        OutputFileCase { "NoFile", "rm $OUT" }, OutputFileCase { "SymbolicLink", "ln -sf \"$OUTSIDE\" $OUT" },
        OutputFileCase { "HardLink", "ln -f \"$OUTSIDE\" $OUT" },
        OutputFileCase { "NamedPipe", "rm $OUT; mkfifo $OUT" }),
    [](const ::testing::TestParamInfo<OutputFileCase>& info) { return info.param.name; });

struct LeftBehindCase {
    const char* name;
    Lines script; // each background process prints its pid with `started`
    std::vector<const char*> forms; // one per pid printed
    bool needsGroup; // only a control group ends them all
    Lines configLines; // the agent's
};

// Runs the case's script and checks that every process it printed has ended.
void ExpectNothingLeftBehind(AgentTestClient& client, const LeftBehindCase& c)
{
    const ScriptFileNames names = ScriptFileNames::Unix();
    // The pid is printed once the background process is sleep itself (after
    // setsid, where it moved to a session of its own).
    Lines script
        = { "started() { while [ \"$(cat /proc/$1/comm 2>/dev/null)\" != sleep ]; do sleep 0.05; done; echo $1; }" };
    script.insert(script.end(), c.script.begin(), c.script.end());
    PutScript(client, names, script, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);
    const Lines pids = client.Message().Get(kScriptOutput);
    ASSERT_EQ(pids.size(), c.forms.size()) << Joined(client.Message().Get(kScriptErrors));

    for (std::size_t i = 0; i < pids.size(); ++i) {
        const pid_t pid = std::stoi(pids[i]);
        const bool ended = testsupport::waitForEnd(pid, std::chrono::seconds(20));
        EXPECT_TRUE(ended) << c.forms[i] << " still runs";
        if (!ended)
            ::kill(pid, SIGKILL);
    }
}

class LeftBehindTest : public UnixAgentTest, public ::testing::WithParamInterface<LeftBehindCase> {
protected:
    LeftBehindTest()
        : UnixAgentTest(GetParam().configLines)
    {
    }
};

TEST_P(LeftBehindTest, NoProcessOfARunOutlivesItsReply)
{
    const LeftBehindCase& c = GetParam();
    if (c.needsGroup && !RunCgroup::Create())
        GTEST_SKIP() << "the agent cannot make a control group here";
    ExpectNothingLeftBehind(*connection, c);
}

INSTANTIATE_TEST_SUITE_P(Runs, LeftBehindTest,
    ::testing::Values(LeftBehindCase { "InTheBackground",
                          { "sleep 60 & started $!", "(sleep 60 & started $!)", "setsid sleep 60 & started $!" },
                          { "sleep 60 &", "(sleep 60 &)", "setsid sleep 60 &" }, false, {} },
        // An agent that could start its runs straight into their groups
        // does not: the run's parent is its keeper.
        LeftBehindCase { "AfterKillingTheRunsKeeper",
            { "setsid sleep 60 & started $!", "sleep 60 & started $!", "kill -9 $PPID", "sleep 60" },
            { "setsid sleep 60 &", "sleep 60 &" }, true, { "run_keepers 1" } }),
    [](const ::testing::TestParamInfo<LeftBehindCase>& info) { return info.param.name; });

// The pids a run's script writes into the agent's file "pids", once there
// are `count` of them (or 20 s have passed).
std::vector<pid_t> PidsWritten(const AgentProcess& agent, std::size_t count)
{
    std::vector<pid_t> pids;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pids.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::istringstream lines(agent.Folder().read("pids"));
        pids.clear();
        for (pid_t pid; lines >> pid;)
            pids.push_back(pid);
    }
    return pids;
}

// A console that closes its connection while its script runs (a display
// closed meanwhile) ends the run: nothing of it goes on until the run-time
// limit for a reply no one reads, and the agent logs why it ended.
TEST_F(UnixAgentTest, AConsoleThatClosesItsConnectionEndsItsRunningScript)
{
    const std::string pids = agent.Folder().file("pids");
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(*connection, names,
        { "sleep 60 & echo $! >>" + pids, "echo $$ >>" + pids, "wait", "echo finished >" + pids + ".done" }, {}, false);
    ASSERT_TRUE(connection->SendOnly());
    PutResultsRequest(*connection, names);
    ASSERT_TRUE(connection->SendOnly());
    const std::vector<pid_t> running = PidsWritten(agent, 2);
    ASSERT_EQ(running.size(), 2u) << agent.Log();
    connection.reset();

    for (const pid_t pid : running) {
        const bool ended = testsupport::waitForEnd(pid, std::chrono::seconds(20));
        EXPECT_TRUE(ended) << pid << " still runs";
        if (!ended)
            ::kill(pid, SIGKILL);
    }
    EXPECT_FALSE(std::filesystem::exists(pids + ".done"));
    const auto logged = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (agent.Log().find("the console closed the connection") == std::string::npos
        && std::chrono::steady_clock::now() < logged)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(agent.Log().find("the console closed the connection"), std::string::npos) << agent.Log();
}

// Starts the agent with key 0 "alpha" and links a client to it, secured,
// with Unicode texts; null when the agent did not start or the link failed.
std::unique_ptr<AgentTestClient> StartSecured(AgentProcess& agent)
{
    if (!agent.SetKey(0, "alpha") || !agent.Start())
        return nullptr;
    auto client = std::make_unique<AgentTestClient>(agent.Port());
    if (!client->SecureLink({ "alpha" }).secured)
        return nullptr;
    client->SetUnicode(true);
    return client;
}

// An agent killed during a run: nothing of the run outlives it. A run
// started straight into its group is ended by the agent's guard at once; a
// keeper carries on and, once its program has exited, ends what it left.
class KilledAgentTest : public ::testing::TestWithParam<RunStart> { };

TEST_P(KilledAgentTest, NoProcessOfARunOutlivesItsAgent)
{
    const bool direct = GetParam() == RunStart::DirectWherePossible;
    if (direct && !RunKeepers().StartsDirectly())
        GTEST_SKIP() << "the agent starts its runs through keepers here";
    AgentProcess agent(direct ? Lines {} : Lines { "run_keepers 1" });
    const std::unique_ptr<AgentTestClient> secured = StartSecured(agent);
    ASSERT_TRUE(secured) << agent.Output();
    AgentTestClient& client = *secured;

    // The pids go to a file, as no reply comes; the program's own last.
    const std::string pids = agent.Folder().file("pids");
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names,
        { "started() { while [ \"$(cat /proc/$1/comm 2>/dev/null)\" != sleep ]; do sleep 0.05; done; echo $1 >>" + pids
                + "; }",
            "sleep 60 & started $!", "setsid sleep 60 & started $!", "(sleep 60 & started $!)", "echo $$ >>" + pids,
            "sleep 3" },
        {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.SendOnly());
    const std::vector<pid_t> left = PidsWritten(agent, 4);
    ASSERT_EQ(left.size(), 4u) << agent.Log();
    // The agent's folder of run groups, from the program's group.
    std::ifstream groupOf("/proc/" + std::to_string(left.back()) + "/cgroup");
    std::string group;
    std::getline(groupOf, group);
    const std::size_t name = group.find("/tarnwell-agent-");
    agent.Stop(SIGKILL);

    for (const pid_t pid : left) {
        const bool ended = testsupport::waitForEnd(pid, std::chrono::seconds(20));
        EXPECT_TRUE(ended) << pid << " still runs";
        if (!ended)
            ::kill(pid, SIGKILL);
    }
    // The guard removes it once its runs have ended.
    if (name != std::string::npos) {
        const std::string folder = RunCgroup::ParentFolder() + group.substr(name, group.find('/', name + 1) - name);
        const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::filesystem::exists(folder) && std::chrono::steady_clock::now() < gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, KilledAgentTest,
    ::testing::Values(RunStart::DirectWherePossible, RunStart::ThroughKeeper),
    [](const ::testing::TestParamInfo<RunStart>& info) {
        return info.param == RunStart::DirectWherePossible ? "DirectWherePossible" : "ThroughKeeper";
    });

// The connection folders in the agent's work folder.
std::vector<std::string> ConnectionFolders(const AgentProcess& agent)
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(agent.Folder().file("work"), error))
        if (entry.path().filename().string().starts_with("connection-"))
            folders.push_back(entry.path().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// An agent stopped by its service manager during a run: the run is ended,
// nothing of it outlives the agent, its folder goes, the agent ends with
// status 0 and says it stopped, the console waiting for the run's results
// gets them, with the reason, before the connection closes, and the log does
// not blame the console for the end of the run.
class StoppedAgentTest : public ::testing::TestWithParam<RunStart> { };

TEST_P(StoppedAgentTest, TheRunEndsWithTheAgentAndIsNotBlamedOnTheConsole)
{
    AgentProcess agent(GetParam() == RunStart::ThroughKeeper ? Lines { "run_keepers 1" } : Lines {});
    const std::unique_ptr<AgentTestClient> secured = StartSecured(agent);
    ASSERT_TRUE(secured) << agent.Output();
    AgentTestClient& client = *secured;
    const std::string pids = agent.Folder().file("pids");
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, { "sleep 60 & echo $! >>" + pids, "echo $$ >>" + pids, "wait" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.SendOnly());
    const std::vector<pid_t> running = PidsWritten(agent, 2);
    ASSERT_EQ(running.size(), 2u) << agent.Log();

    EXPECT_EQ(agent.Stop(SIGTERM), 0) << agent.Output();
    for (const pid_t pid : running) {
        const bool ended = testsupport::waitForEnd(pid, std::chrono::seconds(20));
        EXPECT_TRUE(ended) << pid << " still runs";
        if (!ended)
            ::kill(pid, SIGKILL);
    }
    EXPECT_TRUE(ConnectionFolders(agent).empty());
    ASSERT_TRUE(client.Receive()) << agent.Log();
    ASSERT_EQ(client.Message().GetOpcode(), opcode::kResults);
    const std::string errors = Joined(client.Message().Get(kScriptErrors));
    EXPECT_NE(errors.find("The script was stopped: the agent is stopping."), std::string::npos) << errors;
    EXPECT_TRUE(client.PeerClosed());
    const std::string log = agent.Log();
    EXPECT_TRUE(log.ends_with(" Stopped\n")) << log;
    EXPECT_EQ(log.find("the console closed the connection"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Starts, StoppedAgentTest,
    ::testing::Values(RunStart::DirectWherePossible, RunStart::ThroughKeeper),
    [](const ::testing::TestParamInfo<RunStart>& info) {
        return info.param == RunStart::DirectWherePossible ? "DirectWherePossible" : "ThroughKeeper";
    });

// An agent killed while a connection's script runs leaves that connection's
// folder, stored script and output files with it; the next start on the same
// work folder removes it, and the new connection's folder is its own. The
// script waits for the test to let it end: a run through a keeper carries on
// after its agent until its program exits.
TEST(KilledAgentRestartTest, TheNextStartRemovesTheKilledAgentsConnectionFolders)
{
    AgentProcess agent;
    ASSERT_TRUE(agent.SetKey(0, "alpha")) << agent.Output();
    ASSERT_TRUE(agent.Start()) << agent.Output();
    const ScriptFileNames names = ScriptFileNames::Unix();
    const std::string started = agent.Folder().file("started");
    const std::string release = agent.Folder().file("release");
    // Lets the killed agent's run end with the test, however the test ends.
    struct ReleasedRun {
        const testsupport::TempFolder& folder;
        pid_t pid = 0;
        ~ReleasedRun()
        {
            if (pid <= 0)
                return;
            folder.write("release", "");
            const bool ended = testsupport::waitForEnd(pid, std::chrono::seconds(20));
            EXPECT_TRUE(ended) << "the killed agent's run still runs";
            if (!ended)
                ::kill(pid, SIGKILL);
        }
    } run { agent.Folder() };
    {
        AgentTestClient client(agent.Port());
        ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
        client.SetUnicode(true);
        PutScript(client, names,
            { "echo $$ >" + started + ".new", "mv " + started + ".new " + started,
                "while [ ! -e " + release + " ]; do sleep 0.05; done" },
            {}, false);
        ASSERT_TRUE(client.SendOnly());
        PutResultsRequest(client, names);
        ASSERT_TRUE(client.SendOnly());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(std::filesystem::exists(started)) << agent.Log();
        run.pid = std::stoi(agent.Folder().read("started"));
        agent.Stop(SIGKILL);
    }
    const std::vector<std::string> left = ConnectionFolders(agent);
    ASSERT_EQ(left.size(), 1u) << "the killed agent's connection folder";

    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);
    PutScript(client, names, { "echo again" }, {}, true);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Status(), 1u) << client.Error();
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().Get(kScriptOutput), Lines { "again" });
    const std::vector<std::string> now = ConnectionFolders(agent);
    EXPECT_EQ(now.size(), 1u) << "only the new connection's folder";
    EXPECT_FALSE(std::filesystem::exists(left.front())) << left.front();
}

// An agent that may not make control groups (uid 65534) is the subreaper of
// its runs: what a run leaves after killing its keeper, also a process in a
// session of its own, ends with the run.
TEST(UnprivilegedAgentTest, NoProcessOutlivesAKeeperTheRunKilled)
{
    constexpr uid_t kNobody = 65534;
    AgentProcess agent;
    if (!agent.RunAs(kNobody, kNobody))
        GTEST_SKIP() << "the test cannot run the agent as uid 65534: it needs root and /usr/bin/setpriv";
    ASSERT_TRUE(agent.SetKey(0, "alpha")) << agent.Output();
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);

    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, { "id -u" }, {}, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    ASSERT_EQ(client.Message().Get(kScriptOutput), Lines { "65534" }) << "the runs are not uid 65534's";

    ExpectNothingLeftBehind(client,
        LeftBehindCase { "AfterKillingTheRunsKeeper",
            { "setsid sleep 60 & started $!", "sleep 60 & started $!", "kill -9 $PPID", "sleep 60" },
            { "setsid sleep 60 &", "sleep 60 &" }, false, {} });
}

// Processes of the host that have nothing to do with the agent: children of
// the test waiting in pause(), all in one process group of their own, killed
// and reaped with the object (and with the test program's thread, should it
// die first).
class HostProcesses {
public:
    explicit HostProcesses(int count)
    {
        for (int index = 0; index < count; ++index) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                ::setpgid(0, m_group);
                for (;;)
                    ::pause();
            }
            if (child < 0)
                break;
            if (m_group == 0)
                m_group = child;
            // Also here, so that the group is set before the test goes on.
            ::setpgid(child, m_group);
            m_pids.push_back(child);
        }
    }
    HostProcesses(const HostProcesses&) = delete;
    HostProcesses& operator=(const HostProcesses&) = delete;
    ~HostProcesses()
    {
        if (m_group > 0)
            ::kill(-m_group, SIGKILL);
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
        }
    }

    std::size_t Started() const { return m_pids.size(); }
    // How many of them have ended.
    std::size_t Ended() const
    {
        std::size_t ended = 0;
        for (const pid_t pid : m_pids) {
            if (::waitpid(pid, nullptr, WNOHANG) != 0)
                ++ended;
        }
        return ended;
    }

private:
    pid_t m_group = 0;
    std::vector<pid_t> m_pids;
};

// A run beside 2,000 processes of the host still ends its own processes,
// also those in sessions of their own, and leaves the others alone: with the
// run's control group (an agent run by root) and without one (uid 65534).
class CrowdedHostTest : public ::testing::TestWithParam<bool> { };

TEST_P(CrowdedHostTest, ARunEndsItsOwnProcessesAndNoneOfTheHosts)
{
    constexpr uid_t kNobody = 65534;
    constexpr int kHostProcesses = 2000;
    AgentProcess agent;
    if (GetParam() && !agent.RunAs(kNobody, kNobody))
        GTEST_SKIP() << "the test cannot run the agent as uid 65534: it needs root and /usr/bin/setpriv";
    ASSERT_TRUE(agent.SetKey(0, "alpha")) << agent.Output();
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);

    const HostProcesses host(kHostProcesses);
    ASSERT_EQ(host.Started(), static_cast<std::size_t>(kHostProcesses));
    ExpectNothingLeftBehind(client,
        LeftBehindCase { "InTheBackground",
            { "sleep 60 & started $!", "(sleep 60 & started $!)", "setsid sleep 60 & started $!",
                "(setsid sleep 60 & started $!)" },
            { "sleep 60 &", "(sleep 60 &)", "setsid sleep 60 &", "(setsid sleep 60 &)" }, false, {} });
    EXPECT_EQ(host.Ended(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Agents, CrowdedHostTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unprivileged" : "Root"; });

TEST(WindowsAgentTest, OnlyTheQuenraPerlLineOfTheCommandFileCounts)
{
    AgentProcess agent({ "mode windows" });
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);

    const ScriptFileNames names = ScriptFileNames::Windows();
    Lines commands = CommandFileLines(names);
    commands.insert(commands.begin(), "touch ran-a-command-line");
    PutScript(client, names, { "print -e 'ran-a-command-line' ? 'yes' : 'no'" }, commands, false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().Get(kScriptOutput), Lines { "no" });
    EXPECT_NE(agent.Log().find("command file lines not run"), std::string::npos);

    ScriptFileNames other = names;
    other.scriptInput = "another_script_0.pl";
    PutScript(client, other, { "print 1" }, CommandFileLines(names), false);
    ASSERT_TRUE(client.SendOnly());
    PutResultsRequest(client, other);
    ASSERT_TRUE(client.Transact());
    const Lines dosErrors = client.Message().GetDosErrors();
    ASSERT_EQ(dosErrors.size(), 1u);
    EXPECT_EQ(dosErrors[0],
        "The QuenraPerl line names " + names.scriptInput + " where the request names another_script_0.pl");
    EXPECT_TRUE(client.Message().Get(kScriptOutput).empty());
}

} // namespace agent_script_run_test
} // namespace tw::agent::testing
