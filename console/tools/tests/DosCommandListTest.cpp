/*
 * Checks that DOS command entries survive the way into text lines and back, first in memory with
 * fixed services and then through a file saved by a server fixture. Further tests cover how the
 * wait value is read and what New hands to an editor. The sample entry fills its fields with
 * distinct texts, so a mix-up of two codes shows in the comparison.
 */
#include "console/tools/DosCommandList.h"

#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/definitions/tests/RecordingEditor.h"

#include <gtest/gtest.h>

namespace tw::tools {
namespace dos_command_list_test {

using definitions::kUserArea;
using definitions::test::DefinitionServerFixture;
using definitions::test::FixedServices;
using definitions::test::RecordingEditor;

const QString kFile = QStringLiteral("DOS Commands.txt");

CDosCommandDef sample(const QString& title)
{
    CDosCommandDef d;
    d.SetTitle(title);
    d.SetApplication(QStringLiteral("%SystemRoot%\\system32\\ping.exe"));
    d.SetArguments(QStringLiteral("-n 1 %HOST%"));
    d.SetFolder(QStringLiteral("Network"));
    d.SetStartFolder(QStringLiteral("C:\\Temp"));
    d.SetWait(true);
    d.AddAccessEntry(QStringLiteral("+U ann"));
    d.AddDescriptionLine(QStringLiteral("ping once"));
    return d;
}

class DosCommandListTest : public ::testing::Test {
protected:
    FixedServices m_fixed;
    CDosCommandList m_list { m_fixed.Services() };
};

// The title (105) comes last among the fields, after the start folder (107), so the lines do not
// run in the order of their codes.
TEST_F(DosCommandListTest, EntryWritesTheListedLinesAndReadsBackEqual)
{
    const CDosCommandDef d = sample(QStringLiteral("Ping"));
    m_list.Add(d);
    QStringList lines;
    m_list.SerializeAll(lines);
    const qsizetype first = lines.indexOf(QStringLiteral("100 +U ann"));
    // The first field line must not be at index 0, since the file header comes before it.
    ASSERT_GT(first, 0);
    const QStringList expected = { QStringLiteral("100 +U ann"), QStringLiteral("101 %SystemRoot%\\system32\\ping.exe"),
        QStringLiteral("102 -n 1 %HOST%"), QStringLiteral("103 ping once"), QStringLiteral("104 Network"),
        QStringLiteral("106 1"), QStringLiteral("107 C:\\Temp"), QStringLiteral("105 Ping"), QStringLiteral("#"),
        QStringLiteral("@C@"), QStringLiteral("#") };
    EXPECT_EQ(lines.mid(first, expected.size()), expected);

    CDosCommandList read(m_fixed.Services());
    read.ParseLines(nullptr, lines);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0), d);
}

TEST_F(DosCommandListTest, DefaultsAndWaitValuesReadBack)
{
    struct Row {
        const char* waitLine;
        bool expected;
    };
    // Any number but zero means wait, so 5 reads as true; a text that is no number, or no value at
    // all, reads as false.
    const Row rows[] = { { "106 0", false }, { "106 5", true }, { "106 x", false }, { "106", false } };
    for (const Row& row : rows) {
        // Neither header nor trailer is needed here: ParseLines closes an entry at the end marker.
        // The same list is parsed again for each row and must hold one entry, so earlier content
        // is replaced.
        m_list.ParseLines(
            nullptr, { QString::fromLatin1(row.waitLine), QStringLiteral("105 T"), QStringLiteral("@C@") });
        ASSERT_EQ(m_list.GetCount(), 1);
        EXPECT_EQ(m_list.GetAt(0).GetWait(), row.expected) << row.waitLine;
    }
    // An entry with nothing but a title must read back equal, so empty fields survive as well.
    CDosCommandDef plain;
    plain.SetTitle(QStringLiteral("T"));
    CDosCommandList written(m_fixed.Services());
    written.Add(plain);
    QStringList lines;
    written.SerializeAll(lines);
    m_list.ParseLines(nullptr, lines);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0), plain);
}

TEST_F(DosCommandListTest, NewStartsFromInitNewAndCancelAddsNothing)
{
    // Without a registered editor New has nothing to ask and answers false.
    EXPECT_FALSE(m_list.New());
    // Built with false, the editor refuses the new entry, yet keeps in m_seen the definition it
    // was shown.
    RecordingEditor<CDosCommandDef> editor(false);
    m_fixed.Editors().add(definitions::kDosCommands, editor);
    EXPECT_FALSE(m_list.New());
    EXPECT_EQ(editor.m_seen.GetTitle(), QStringLiteral("<New DOS Command>"));
    EXPECT_EQ(editor.m_seen.GetDescription(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
    EXPECT_FALSE(editor.m_seen.GetWait());
    EXPECT_EQ(m_list.GetCount(), 0);
    // The editor is a local object while the registry belongs to the fixture, so it is taken out
    // before it goes.
    m_fixed.Editors().remove(definitions::kDosCommands);
}

class DosCommandListServerTest : public DefinitionServerFixture { };

TEST_F(DosCommandListServerTest, SavedFileLoadsBackAndSavesByteExact)
{
    CDosCommandList list(m_services);
    list.Add(sample(QStringLiteral("One")));
    // The titles differ only in case, and both entries must be kept.
    list.Add(sample(QStringLiteral("one")));
    QString error;
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray saved = ReadAreaFile(kUserArea, kFile);

    CDosCommandList read(m_services);
    ASSERT_TRUE(read.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(1), list.GetAt(1));
    // Saving what was just read must give the same bytes, so loading neither loses nor reorders
    // anything the file holds.
    ASSERT_TRUE(read.Save(error)) << error.toStdString();
    EXPECT_EQ(ReadAreaFile(kUserArea, kFile), saved);
}

} // namespace dos_command_list_test
} // namespace tw::tools
