// The include selection of a script sent to one agent: the blocks that name
// other agents are left out with their markers.

#include "console/agentlinks/AgentConnection.h"

#include <gtest/gtest.h>

namespace tw::connections {
namespace include_selection_test {

struct Case {
    const char* name;
    QStringList in;
    QStringList out;
};

TEST(IncludeSelectionTest, OnlyTheBlocksOfTheAgentItselfAreSent)
{
    const std::vector<Case> cases {
        { "no blocks", { QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("a"), QStringLiteral("b") } },
        { "another agent's block goes with its markers",
            { QStringLiteral("a"), QStringLiteral("# @{{INCLUDE_BEGIN web2"), QStringLiteral("b"),
                QStringLiteral("# @{{INCLUDE_END"), QStringLiteral("c") },
            { QStringLiteral("a"), QStringLiteral("c") } },
        { "the agent's own block stays, names compared without case, markers go",
            { QStringLiteral("# @{{INCLUDE_BEGIN  WEB1  "), QStringLiteral("b"), QStringLiteral("# @{{INCLUDE_END"),
                QStringLiteral("c") },
            { QStringLiteral("b"), QStringLiteral("c") } },
        { "a block never closed swallows the rest",
            { QStringLiteral("a"), QStringLiteral("# @{{INCLUDE_BEGIN web2"), QStringLiteral("b"),
                QStringLiteral("c") },
            { QStringLiteral("a") } },
        { "a marker at the line's first character is text",
            { QStringLiteral("@{{INCLUDE_BEGIN web2"), QStringLiteral("b") },
            { QStringLiteral("@{{INCLUDE_BEGIN web2"), QStringLiteral("b") } },
        { "an end marker at the first character does not close",
            { QStringLiteral("# @{{INCLUDE_BEGIN web2"), QStringLiteral("@{{INCLUDE_END"), QStringLiteral("b") }, {} },
    };
    for (const Case& test : cases) {
        QStringList out { QStringLiteral("left over") };
        CAgentConnection::ExpandIncludes(QStringLiteral("web1"), test.in, out);
        EXPECT_EQ(out, test.out) << test.name;
    }
}

} // namespace include_selection_test
} // namespace tw::connections
