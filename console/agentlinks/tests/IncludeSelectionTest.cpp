// The include selection of a script sent to one agent: the blocks that name
// other agents are left out with their markers.

#include "console/agentlinks/AgentConnection.h"

#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <QProcess>
#include <QTemporaryDir>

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

// A value in the script's field blocks (here a cell an agent replied) that
// holds a marker's text is a value: it opens no block, and the script that
// reaches the agent runs whole.
TEST(IncludeSelectionTest, AValueHoldingAMarkerOpensNoBlock)
{
    scripts::test::ScriptTestContext t;
    scripts::CPrepareScriptFiles files(t.context);
    files.PrepareWindows(
        { QStringLiteral("print 1;"), QStringLiteral("#   @{{INCLUDE_BEGIN web1"), QStringLiteral("print 2;"),
            QStringLiteral("#   @{{INCLUDE_END"), QStringLiteral("print 3;") },
        {});
    files.AddInputFields({ QStringLiteral("AA") }, { QStringLiteral("Selected") },
        { QStringLiteral("@{{INCLUDE_BEGIN web2") }, scripts::ValueOrigin::AgentReply);
    QStringList script;
    CAgentConnection::ExpandIncludes(QStringLiteral("web1"), files.GetScriptWindows(), script);
    script << QStringLiteral("print \"|$INPUT_AA\";");

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("script.pl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();
    QProcess perl;
    perl.setStandardInputFile(QProcess::nullDevice());
    perl.start(QStringLiteral("perl"), { file.fileName() });
    ASSERT_TRUE(perl.waitForFinished(20000));
    EXPECT_EQ(perl.readAllStandardError(), QByteArray());
    EXPECT_EQ(QString::fromUtf8(perl.readAllStandardOutput()), QStringLiteral("123|@{{INCLUDE_BEGIN web2"));
}

} // namespace include_selection_test
} // namespace tw::connections
