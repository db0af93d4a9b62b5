/*
 * Checks the include file store from its text format up to the server. The first fixture works in
 * memory: lines are parsed into entries, entries are serialised and compared with the golden file,
 * and entries are looked up, replaced, removed or edited through a scripted editor. The second
 * sends the same sample through a server and reads it back, which ties the written file to the
 * same golden bytes.
 */
#include "console/definitions/IncludeFiles.h"

#include "console/core/tests/LogCapture.h"
#include "console/definitions/DefinitionFileCheck.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/IncludeFileEditor.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/definitions/tests/IncludeFilesSample.h"

#include <gtest/gtest.h>

#include <optional>

namespace tw::definitions {
namespace include_files_test {

// Puts a bare "#" line and an empty line in front of the body; neither adds anything to an entry.
QStringList parseable(const QStringList& body)
{
    return QStringList { QStringLiteral("#"), QString() } + body;
}

// Answers the include file dialog with a prepared result.
class ScriptedEditor final : public IncludeFileEditor {
public:
    // The entry is passed in and out: what the store handed over is noted first, then overwritten
    // if an answer is prepared. Returning false leaves it untouched, as a cancelled dialog would.
    bool Run(CIncludeFile& file, bool isNew, const QStringList& existingTitles) override
    {
        seen = file;
        seenNew = isNew;
        seenTitles = existingTitles;
        if (answer)
            file = *answer;
        return answer.has_value();
    }
    // No value stands for cancelling.
    std::optional<CIncludeFile> answer;
    CIncludeFile seen;
    bool seenNew = false;
    QStringList seenTitles;
};

class IncludeFilesTest : public ::testing::Test {
protected:
    CIncludeFiles SampleStore() { return test::SampleIncludeFiles(m_services); }

    // Declared first because the reference below is taken from it.
    test::FixedServices m_fixed;
    CDefinitionServices& m_services = m_fixed.Services();
};

TEST_F(IncludeFilesTest, BlocksWithoutATitleOrAClosingMarkAreDropped)
{
    CIncludeFiles store(m_services);
    EXPECT_FALSE(store.IsLoaded());
    // Three blocks go in. The first has a title, a text line and the closing "@", and is kept. The
    // second has nothing after "101 ", so it is dropped with its text. The third has a title and
    // text, but the input ends before a "@". Parsing still reports success.
    ASSERT_TRUE(store.ParseLines(nullptr,
        parseable({ QStringLiteral("101 Common"), QStringLiteral("102 sub common { 1 }"), QStringLiteral("@"),
            QStringLiteral("101 "), QStringLiteral("102 orphan"), QStringLiteral("@"), QStringLiteral("101 Unclosed"),
            QStringLiteral("102 lost") })));
    EXPECT_TRUE(store.IsLoaded());
    ASSERT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.GetEntries()[0].GetTitle(), QStringLiteral("Common"));
    EXPECT_EQ(store.GetEntries()[0].GetLines(), QStringList { QStringLiteral("sub common { 1 }") });
}

TEST_F(IncludeFilesTest, FieldValuesAreEverythingAfterTheFirstBlank)
{
    CIncludeFiles store(m_services);
    // Exactly one blank after the number is taken away: five blanks before "four" leave four in
    // the value. "102 " and a bare "102" both give an empty line. The unknown number 999, the
    // "#102" line and the empty line add nothing, while a "#" after the blank is ordinary text.
    store.ParseLines(nullptr,
        parseable({ QStringLiteral("101 Two  words"), QStringLiteral("102     four blanks"), QStringLiteral("102 "),
            QStringLiteral("102"), QStringLiteral("102 # not a comment"), QStringLiteral("103 Everyone:Execute"),
            QStringLiteral("999 unknown"), QStringLiteral("#102 comment"), QString(), QStringLiteral("@") }));
    ASSERT_EQ(store.GetCount(), 1);
    const CIncludeFile& file = store.GetEntries()[0];
    EXPECT_EQ(file.GetTitle(), QStringLiteral("Two  words"));
    EXPECT_EQ(file.GetLines(),
        (QStringList { QStringLiteral("    four blanks"), QString(), QString(), QStringLiteral("# not a comment") }));
    EXPECT_EQ(file.GetAccess(), QStringList { QStringLiteral("Everyone:Execute") });
}

TEST_F(IncludeFilesTest, WhatIsWrittenIsReadBackAndChecksOut)
{
    const CIncludeFiles store = SampleStore();
    QStringList lines;
    store.SerializeAll(lines);
    EXPECT_TRUE(CDefinitionFileCheck(QStringLiteral("File Definitions.txt"), lines, true, m_services).IsChecked());
    // Twelve characters are just the mark "#{{CHECKSUM:", so the test does not depend on the value
    // behind it. The mark has to be in the last line.
    EXPECT_EQ(lines.last().left(12), QStringLiteral("#{{CHECKSUM:"));
    EXPECT_TRUE(lines.contains(QStringLiteral("#{{PRODUCT:Include Files")));

    CIncludeFiles readBack(m_services);
    readBack.ParseLines(nullptr, lines);
    // Compares whole entries, so titles, text and access lists must all survive the round trip,
    // including the sample's characters outside ASCII.
    EXPECT_EQ(readBack.GetEntries(), store.GetEntries());
}

TEST_F(IncludeFilesTest, TheWrittenFileMatchesTheGoldenFile)
{
    QStringList lines;
    SampleStore().SerializeAll(lines);
    // join() puts line ends only between the lines, so the golden file has none after its last
    // line.
    EXPECT_EQ(lines.join(QStringLiteral("\r\n")).toUtf8(), test::GoldenIncludeFile());
}

TEST_F(IncludeFilesTest, TitlesMatchInAnyCaseButSelectionIsExact)
{
    CIncludeFiles store = SampleStore();
    ASSERT_NE(store.Find(QStringLiteral("COMMON")), nullptr);
    EXPECT_EQ(store.Find(QStringLiteral("COMMON"))->GetTitle(), QStringLiteral("Common"));
    EXPECT_TRUE(store.TitleExists(QStringLiteral("common")));
    EXPECT_EQ(store.Find(QStringLiteral("Other")), nullptr);

    QStringList lines;
    // Selecting for export compares titles exactly, so "COMMON" picks nothing although Find()
    // accepts it. The file head is written all the same, with the product name passed in.
    store.SerializeSome({ QStringLiteral("COMMON") }, lines, QStringLiteral("Exported"));
    CIncludeFiles selected(m_services);
    selected.ParseLines(nullptr, lines);
    EXPECT_EQ(selected.GetCount(), 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("#{{PRODUCT:Exported")));

