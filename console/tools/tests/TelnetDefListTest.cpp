/*
 * Tests the list of telnet client definitions, from lines in memory up to a file on the server.
 * The in-memory tests share a fixture with fresh services and an empty list for each test. Several
 * of them write entries with SerializeAll and give the lines to ParseLines of a second list, so
 * that what the second list holds can only have come through the text. The others pin title
 * lookup, masking and the calls to the editor. The server tests go through Save and Load and look
 * at the bytes in the user area, where neither the password nor the dialogue reply may show.
 */
#include "console/tools/TelnetDefList.h"

#include "console/definitions/tests/RecordingEditor.h"
#include "console/tools/tests/SavedListServerFixture.h"

#include <gtest/gtest.h>

namespace tw::tools {
namespace telnet_def_list_test {

using definitions::kUserArea;
using definitions::test::FixedServices;
using definitions::test::RecordingEditor;

// Must be the name under which the list's own Save stores the user area's file, since the server
// tests read and write that file directly.
const QString kFile = QStringLiteral("Telnet Clients.txt");

// An entry whose values can be told from the defaults: a lost port would read back as 23 instead
// of 2323, lost rows as 24 instead of 50. It is not sensitive, so masking must leave it alone;
// tests that need a sensitive entry switch the flag on themselves.
CTelnetDef fullDefinition(const QString& title)
{
    CTelnetDef d;
    d.SetTitle(title);
    d.SetAddress(QStringLiteral("10.1.2.3"));
    d.SetFolder(QStringLiteral("Unix\\Hosts"));
    d.SetPassword(QStringLiteral("s3cret pass"));
    d.SetAgent(QStringLiteral("Payroll"));
    d.SetUserName(QStringLiteral("root"));
    d.AddAccessControl(QStringLiteral("+U ann"));
    d.AddCommentLine(QStringLiteral("first"));
    d.AddCommentLine(QStringLiteral("second line"));
    d.AddDialogueLine(QStringLiteral("#Prompt         login:"));
    d.AddDialogueLine(QStringLiteral("#Reply          hunter2"));
    d.SetPort(2323);
    d.SetProtocol(1);
    d.SetTerminal(3);
    d.SetAddressMode(2);
    d.SetBackgroundColour(0x00102030);
    d.SetBoldTextColour(0x00405060);
    d.SetTextColour(0x00708090);
    d.SetRows(50);
    d.SetColumns(132);
    d.SetAppearanceFlags(0x3F);
    d.SetBackspaceAsDelete(false);
    d.SetSensitive(false);
    // The font is a copy that has to be set back. Starting from the entry's own font keeps the
    // members not changed here, such as the height of -17, at their defaults.
    LOGFONT font = d.GetFont();
    font.SetFaceName(QStringLiteral("Lucida Console"));
    font.lfItalic = 1;
    d.SetFont(font);
    return d;
}

// The field lines of one entry, between the "#" lines around it.
QStringList entryLines(const QStringList& file, const QString& title)
{
    // Matches a whole line, so "Plain" does not find "118 Plain 2". The title line stands near the
    // end of its entry, hence the walk back to the first field; the title must be in the file.
    const qsizetype titleAt = file.indexOf(QStringLiteral("118 ") + title);
    qsizetype start = titleAt;
    while (start > 0 && file[start - 1] != QLatin1StringView("#"))
        --start;
    const qsizetype end = file.indexOf(QStringLiteral("@C@"), titleAt);
    return file.mid(start, end - 1 - start); // up to the "#" before "@C@"
}

class TelnetDefListTest : public ::testing::Test {
protected:
    // Comes before m_list because members are built in order and the list takes its services from
    // here.
    FixedServices m_fixed;
    CTelnetDefList m_list { m_fixed.Services() };
};

// Pins the number, order and default of each line, because ParseLines and saved files depend on
// them. The font's height is written unsigned: -17 becomes 4294967296 - 17 = 4294967279 and must
// come back as -17. The line "121 Is Encrypted" is written even without a dialogue and is a
// marker, so the dialogue read back is still empty.
TEST_F(TelnetDefListTest, DefaultsWriteTheListedLinesAndReadBackEqual)
{
    CTelnetDef d;
    d.SetTitle(QStringLiteral("Plain"));
    m_list.Add(d);
    QStringList lines;
    m_list.SerializeAll(lines);
    const QStringList expected = {
        QStringLiteral("101 "),
        QStringLiteral("102 0"),
        QStringLiteral("103 1"),
        QStringLiteral("104 16777215"),
        QStringLiteral("122 255"),
        QStringLiteral("105 0"),
        QStringLiteral("106 80"),
        QStringLiteral("121 Is Encrypted"),
        QStringLiteral("108 1"),
        QStringLiteral("109 "),
        QStringLiteral("110 1"),
        QStringLiteral("123 1"),
        QStringLiteral("111 4294967279 0 0 0 400 0 0 0 255 1 2 1 49 8514oem"),
        QStringLiteral("112 "),
        QStringLiteral("113 23"),
        QStringLiteral("114 0"),
        QStringLiteral("115 24"),
        QStringLiteral("116 "),
        QStringLiteral("117 0"),
        QStringLiteral("118 Plain"),
        QStringLiteral("119 0"),
        QStringLiteral("120 "),
    };
    EXPECT_EQ(entryLines(lines, QStringLiteral("Plain")), expected);

    CTelnetDefList read(m_fixed.Services());
    ASSERT_TRUE(read.ParseLines(nullptr, lines));
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0), d);
    EXPECT_TRUE(read.GetAt(0).GetDialogue().isEmpty());
    EXPECT_EQ(read.GetAt(0).GetFont().lfHeight, -17);
}

