/*
 * Checks how the list of remote desktops keeps its entries and turns them into numbered text lines
 * and back. The first fixture works in memory with fixed services: tests add entries, serialize
 * them and parse the lines again. The second goes through Save and Load and looks at the stored
 * bytes, mainly to see how passwords are written. An entry's lines end at "@C@", and titles are
 * compared with regard to case throughout.
 */
#include "console/tools/RemoteDesktopList.h"

#include "console/definitions/tests/RecordingEditor.h"
#include "console/tools/tests/SavedListServerFixture.h"

#include <gtest/gtest.h>

namespace tw::tools {
namespace remote_desktop_list_test {

using definitions::kUserArea;
using definitions::test::FixedServices;
using definitions::test::RecordingEditor;

// Must be the name that the list itself saves under, because the server tests read and write this
// file directly.
const QString kFile = QStringLiteral("Remote Desktops.txt");

// Fills in many fields so that one lost on the way shows up in a comparison. The blanks in the
// password are deliberate test data, and the save test searches the file for this exact text.
CRemoteDesktopDef sample(const QString& title, const QString& folder)
{
    CRemoteDesktopDef d;
    d.SetTitle(title);
    d.SetFolder(folder);
    d.SetAddress(QStringLiteral("vnc.example"));
    d.SetPassword(QStringLiteral("pa ss wd"));
    d.AddAccessEntry(QStringLiteral("+U ann"));
    d.AddDescriptionLine(QStringLiteral("a desktop"));
    d.SetConnectMode(1);
    d.SetPreferredEncoding(2);
    d.SetScale(true);
    d.SetScaleNumerator(3);
    d.SetScaleDenominator(4);
    d.SetSpareFlag(true);
    d.SetSpareNumber(77);
    d.SetViewOnly(true);
    d.SetAllowCopyRect(false);
    return d;
}

// Returns the first entry's lines, without the header that ends in "#" and without the line just
// before "@C@". For "#", a, b, x, "@C@" the end is 4, start walks back from 3 to 1, and mid(1, 2)
// gives a and b.
QStringList entryLines(const QStringList& file)
{
    const qsizetype end = file.indexOf(QStringLiteral("@C@"));
    qsizetype start = end - 1;
    while (start > 0 && file[start - 1] != QLatin1StringView("#"))
        --start;
    return file.mid(start, end - 1 - start);
}

class RemoteDesktopListTest : public ::testing::Test {
protected:
    FixedServices m_fixed;
    CRemoteDesktopList m_list { m_fixed.Services() };
};

TEST_F(RemoteDesktopListTest, DefaultsWriteTheListedLinesAndReadBackEqual)
{
    CRemoteDesktopDef d;
    d.SetTitle(QStringLiteral("Plain"));
    m_list.Add(d);
    QStringList lines;
    m_list.SerializeAll(lines);
    // The order is part of the format and does not follow the numbers: 119 comes first, 121 stands
    // after 111 and 120 after 112. An empty text is still written, as its number and one blank.
    const QStringList expected
        = { QStringLiteral("119 0"), QStringLiteral("101 1"), QStringLiteral("103 0"), QStringLiteral("104 0"),
              QStringLiteral("105 0"), QStringLiteral("106 5"), QStringLiteral("107 "), QStringLiteral("108 0"),
              QStringLiteral("109 "), QStringLiteral("110 1"), QStringLiteral("111 0"), QStringLiteral("121 "),
              QStringLiteral("112 0"), QStringLiteral("120 0"), QStringLiteral("113 1"), QStringLiteral("114 1"),
              QStringLiteral("115 0"), QStringLiteral("116 Plain"), QStringLiteral("117 0"), QStringLiteral("118 0") };
    EXPECT_EQ(entryLines(lines), expected);

    // A second, empty list reads the output, so the equality below cannot come from entries that
    // were already there.
    CRemoteDesktopList read(m_fixed.Services());
    read.ParseLines(nullptr, lines);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0), d);
}

// Only the first blank after the number is a separator, so "121  two  blanks " yields a password
// that begins and ends with a blank. A bare "109" leaves the earlier address alone, while "109 "
// with its blank empties it. An encoding of 7 is kept as read.
TEST_F(RemoteDesktopListTest, EdgeLinesReadAsListed)
{
    struct Row {
        QStringList lines;
        CRemoteDesktopDef expected;
    };
    CRemoteDesktopDef noEmulate;
    noEmulate.SetTitle(QStringLiteral("T"));
    CRemoteDesktopDef spaced = noEmulate;
    spaced.SetPassword(QStringLiteral(" two  blanks "));
    CRemoteDesktopDef addressed = noEmulate;
    addressed.SetAddress(QStringLiteral("kept"));
    CRemoteDesktopDef emptied = noEmulate;
    CRemoteDesktopDef oddEncoding = noEmulate;
    oddEncoding.SetPreferredEncoding(7);
    const Row rows[] = {
        { { QStringLiteral("116 T"), QStringLiteral("@C@") }, noEmulate },
        { { QStringLiteral("121  two  blanks "), QStringLiteral("116 T"), QStringLiteral("@C@") }, spaced },
        { { QStringLiteral("109 kept"), QStringLiteral("109"), QStringLiteral("116 T"), QStringLiteral("@C@") },
            addressed },
        { { QStringLiteral("109 kept"), QStringLiteral("109 "), QStringLiteral("116 T"), QStringLiteral("@C@") },
            emptied },
        { { QStringLiteral("106 7"), QStringLiteral("116 T"), QStringLiteral("@C@") }, oddEncoding },
    };
    for (const Row& row : rows) {
        // Parsing replaces what the list held; if it appended, the count would pass 1 from the
        // second row on.
        m_list.ParseLines(nullptr, row.lines);
        ASSERT_EQ(m_list.GetCount(), 1) << row.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_list.GetAt(0), row.expected) << row.lines.join(QLatin1Char('|')).toStdString();
    }
}