    CIncludeFile replacement;
    replacement.SetTitle(QStringLiteral("Common"));
    replacement.AddLine(QStringLiteral("new"));
    store.Update(QStringLiteral("common"), replacement);
    EXPECT_EQ(store.Find(QStringLiteral("Common"))->GetLines(), QStringList { QStringLiteral("new") });

    const int before = store.GetCount();
    // Remove() tells the outcome by its return value: null if the title is unknown, the store
    // itself if an entry went.
    EXPECT_EQ(store.Remove(QStringLiteral("Other")), nullptr);
    EXPECT_EQ(store.GetCount(), before);
    EXPECT_EQ(store.Remove(QStringLiteral("COMMON")), &store);
    EXPECT_EQ(store.GetCount(), before - 1);
    QStringList titles;
    EXPECT_EQ(store.GetTitles(titles), before - 1);
    EXPECT_FALSE(titles.contains(QStringLiteral("Common")));
}

TEST_F(IncludeFilesTest, NewAndEditRunTheRegisteredEditor)
{
    tw::test::LogCapture log;
    CIncludeFiles store = SampleStore();
    // No editor is registered yet, so New() and Edit() both fail and each leaves one log entry,
    // two in all.
    EXPECT_FALSE(store.New());
    EXPECT_FALSE(store.Edit(QStringLiteral("Common")));
    EXPECT_EQ(log.WithTitle(QStringLiteral("Include Files")).size(), 2u);

    ScriptedEditor editor;
    m_fixed.Editors().add(kFileDefinitions, editor);
    CIncludeFile added;
    added.SetTitle(QStringLiteral("Added"));
    editor.answer = added;
    EXPECT_TRUE(store.New());
    EXPECT_TRUE(editor.seenNew);
    EXPECT_EQ(editor.seen, CIncludeFile());
    EXPECT_NE(store.Find(QStringLiteral("Added")), nullptr);

    // Works on a copy, so the stored entry changes only through Edit().
    CIncludeFile edited = *store.Find(QStringLiteral("Common"));
    edited.AddLine(QStringLiteral("1;"));
    editor.answer = edited;
    EXPECT_TRUE(store.Edit(QStringLiteral("common")));
    EXPECT_FALSE(editor.seenNew);
    // Looked up as "common", the entry reaches the editor with its stored title.
    EXPECT_EQ(editor.seen.GetTitle(), QStringLiteral("Common"));
    EXPECT_TRUE(editor.seenTitles.contains(QStringLiteral("Added")));
    EXPECT_EQ(store.Find(QStringLiteral("Common"))->GetLines().last(), QStringLiteral("1;"));

    // From here the editor cancels, so New() adds nothing; Edit() fails as well for a title the
    // store does not have.
    editor.answer.reset();
    EXPECT_FALSE(store.New());
    EXPECT_FALSE(store.Edit(QStringLiteral("Missing")));
}

