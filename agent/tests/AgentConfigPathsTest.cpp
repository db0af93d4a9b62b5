// Relative paths of the configuration file on the real agent program: each
// case starts the agent in its test folder with one path given relative to
// it, and runs a script, which runs in a connection folder of its own.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "agent/tests/ScriptRequestsClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tw::agent::testing {
namespace agent_config_paths_test {

using namespace net::agent;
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

class AgentConfigPathsTest : public ::testing::TestWithParam<PathCase> { };

TEST_P(AgentConfigPathsTest, ARelativePathMeansTheFileBesideTheFolderTheAgentStartedIn)
{
    const PathCase& c = GetParam();
    Lines lines { c.windows ? "mode windows" : "mode unix" };
    lines.insert(lines.end(), c.configLines.begin(), c.configLines.end());
    AgentProcess agent(lines);
    for (const auto& [name, target] : c.links)
        std::filesystem::create_directory_symlink(target, agent.Folder().path() / name);
    agent.StartIn(agent.Folder().path().string());
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);

    const ScriptFileNames names = c.windows ? ScriptFileNames::Windows() : ScriptFileNames::Unix();
    PutScript(client, names, c.script, CommandFileLines(names, ""), true);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Status(), 1u) << client.Error();
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    const net::CAgentMessage& reply = client.Message();
    ASSERT_EQ(reply.GetOpcode(), opcode::kResults);
    std::string errors;
    for (const std::string& line : reply.Get(kScriptErrors))
        errors += line + "\n";
    for (const std::string& line : reply.GetDosErrors())
        errors += line + "\n";
    EXPECT_EQ(reply.Get(kScriptOutput), c.output) << errors;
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
        PathCase { "PerlProgram", true, { "perl perl-folder/perl" },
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
    agent.StartIn(agent.Folder().path().string());
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    client.SetUnicode(true);

    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, { "echo ran" }, CommandFileLines(names, ""), true);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Status(), 1u) << client.Error();
    PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    const net::CAgentMessage& reply = client.Message();
    ASSERT_EQ(reply.GetOpcode(), opcode::kResults);
    EXPECT_EQ(reply.Get(kScriptOutput), Lines { "ran" })
        << (reply.Get(kScriptErrors).empty() ? "" : reply.Get(kScriptErrors)[0]);
    EXPECT_TRUE(std::filesystem::is_directory(
        agent.Folder().path() / "relative-tmp" / ("tarnwell-agent-" + std::to_string(::getuid()))));
}

} // namespace agent_config_paths_test
} // namespace tw::agent::testing