// Both entries are closed by their own "@C@", so the missing one is dropped by the reader, not by
// the writer.
TEST_F(TelnetDefListTest, EntryWithoutTitleIsWrittenButNotReadBack)
{
    m_list.Add(CTelnetDef());
    m_list.Add(fullDefinition(QStringLiteral("Named")));
    QStringList lines;
    m_list.SerializeAll(lines);
    EXPECT_EQ(lines.count(QStringLiteral("@C@")), 2);

    CTelnetDefList read(m_fixed.Services());
    read.ParseLines(nullptr, lines);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0).GetTitle(), QStringLiteral("Named"));
}

// The face name is the rest of the font line after thirteen numbers, so blanks inside it must
// survive, even two in a row.
TEST_F(TelnetDefListTest, FontLinesReadBack)
{
    struct Row {
        const char* face;
        std::int32_t height;
        const char* expectedFace;
    };
    const Row rows[] = {
        { "8514oem", -17, "8514oem" },
        { "Lucida Console", -12, "Lucida Console" },
        { "Courier  New Two Blanks", 20, "Courier  New Two Blanks" },
        { "A face name longer than thirty-one characters", 8, "A face name longer than thirty-" },
    };
    for (const Row& row : rows) {
        CTelnetDef d;
        d.SetTitle(QStringLiteral("Font"));
        LOGFONT font = d.GetFont();
        // Assigned directly and not through SetFaceName, so the long name enters the font uncut by
        // that setter.
        font.lfFaceName = QString::fromLatin1(row.face);
        font.lfHeight = row.height;
        d.SetFont(font);
        CTelnetDefList list(m_fixed.Services());
        list.Add(d);
        QStringList lines;
        list.SerializeAll(lines);
        CTelnetDefList read(m_fixed.Services());
        read.ParseLines(nullptr, lines);
        ASSERT_EQ(read.GetCount(), 1) << row.face;
        EXPECT_EQ(read.GetAt(0).GetFont().lfFaceName, QString::fromLatin1(row.expectedFace));
        EXPECT_EQ(read.GetAt(0).GetFont().lfHeight, row.height) << row.face;
    }
}