TEST_F(IncludeFilesTest, EveryLineIsReportedBeforeItIsRead)
{
    struct Recorder final : DefinitionLoadProgress {
        void SetItemPercent(qsizetype done, qsizetype total) override { calls.append({ done, total }); }
        QList<QPair<qsizetype, qsizetype>> calls;
    } recorder;
    CIncludeFiles store(m_services);
    store.ParseLines(&recorder, { QStringLiteral("101 a"), QStringLiteral("@"), QStringLiteral("#") });
    // With three lines the calls carry 0, 1 and 2 out of 3. The count is of lines already done, so
    // 3 of 3 is never reported.
    EXPECT_EQ(recorder.calls, (QList<QPair<qsizetype, qsizetype>> { { 0, 3 }, { 1, 3 }, { 2, 3 } }));
}

// The same sample store, written and read through the real server.
using IncludeFilesServerTest = test::DefinitionServerFixture;

TEST_F(IncludeFilesServerTest, WrittenByTheConsoleTheServersFileIsTheGoldenFile)
{
    CIncludeFiles store = test::SampleIncludeFiles(m_services);
    QString error;
    ASSERT_TRUE(store.Save(error)) << error.toStdString();
    // The bytes are fetched from the server's user area and not through the store, so a mistake
    // made alike in writing and reading would still show.
    EXPECT_EQ(ReadAreaFile(kUserArea, QStringLiteral("File Definitions.txt")), test::GoldenIncludeFile());

    CIncludeFiles readBack(m_services);
    ASSERT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
    EXPECT_EQ(readBack.GetEntries(), store.GetEntries());
    EXPECT_TRUE(readBack.IsValid());
    EXPECT_EQ(readBack.GetProduct(), QStringLiteral("Include Files"));
    EXPECT_TRUE(m_log->Entries().empty());
}

TEST_F(IncludeFilesServerTest, TheCacheModeServesTheCachedFile)
{
    CIncludeFiles store(m_services);
    CIncludeFile cached;
    cached.SetTitle(QStringLiteral("Cached"));
    store.Add(cached);
    // In this mode Save() and Load() use the file with "Cached" in front of its name, as the check
    // on the server's area shows.
    m_services.Files().SetCacheMode(1);
    QString error;
    const bool saved = store.Save(error);
    CIncludeFiles readBack(m_services);
    const bool loaded = readBack.Load(nullptr, error);
    // The mode is put back before the results are asserted, since a failing ASSERT leaves the test
    // at once; that is why both results are kept in variables.
    m_services.Files().SetCacheMode(0);
    ASSERT_TRUE(saved && loaded) << error.toStdString();
    EXPECT_EQ(readBack.GetCount(), 1);
    EXPECT_FALSE(ReadAreaFile(kUserArea, QStringLiteral("Cached File Definitions.txt")).isEmpty());

    // The ordinary file does not exist: an empty store, no error.
    ASSERT_TRUE(readBack.Load(nullptr, error));
    // The store held one entry from the load before, so a count of 0 shows that Load() replaces
    // the contents and does not add to them.
    EXPECT_EQ(readBack.GetCount(), 0);
    EXPECT_TRUE(readBack.IsLoaded());
}

} // namespace include_files_test
} // namespace tw::definitions
