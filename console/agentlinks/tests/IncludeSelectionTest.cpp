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

// What the program prints when it runs the script from a file; its error
// output must stay empty.
QString RunScript(const QString& program, const QStringList& script)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("script")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, { file.fileName() });
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
    return QString::fromUtf8(process.readAllStandardOutput());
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

    EXPECT_EQ(RunScript(QStringLiteral("perl"), script), QStringLiteral("123|@{{INCLUDE_BEGIN web2"));
}

// The same in the UNIX shell script, where a value between double quotes
// keeps its "@" bare: values holding a begin or end marker, with a backslash
// or quote about them, open and close nothing, and sh reads each back whole.
TEST(IncludeSelectionTest, AShellValueHoldingAMarkerOpensNoBlock)
{
    const QStringList values { QStringLiteral("@{{INCLUDE_BEGIN web2"),
        QStringLiteral("x\\@{{INCLUDE_BEGIN web1 \"q\" $HOME"), QStringLiteral("@@{{{{INCLUDE_END @{{"),
        QStringLiteral("@{{NOSUB @{ {{ @\"{{") };
    scripts::test::ScriptTestContext t;
    scripts::CPrepareScriptFiles files(t.context);
    files.Prepare({},
        { QStringLiteral("#!/bin/sh"), QStringLiteral("printf 1"), QStringLiteral("#   @{{INCLUDE_BEGIN web1"),
            QStringLiteral("printf 2"), QStringLiteral("#   @{{INCLUDE_END"), QStringLiteral("printf 3") },
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    files.AddInputFields({ QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("AC"), QStringLiteral("AD") }, {},
        values, scripts::ValueOrigin::AgentReply);
    QStringList script;
    CAgentConnection::ExpandIncludes(QStringLiteral("web1"), files.GetUnixScript(0), script);
    script << QStringLiteral("printf '|%s' \"$INPUT_AA\" \"$INPUT_AB\" \"$INPUT_AC\" \"$INPUT_AD\"");

    EXPECT_EQ(RunScript(QStringLiteral("/bin/sh"), script), QStringLiteral("123|") + values.join(QLatin1Char('|')));
}

} // namespace include_selection_test
} // namespace tw::connections