// Find, Update and Remove compare titles exactly: "Host" matches neither "host" nor "HOST". Update
// replaces the entry in its place, so index 0 keeps port 2323 while index 1 goes from 99 to 7.
TEST_F(TelnetDefListTest, TitlesDifferingInCaseAreDifferentEntries)
{
    CTelnetDef lower = fullDefinition(QStringLiteral("host"));
    CTelnetDef upper = fullDefinition(QStringLiteral("HOST"));
    upper.SetPort(99);
    m_list.Add(lower);
    m_list.Add(upper);
    ASSERT_NE(m_list.Find(QStringLiteral("HOST")), nullptr);
    EXPECT_EQ(m_list.Find(QStringLiteral("HOST"))->GetPort(), 99u);
    EXPECT_EQ(m_list.Find(QStringLiteral("Host")), nullptr);

    CTelnetDef changed = upper;
    changed.SetPort(7);
    m_list.Update(QStringLiteral("HOST"), changed);
    EXPECT_EQ(m_list.GetAt(0).GetPort(), 2323u);
    EXPECT_EQ(m_list.GetAt(1).GetPort(), 7u);

    EXPECT_FALSE(m_list.Remove(QStringLiteral("Host")));
    EXPECT_TRUE(m_list.Remove(QStringLiteral("host")));
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("HOST"));
}

// A title that matches nothing is no error; the result equals that of an empty list, line for
// line.
TEST_F(TelnetDefListTest, SerializeOfNoNamedEntryWritesHeaderAndTrailerOnly)
{
    m_list.Add(fullDefinition(QStringLiteral("One")));
    QStringList some;
    m_list.Serialize({ QStringLiteral("Other") }, some, QLatin1StringView(CTelnetDefList::kContents));
    QStringList none;
    CTelnetDefList(m_fixed.Services()).SerializeAll(none);
    EXPECT_EQ(some, none);
    EXPECT_FALSE(some.contains(QStringLiteral("@C@")));
}

// Masking empties the password and replaces the reply but keeps the prompt, and an entry without
// the flag stays equal to what was added.
TEST_F(TelnetDefListTest, MaskSensitiveRepliesTouchesOnlySensitiveReplies)
{
    CTelnetDef sensitive = fullDefinition(QStringLiteral("Sensitive"));
    sensitive.SetSensitive(true);
    sensitive.SetDialogue({ QStringLiteral("#Prompt         login:"), QStringLiteral("#Reply          y") });
    CTelnetDef open = fullDefinition(QStringLiteral("Open"));
    m_list.Add(sensitive);
    m_list.Add(open);

    m_list.MaskSensitiveReplies();

    // The one-character reply turns into six asterisks, so the mask does not show its length. The
    // ending is a backslash and a letter, twice, as text and not as control characters.
    const QStringList masked = { QStringLiteral("#Prompt         login:"),
        QStringLiteral("#Reply") + QString(10, QLatin1Char(' ')) + QStringLiteral("******\\r\\n") };
    EXPECT_EQ(m_list.GetAt(0).GetDialogue(), masked);
    EXPECT_TRUE(m_list.GetAt(0).GetPassword().isEmpty());
    EXPECT_EQ(m_list.GetAt(1), open);
}

// A known number without a value leaves the default, so the port stays 23. A value that is no
// number counts as 0, so "115 x12" gives 0 rows and not the default 24. A negative one wraps: -3
// becomes 4294967293 columns. Unknown numbers and lines without a number are passed over, and only
// "@C@" puts an entry into the list.
TEST_F(TelnetDefListTest, ParseSkipsOddLinesAndDropsAnUnfinishedEntry)
{
    const QStringList lines = {
        QStringLiteral("118 First"),
        QStringLiteral("113"),
        QStringLiteral("999 ignored"),
        QStringLiteral("abc 5"),
        QStringLiteral("115 x12"),
        QStringLiteral("106  -3"),
        QStringLiteral("#"),
        QStringLiteral(""),
        QStringLiteral("@C@"),
        QStringLiteral("118 Unfinished"),
    };
    m_list.ParseLines(nullptr, lines);
    ASSERT_EQ(m_list.GetCount(), 1);
    const CTelnetDef& d = m_list.GetAt(0);
    EXPECT_EQ(d.GetTitle(), QStringLiteral("First"));
    EXPECT_EQ(d.GetPort(), 23u);
    EXPECT_EQ(d.GetRows(), 0u);
    EXPECT_EQ(d.GetColumns(), std::uint32_t(-3));
}

