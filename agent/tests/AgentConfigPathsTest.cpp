// Relative paths of the configuration file and of the TARNWELL_* settings on
// the real agent program: each case starts the agent in its test folder with
// one path given relative to it, and runs a script, which runs in a
// connection folder of its own.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/ScriptRequestsClient.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tw::agent::testing {
namespace agent_config_paths_test {

using Lines = std::vector<std::string>;

struct PathCase {
    const char* name;
    bool windows;
    Lines configLines; // after the agent's own; a later line overrides
    std::vector<std::pair<std::string, std::string>> links; // name in the test folder, target
    Lines script;
    Lines output; // "Script output", exactly
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

// Starts the agent in its test folder and runs the script there; a failure
// on the way is a test failure.
ScriptRun RunInTestFolder(AgentProcess& agent, bool windows, const Lines& script)
{
    agent.StartIn(agent.Folder().path().string());
    EXPECT_TRUE(agent.SetKey(0, "alpha"));
    if (!agent.Start()) {
        ADD_FAILURE() << agent.Output();
        return {};
    }
    ScriptRun run = RunScript(agent.Port(), windows, script);
    EXPECT_EQ(run.failure, "");
    return run;
}

// The run's error lines, to show with a failure.
std::string ErrorText(const ScriptRun& run)
{
    std::string text;
    for (const Lines& lines : { run.errors, run.dosErrors })
        for (const std::string& line : lines)
            text += line + "\n";
    return text;
}

class AgentConfigPathsTest : public ::testing::TestWithParam<PathCase> { };

TEST_P(AgentConfigPathsTest, ARelativePathMeansTheFileBesideTheFolderTheAgentStartedIn)
{
    const PathCase& c = GetParam();
    Lines lines { c.windows ? "mode windows" : "mode unix" };
    lines.insert(lines.end(), c.configLines.begin(), c.configLines.end());
    AgentProcess agent(lines);
    for (const auto& [name, target] : c.links)
        std::filesystem::create_directory_symlink(target, agent.Folder().path() / name);
    const ScriptRun run = RunInTestFolder(agent, c.windows, c.script);
    EXPECT_EQ(run.output, c.output) << ErrorText(run);
}

INSTANTIATE_TEST_SUITE_P(Paths, AgentConfigPathsTest,
    ::testing::Values(
        PathCase { "UnixWorkFolder", false, { "work_folder relative-work" }, {}, { "echo ran" }, { "ran" } },
        PathCase { "PerlWorkFolder", true,
            { "work_folder relative-work", "module_folder " + AgentProcess::ModuleFolder() }, {},
            { "print \"ran\\n\";" }, { "ran" } },
        PathCase { "PerlModuleFolder", true, { "module_folder modules" },
            { { "modules", AgentProcess::ModuleFolder() } }, { "use Quenra;", "Quenra::Hello();" },
            { "Hello, world!" } },
        PathCase { "PerlProgram", true,
            { "perl perl-folder/" + std::filesystem::path(AgentProcess::TestPerl()).filename().string() },
            { { "perl-folder", std::filesystem::path(AgentProcess::TestPerl()).parent_path().string() } },
            { "print \"ran\\n\";" }, { "ran" } }),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Without work_folder the agent works below TMPDIR; a relative TMPDIR is
// taken from the folder the agent started in, as the paths of its file are.
TEST(AgentDefaultWorkFolderTest, ARelativeTmpdirIsTakenFromTheFolderTheAgentStartedIn)
{
    AgentProcess agent({ "mode unix" }, { "TMPDIR=relative-tmp" });
    agent.LeaveOutWorkFolder();
    agent.Folder().makeFolder("relative-tmp");
    const ScriptRun run = RunInTestFolder(agent, false, { "echo ran" });
    EXPECT_EQ(run.output, Lines { "ran" }) << ErrorText(run);
    EXPECT_TRUE(std::filesystem::is_directory(
        agent.Folder().path() / "relative-tmp" / ("tarnwell-agent-" + std::to_string(::getuid()))));
}

// The platform layers' TARNWELL_* settings reach a script as the agent takes
// them: one that names a file or folder relative to the folder the agent
// started in names the same place from the script's connection folder.
TEST(AgentScriptSettingsTest, ARelativeRegistryFolderIsTheAgentsOwnInTheScript)
{
    AgentProcess agent(
        { "mode windows", "module_folder " + AgentProcess::ModuleFolder() }, { "TARNWELL_REGISTRY_MACHINE=machine" });
    const ScriptRun run = RunInTestFolder(agent, true,
        { "use Quenra;", "my $e; Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', '', 'Tarnwell', $e);",
            "Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', 'Tarnwell', 'Run', 'REG_DWORD', '7', $e);",
            "print \"set\\n\";" });
    EXPECT_EQ(run.output, Lines { "set" }) << ErrorText(run);
    const registry::Registry machine(agent.Folder().path() / "machine");
    const Result<std::uint32_t> value = machine.getDword("Tarnwell", "Run");
    ASSERT_TRUE(value) << value.status().message();
    EXPECT_EQ(*value, 7u);
}

struct SettingCase {
    const char* name;
    std::string variable;
    std::string value; // as the agent is given it
    std::string inTestFolder; // the script's value, with "{}" for the agent's start folder
};

void PrintTo(const SettingCase& c, std::ostream* out)
{
    *out << c.name;
}

class AgentScriptSettingTest : public ::testing::TestWithParam<SettingCase> { };

TEST_P(AgentScriptSettingTest, TheScriptGetsTheSettingAsTheAgentTakesIt)
{
    const SettingCase& c = GetParam();
    AgentProcess agent(
        { "mode windows", "module_folder " + AgentProcess::ModuleFolder() }, { c.variable + "=" + c.value });
    const ScriptRun run = RunInTestFolder(agent, true, { "print \"$ENV{" + c.variable + "}\\n\";" });
    std::string expected = c.inTestFolder;
    if (const std::size_t at = expected.find("{}"); at != std::string::npos)
        expected.replace(at, 2, agent.Folder().path().string());
    EXPECT_EQ(run.output, Lines { expected }) << ErrorText(run);
}

INSTANTIATE_TEST_SUITE_P(Settings, AgentScriptSettingTest,
    ::testing::Values(SettingCase { "RelativeFolder", "TARNWELL_EVENTLOG_FOLDER", "logs/events", "{}/logs/events" },
        SettingCase { "AbsoluteFolder", "TARNWELL_TASKS_ROOT", "/var/tmp/tasks", "/var/tmp/tasks" },
        SettingCase { "RelativeFile", "TARNWELL_SAMBA_CONFIG", "smb.conf", "{}/smb.conf" },
        // A program named without a folder is looked up through PATH.
        SettingCase { "ProgramOnPath", "TARNWELL_SYSTEMCTL", "systemctl", "systemctl" },
        SettingCase { "ProgramInAFolder", "TARNWELL_SYSTEMCTL", "bin/systemctl", "{}/bin/systemctl" },
        SettingCase { "NoPath", "TARNWELL_AUTHSVR_REPLY_LIMIT", "4096", "4096" }),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

} // namespace agent_config_paths_test
} // namespace tw::agent::testing
