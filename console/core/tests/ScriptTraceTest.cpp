/*
 * Checks how script traces are numbered and cut, and where CDiagnosticLog sends them.
 * NumberTraceLines is tried alone on lists made by script(). The log tests use a log of their own
 * with a fixed clock, so that the times and the daily file's name are known, and look for traces
 * in the captured entries and in a file below m_dir.
 */
#include "console/core/ScriptTrace.h"

#include "console/core/DiagnosticLog.h"
#include "console/core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tw {
namespace script_trace_test {

// Counts from 1, so each text names the number its trace line should carry and a shift by one
// shows.
QStringList script(qsizetype count)
{
    QStringList lines;
    for (qsizetype i = 1; i <= count; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

TEST(ScriptTraceTest, NumbersLinesToTheDigitsOfTheirCount)
{
    // The width is the digit count of the total, but at least two: 5 lines give "01", 100 lines
    // give "001".
    EXPECT_EQ(NumberTraceLines(script(5)).first(), QStringLiteral("01: line 1"));
    EXPECT_EQ(NumberTraceLines(script(10)).last(), QStringLiteral("10: line 10"));
    EXPECT_EQ(NumberTraceLines(script(100)).first(), QStringLiteral("001: line 1"));
    EXPECT_TRUE(NumberTraceLines({}).isEmpty());

    // The longest script that is kept whole.
    const QStringList justBelow = NumberTraceLines(script(9999));
    ASSERT_EQ(justBelow.size(), 9999);
    EXPECT_EQ(justBelow.first(), QStringLiteral("0001: line 1"));
    EXPECT_EQ(justBelow.last(), QStringLiteral("9999: line 9999"));
}

TEST(ScriptTraceTest, CutsScriptsOfTenThousandLines)
{
    // Exactly 10000 lines are already cut: 9999 remain and the mark takes the last place, as it
    // does for 12345. The width still follows the full count, hence five digits.
    for (const qsizetype count : { qsizetype(10000), qsizetype(12345) }) {
        const QStringList numbered = NumberTraceLines(script(count));
        ASSERT_EQ(numbered.size(), 10000);
        EXPECT_EQ(numbered.first(), QStringLiteral("00001: line 1"));
        EXPECT_EQ(numbered[9998], QStringLiteral("09999: line 9999"));
        EXPECT_EQ(numbered.last(), QStringLiteral("[...]"));
    }
}

class ScriptTraceLogTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    CDiagnosticLog m_log { [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)); }, QString() };
    // Attached to m_log, so it must be declared after it and is destroyed before it.
    test::LogCapture m_capture { m_log };
};

TEST_F(ScriptTraceLogTest, TracesGoToTheTraceTabByDefault)
{
    m_log.LogScriptSent(QStringLiteral("agent1"), QStringLiteral("Processes"), { QStringLiteral("use strict;") });
    m_log.LogScriptReceived(QStringLiteral("agent1"), QStringLiteral("Processes"), script(3));
    const auto& entries = m_capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetTitle(), QStringLiteral("\"agent1\" - Processes"));
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogTrace);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusScriptSent);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { QStringLiteral("01: use strict;") });
    EXPECT_EQ(entries[1]->GetStatusCode(), kStatusScriptReceived);
    EXPECT_EQ(entries[1]->GetLines().last(), QStringLiteral("03: line 3"));
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(ScriptTraceLogTest, FileTracesAppendBlocksToTheDailyFile)
{
    // Only the third switch is on: sent scripts go to the file, and received ones go nowhere. The
    // doubled slash at the end of the folder must do no harm.
    m_log.SetDiagnosticLogOptions(false, false, true, false, m_dir.path() + QStringLiteral("//"));
    m_log.LogScriptSent(
        QStringLiteral("agent1"), QStringLiteral("Processes"), { QStringLiteral("a"), QStringLiteral("b") });
    m_log.LogScriptSent(QStringLiteral("agent2"), QStringLiteral("Disks"), {});
    m_log.LogScriptReceived(QStringLiteral("agent1"), QStringLiteral("Processes"), { QStringLiteral("reply") });

    // The day is padded with a space to two places, hence the two spaces before 5.
    QFile file(m_dir.filePath(QStringLiteral("Diagnostic Logfile  5-Mar-2024.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each block is appended with a byte order mark of its own, and an empty script leaves just
    // its heading.
    EXPECT_EQ(file.readAll(),
        QByteArray("\xEF\xBB\xBF[14:03:09] (->) \"agent1\" - Processes\r\n\ta\r\n\tb\r\n"
                   "\xEF\xBB\xBF[14:03:09] (->) \"agent2\" - Disks\r\n"));
    EXPECT_TRUE(m_capture.Entries().empty());
}

TEST_F(ScriptTraceLogTest, ReceivedTracesFollowTheirOwnSwitches)
{
    // The first two switches belong to received traces, which here reach both the tab and the
    // file; the sent script reaches neither.
    m_log.SetDiagnosticLogOptions(true, true, false, false, m_dir.path());
    m_log.LogScriptReceived(QStringLiteral("agent1"), QStringLiteral("Services"), { QStringLiteral("reply") });
    m_log.LogScriptSent(QStringLiteral("agent1"), QStringLiteral("Services"), { QStringLiteral("script") });

    QFile file(m_log.GetDiagnosticLogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF[14:03:09] (<-) \"agent1\" - Services\r\n\treply\r\n"));
    ASSERT_EQ(m_capture.Entries().size(), 1u);
    EXPECT_EQ(m_capture.Entries()[0]->GetStatusCode(), kStatusScriptReceived);
}

} // namespace script_trace_test
} // namespace tw