// Without a registered editor New fails. With one, the editor's answer decides: true takes the
// changed entry over, false leaves the list as it was.
TEST_F(TelnetDefListTest, NewAndEditRunTheRegisteredEditor)
{
    EXPECT_FALSE(m_list.New());
    RecordingEditor<CTelnetDef> editor(true, QStringLiteral(" edited"));
    m_fixed.Editors().add(definitions::kTelnetClients, editor);
    m_list.Add(fullDefinition(QStringLiteral("One")));

    EXPECT_TRUE(m_list.New());
    EXPECT_TRUE(editor.m_wasNew);
    EXPECT_EQ(editor.m_titles, QStringList { QStringLiteral("One") });
    EXPECT_EQ(editor.m_folders, QStringList { QStringLiteral("Unix\\Hosts") });
    ASSERT_EQ(m_list.GetCount(), 2);
    // The new entry starts without a title, so the editor's suffix is all there is, leading blank
    // included.
    EXPECT_EQ(m_list.GetAt(1).GetTitle(), QStringLiteral(" edited"));

    EXPECT_FALSE(m_list.Edit(QStringLiteral("Missing")));
    EXPECT_TRUE(m_list.Edit(QStringLiteral("One")));
    EXPECT_FALSE(editor.m_wasNew);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("One edited"));

    editor.m_answer = false;
    EXPECT_FALSE(m_list.Edit(QStringLiteral("One edited")));
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("One edited"));
    // The registry works on this very object, as the recorded values show, and m_fixed outlives
    // it; it is taken out before it goes out of scope.
    m_fixed.Editors().remove(definitions::kTelnetClients);
}

class TelnetDefListServerTest : public test::SavedListServerFixture<CTelnetDefList> { };

// One entry is sensitive and one is not, and the checks cover the whole file, so sealing may not
// depend on that flag.
TEST_F(TelnetDefListServerTest, SavedFileLoadsBackAndSavesByteExact)
{
    CTelnetDefList list(m_services);
    list.Add(fullDefinition(QStringLiteral("Alpha")));
    CTelnetDef sensitive = fullDefinition(QStringLiteral("Beta"));
    sensitive.SetSensitive(true);
    list.Add(sensitive);
    QString error;
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray saved = ReadAreaFile(kUserArea, kFile);
    EXPECT_FALSE(saved.contains("s3cret"));
    EXPECT_FALSE(saved.contains("hunter2"));
    EXPECT_TRUE(saved.contains("112 {TW-SEALED-1}"));
    // Stands last because an ASSERT that fails inside a helper ends only the helper, not the test.
    ExpectLoadsBackAndSavesAlike(list, kFile, saved);
}

// The file has neither the "121 Is Encrypted" marker nor a seal on the password, so both secrets
// must be taken as they stand. The next Save then writes them sealed and adds the marker. The
// title comes after the other fields here, which shows that fields are collected until "@C@".
TEST_F(TelnetDefListServerTest, PlainSecretsLoadUnchangedAndSaveEncrypted)
{
    WriteAreaFile(kUserArea, kFile,
        { QStringLiteral("121 #Prompt         login:"), QStringLiteral("121 #Reply          hunter2"),
            QStringLiteral("112 plainpass"), QStringLiteral("118 Old"), QStringLiteral("@C@") });
    CTelnetDefList list(m_services);
    QString error;
    ASSERT_TRUE(list.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0).GetDialogue(),
        QStringList({ QStringLiteral("#Prompt         login:"), QStringLiteral("#Reply          hunter2") }));
    EXPECT_EQ(list.GetAt(0).GetPassword(), QStringLiteral("plainpass"));

    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray saved = ReadAreaFile(kUserArea, kFile);
    EXPECT_FALSE(saved.contains("hunter2"));
    EXPECT_FALSE(saved.contains("plainpass"));
    EXPECT_TRUE(saved.contains("121 Is Encrypted"));
}

} // namespace telnet_def_list_test
} // namespace tw::tools