// Update and Remove must hit just the entry with the exact title: after the update "desk" keeps
// mode 1 while "DESK" has 0, and "Desk" matches neither.
TEST_F(RemoteDesktopListTest, TitlesDifferingInCaseAreDifferentEntries)
{
    m_list.Add(sample(QStringLiteral("desk"), QString()));
    m_list.Add(sample(QStringLiteral("DESK"), QString()));
    CRemoteDesktopDef changed = sample(QStringLiteral("DESK"), QString());
    changed.SetConnectMode(0);
    m_list.Update(QStringLiteral("DESK"), changed);
    EXPECT_EQ(m_list.GetAt(0).GetConnectMode(), 1u);
    EXPECT_EQ(m_list.GetAt(1).GetConnectMode(), 0u);
    EXPECT_FALSE(m_list.Exists(QStringLiteral("Desk")));
    m_list.Remove(QStringLiteral("desk"));
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("DESK"));
}

TEST_F(RemoteDesktopListTest, SerializeOfNoNamedEntryWritesHeaderAndTrailerOnly)
{
    m_list.Add(sample(QStringLiteral("One"), QString()));
    QStringList some;
    // "one" does not match the entry "One", so nothing is selected. An unknown title is passed
    // over without a trace in the output, which equals that of an empty list.
    m_list.Serialize({ QStringLiteral("one") }, some, QLatin1StringView(CRemoteDesktopList::kContents));
    QStringList none;
    CRemoteDesktopList(m_fixed.Services()).SerializeAll(none);
    EXPECT_EQ(some, none);
}

// The folder list given to the editor starts with the empty folder and names each folder once: "b"
// is used by two entries but appears once. "B" and "b" stay separate, capital first.
TEST_F(RemoteDesktopListTest, NewStartsFromInitNewWithSortedFolders)
{
    RecordingEditor<CRemoteDesktopDef> editor(true);
    m_fixed.Editors().add(definitions::kRemoteDesktops, editor);
    m_list.Add(sample(QStringLiteral("A"), QStringLiteral("b")));
    m_list.Add(sample(QStringLiteral("B"), QStringLiteral("B")));
    m_list.Add(sample(QStringLiteral("C"), QStringLiteral("b")));
    m_list.Add(sample(QStringLiteral("D"), QString()));

    EXPECT_TRUE(m_list.New());
    EXPECT_EQ(editor.m_seen.GetTitle(), QStringLiteral("<New Remote Desktop>"));
    // The time and user come from the fixed services, which is what makes an exact comparison
    // possible.
    EXPECT_EQ(editor.m_seen.GetDescription(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
    EXPECT_EQ(editor.m_folders, QStringList({ QString(), QStringLiteral("B"), QStringLiteral("b") }));
    EXPECT_EQ(m_list.GetCount(), 5);
    // The editor is a local object while m_fixed outlives this function, so it must be taken out
    // of the registry here. The checks above are EXPECT and not ASSERT, so this line is reached
    // even when one of them fails.
    m_fixed.Editors().remove(definitions::kRemoteDesktops);
}

class RemoteDesktopListServerTest : public test::SavedListServerFixture<CRemoteDesktopList> { };

TEST_F(RemoteDesktopListServerTest, SavedFileLoadsBackAndSavesByteExact)
{
    CRemoteDesktopList list(m_services);
    list.Add(sample(QStringLiteral("One"), QStringLiteral("Lab")));
    list.Add(sample(QStringLiteral("Two"), QString()));
    QString error;
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray saved = ReadAreaFile(kUserArea, kFile);
    EXPECT_FALSE(saved.contains("pa ss wd"));
    EXPECT_TRUE(saved.contains("121 {TW-SEALED-1}"));
    // The bytes just saved serve as the reference for the load and the second save.
    ExpectLoadsBackAndSavesAlike(list, kFile, saved);
}

// A file with a plain password must still load, and the next save replaces the clear text. No step
// beyond Load and Save is needed for the change.
TEST_F(RemoteDesktopListServerTest, PlainPasswordReadsAndSavesEncryptedAndMaskEmptiesIt)
{
    WriteAreaFile(
        kUserArea, kFile, { QStringLiteral("121 plainpw"), QStringLiteral("116 Old"), QStringLiteral("@C@") });
    CRemoteDesktopList list(m_services);
    QString error;
    ASSERT_TRUE(list.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0).GetPassword(), QStringLiteral("plainpw"));
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    EXPECT_FALSE(ReadAreaFile(kUserArea, kFile).contains("plainpw"));

    // Masking works on the entries in memory. QStringList::contains compares whole lines, so "121
    // " is found only if nothing follows the blank.
    list.MaskPasswords();
    QStringList lines;
    list.SerializeAll(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("121 ")));
}

} // namespace remote_desktop_list_test
} // namespace tw::tools
