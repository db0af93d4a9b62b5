/*
 * Checks the part of CDefinitionList that its kinds share: writing single lines, the header and
 * trailer around the entries, the reading loop, and loading and saving with their checksum and log
 * entries. PlainList and FramedList are lists without entries, so what a test sees comes from the
 * base class. The first group of tests runs on fixed services without a server. The second loads
 * and saves through a real authorization server, where files are planted or read back directly and
 * the log capture shows what was reported.
 */
#include "console/definitions/DefinitionList.h"

#include "console/core/tests/LogCapture.h"
#include "console/definitions/DefinitionFileCheck.h"
#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/definitions/tests/FixedServices.h"

#include "common/text/BlockStringArray.h"
#include "testing/FipsOnlyDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_list_test {

// A list of no entries, with or without the product header.
class PlainList final : public CDefinitionList {
public:
    // The two kinds differ in the first of the two flags alone. It decides whether the trailer
    // names the product: with the same product passed in, kPlain leaves the line out and
    // kWithProduct writes it.
    static constexpr KindInfo kPlain { kChanges, "Plain", KindArea::User, "@", TitleMatch::Exact, FolderOrder::Store,
        false, true, 0, nullptr };
    static constexpr KindInfo kWithProduct { kChanges, "Plain", KindArea::User, "@", TitleMatch::Exact,
        FolderOrder::Store, true, true, 0, nullptr };

    // Both kinds are static constants, so the one chosen here outlives the list.
    PlainList(CDefinitionServices& services, bool productHeader)
        : CDefinitionList(services, productHeader ? kWithProduct : kPlain)
    {
    }
    int GetCount() const override { return 0; }
    int GetTitles(QStringList& titles) const override
    {
        // Callers may pass a list that still holds something, so it is emptied even though there
        // are no titles to add.
        titles.clear();
        return 0;
    }
    // Accepts whatever it is given, so a load in these tests can fail in the base class but not in
    // the parsing.
    bool ParseLines(DefinitionLoadProgress*, const QStringList&) override { return true; }
    void SerializeAll(QStringList& lines) const override { lines.clear(); }
    void DescribeEntries(QList<EntryFacts>& facts) const override { facts.clear(); }
};

// A list of no entries written in the whole frame, checksum included.
class FramedList final : public CDefinitionList {
public:
    explicit FramedList(CDefinitionServices& services)
        : CDefinitionList(services, PlainList::kWithProduct)
    {
    }
    int GetCount() const override { return 0; }
    int GetTitles(QStringList& titles) const override
    {
        titles.clear();
        return 0;
    }
    bool ParseLines(DefinitionLoadProgress*, const QStringList&) override { return true; }
    void SerializeAll(QStringList& lines) const override
    {
        // The callback adds no entry, so the result is just header and trailer. The checksum is
        // computed here, which makes serializing depend on MD5 being available.
        WriteFileLines(lines, Contents(), Contents(), [](qsizetype&) {});
    }
    void DescribeEntries(QList<EntryFacts>& facts) const override { facts.clear(); }
};

class DefinitionListTest : public ::testing::Test {
protected:
    // Must stay declared before m_services, which is bound to it during construction.
    test::FixedServices m_fixed;
    CDefinitionServices& m_services = m_fixed.Services();
};

TEST_F(DefinitionListTest, AppendLineOverwritesInsideAndGrowsBeyondTheEnd)
{
    // Index 1 lies inside the two lines, so "b" is overwritten and the size stays 2. Index 2 is
    // the end, so the list grows by kGrowBy lines at once and the new text takes the first of
    // them. From then on index, not size(), tells how many lines are written.
    QStringList lines { QStringLiteral("a"), QStringLiteral("b") };
    qsizetype index = 1;
    CDefinitionList::AppendLine(QStringLiteral("B"), lines, index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(lines, (QStringList { QStringLiteral("a"), QStringLiteral("B") }));
    CDefinitionList::AppendLine(QStringLiteral("c"), lines, index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(lines.size(), 2 + CDefinitionList::kGrowBy);
    EXPECT_EQ(lines[2], QStringLiteral("c"));
}

TEST_F(DefinitionListTest, FieldWritersUseTheFileFormsOfTheirValues)
{
    // Expected forms: the code is padded to three digits (7 becomes 007) and a longer one is kept
    // whole (1002), then a blank and the value follow.
    QStringList lines;
    qsizetype index = 0;
    CDefinitionList::WriteString(7, QStringLiteral("a text  with blanks"), lines, index);
    CDefinitionList::WriteIntString(101, -3, QStringLiteral("x"), lines, index);
    CDefinitionList::WriteUInt(1002, 4294967295u, lines, index);
    // A date is written as days since 1899-12-30 with the time as a fraction: 1 January 1900 is
    // day 2 and 18:00 is 0.75, which gives 2.750000.
    CDefinitionList::WriteDate(12, QDateTime(QDate(1900, 1, 1), QTime(18, 0)), lines, index);
    // No strings means no line at all: the return value is 0 and index stays, so the next line
    // written directly follows the date.
    EXPECT_EQ(CDefinitionList::WriteStrings(102, {}, lines, index), 0);
    // An empty string still gets its line, "102 " with the blank after the code, and leading
    // blanks of a value are kept: one separating blank plus the value's four.
    EXPECT_EQ(CDefinitionList::WriteStrings(
                  102, { QStringLiteral("one"), QString(), QStringLiteral("    four blanks") }, lines, index),
        3);
    EXPECT_EQ(CDefinitionList::WriteIntStrings(5, 2, { QStringLiteral("p"), QStringLiteral("q") }, lines, index), 2);
    CDefinitionList::WriteSeparator(lines, index);
    CDefinitionList::WriteRawLine(QStringLiteral("@A@"), lines, index);
    // Cuts off the spare lines that growing left behind index.
    lines.resize(index);
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("007 a text  with blanks"), QStringLiteral("101 -3 x"),
            QStringLiteral("1002 4294967295"), QStringLiteral("012 2.750000"), QStringLiteral("102 one"),
            QStringLiteral("102 "), QStringLiteral("102     four blanks"), QStringLiteral("005 2 p"),
            QStringLiteral("005 2 q"), QStringLiteral("#"), QStringLiteral("@A@") }));
}

TEST_F(DefinitionListTest, TheReadingLoopReportsEveryLineAndPassesOverEmptyAndCommentLines)
{
    // Records the progress calls. The total must be the number of all lines, not of those passed
    // on.
    struct Reports : DefinitionLoadProgress {
        QList<qsizetype> done;
        void SetItemPercent(qsizetype index, qsizetype total) override
        {
            EXPECT_EQ(total, 5);
            done.append(index);
        }
    };
    // One line of each sort: a bare "#", an empty line, a comment with text, a field, and an entry
    // line.
    const QStringList lines { QStringLiteral("#"), QString(), QStringLiteral("#comment"), QStringLiteral("101 a"),
        QStringLiteral("@") };
    // Any skips each line that starts with "#", while Bare skips just the lone "#" and hands
    // "#comment" on. The empty line is dropped in both cases.
    const struct {
        CDefinitionList::CommentLines comments;
        QStringList taken;
    } cases[] = {
        { CDefinitionList::CommentLines::Any, { QStringLiteral("101 a"), QStringLiteral("@") } },
        { CDefinitionList::CommentLines::Bare,
            { QStringLiteral("#comment"), QStringLiteral("101 a"), QStringLiteral("@") } },
    };
    for (const auto& c : cases) {
        Reports progress;
        QStringList taken;
        CDefinitionList::ForEachContentLine(
            &progress, lines, c.comments, [&](const QString& line) { taken.append(line); });
        EXPECT_EQ(taken, c.taken);
        // Skipped lines count as progress too, so all five indexes are reported whichever lines
        // were taken.
        EXPECT_EQ(progress.done, (QList<qsizetype> { 0, 1, 2, 3, 4 }));
    }
}

TEST_F(DefinitionListTest, AnEmptyFileIsHeaderClosingLinesAndTrailerAndIsValid)
{
    // The twelve lines of the header. User, time and product version come from the fixed services,
    // which keeps the text and therefore the checksum the same on each run.
    const QStringList header {
        QStringLiteral("########################################"),
        QStringLiteral("#                                      #"),
        QStringLiteral("#   Tarnwell 1.0.0 build 7             #"),
        QStringLiteral("#   Copyright (C) QUENRA               #"),
        QStringLiteral("#                                      #"),
        QStringLiteral("#   Contents   : Plain                 #"),
        QStringLiteral("#                                      #"),
        QStringLiteral("#   Created by : ann                   #"),
        QStringLiteral("#   Timestamp  : 2024-03-05 14:03:09   #"),
        QStringLiteral("#                                      #"),
        QStringLiteral("########################################"),
        QStringLiteral("#"),
    };
    // The checksums differ because the product line is among the lines above them; a change to the
    // header text changes both.
    const struct {
        bool productHeader;
        QStringList rest; // the separator, the trailer and the checksum
    } cases[] = {
        { true,
            { QStringLiteral("#"), QStringLiteral("#{{PRODUCT:Plain Product"), QStringLiteral("#"),
                QStringLiteral("#   Checksum."), QStringLiteral("#"),
                QStringLiteral("#{{CHECKSUM:8840-9C41-2464-FFBE-B02A-D528-9D26-055A") } },
        { false,
            { QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("#   Checksum."), QStringLiteral("#"),
                QStringLiteral("#{{CHECKSUM:CA2A-9C50-7508-9AB1-90B2-698E-B7B5-2C05") } },
    };
    for (const auto& c : cases) {
        const PlainList list(m_services, c.productHeader);
        // Starts with spare empty lines, as a writer would, so the header overwrites instead of
        // growing the list.
        QStringList lines(CDefinitionList::kGrowBy);
        qsizetype index = 0;
        list.WriteFileHeader(lines, index, QStringLiteral("Plain"));
        // Writing went on from index 0, so index now equals the length of the header and the
        // separator lands right behind it.
        EXPECT_EQ(index, 12);
        CDefinitionList::WriteSeparator(lines, index);
        list.WriteFileTrailer(lines, index, QStringLiteral("Plain Product"));
        lines.resize(index);
        EXPECT_EQ(lines, header + c.rest) << c.productHeader;

        // The reading side must accept what the writing side produced, including the product name
        // it finds in the trailer.
        const CDefinitionFileCheck check(QStringLiteral("Plain.txt"), lines, true, m_services);
        EXPECT_TRUE(check.IsChecked());
        EXPECT_EQ(check.GetProduct(), c.productHeader ? QStringLiteral("Plain Product") : QString());
    }
}

TEST_F(DefinitionListTest, TheWritingFrameReplacesStaleLinesByHeaderEntriesAndTrailer)
{
    const PlainList list(m_services, true);
    // The expected file is put together from the single steps; WriteFileLines() must give the same
    // from one call.
    QStringList expected;
    qsizetype index = 0;
    list.WriteFileHeader(expected, index, QStringLiteral("Plain"));
    CDefinitionList::WriteRawLine(QStringLiteral("@"), expected, index);
    list.WriteFileTrailer(expected, index, QStringLiteral("Plain Product"));
    expected.resize(index);

    // Far more stale lines than the file needs: equality below holds only if the old text is
    // overwritten and the list is cut to the written length.
    QStringList lines(3 * CDefinitionList::kGrowBy, QStringLiteral("stale"));
    // The callback gets the running index by reference and has to advance it, which WriteRawLine()
    // does. Otherwise the trailer would overwrite the entries.
    list.WriteFileLines(lines, QStringLiteral("Plain"), QStringLiteral("Plain Product"),
        [&](qsizetype& at) { CDefinitionList::WriteRawLine(QStringLiteral("@"), lines, at); });
    EXPECT_EQ(lines, expected);
}

TEST_F(DefinitionListTest, LoadAndSaveFailWithoutAServer)
{
    tw::test::LogCapture log;
    // These services were set up without a transport, so load and save must fail by themselves
    // with the fixed text.
    PlainList list(m_services, true);
    QStringList lines { QStringLiteral("stale") };
    QString error;
    EXPECT_FALSE(list.LoadUserFile(lines, QStringLiteral("Plain"), QStringLiteral("Plain.txt"), error));
    // A failed load empties the caller's list as well, so old lines cannot be taken for the file's
    // content.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(error, QLatin1String(CDefinitionServices::kNoServerText));
    EXPECT_FALSE(
        list.SaveSystemFile({ QStringLiteral("x") }, QStringLiteral("Plain"), QStringLiteral("Plain.txt"), error));
    EXPECT_EQ(error, QLatin1String(CDefinitionServices::kNoServerText));
    // One entry for each failure, although the caller gets the text back in error too.
    EXPECT_EQ(log.WithTitle(QStringLiteral("Error loading Plain...")).size(), 1u);
    EXPECT_EQ(log.WithTitle(QStringLiteral("Error saving Plain...")).size(), 1u);
}

TEST_F(DefinitionListTest, LoadLoggingFollowsItsPreference)
{
    tw::test::LogCapture log;
    const PlainList list(m_services, false);
    const QStringList titles { QStringLiteral("one"), QStringLiteral("two") };
    // With the preference off nothing is logged, yet the call still returns true; the result does
    // not tell whether an entry was made.
    EXPECT_TRUE(list.LogLoaded(QStringLiteral("Plain"), titles));
    EXPECT_TRUE(log.Entries().empty());
    m_fixed.Comms().set({ .fileLoadStatus = true });
    EXPECT_TRUE(list.LogLoaded(QStringLiteral("Plain"), titles));
    // The number in the title is the count of titles passed in, here 2, and the titles become the
    // lines of the entry.
    const auto entries = log.WithTitle(QStringLiteral("Loaded 2 Plain..."));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), titles);
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogTrace);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusInformation);
}

// Adds one product-carrying list to the server fixture. The list is built before SetUp() starts
// the server, so its constructor may take the services but must not load anything.
class DefinitionListServerTest : public test::DefinitionServerFixture {
protected:
    const QString kFile = QStringLiteral("Plain Definitions.txt");

    // A signed file: its lines, then the checksum line of `checksum`, or
    // the right checksum when that is empty.
    static QStringList SignedLines(const QString& checksum = {})
    {
        QStringList lines { QStringLiteral("#"), QStringLiteral("001 one"), QStringLiteral("@"),
            QStringLiteral("#{{PRODUCT:Plain Product"), QStringLiteral("#"), QStringLiteral("#   Checksum."),
            QStringLiteral("#") };
        // The digest covers the seven lines above and is taken before the checksum line is
        // appended, so that line is never part of its own checksum.
        lines.append(QStringLiteral("#{{CHECKSUM:")
            + (checksum.isEmpty() ? DigestDefinitionLines(lines, lines.size()) : checksum));
        return lines;
    }
    // Loads kFile from the user's area and checks the result of the call. A bad checksum does not
    // make a load fail, so tests about checksums leave expectRead at true and look at IsValid() or
    // the log.
    QStringList Load(PlainList& list, bool expectRead = true)
    {
        QStringList lines;
        QString error;
        EXPECT_EQ(list.LoadUserFile(lines, QStringLiteral("Plain"), kFile, error), expectRead) << error.toStdString();
        return lines;
    }

    // Uses m_services of the base fixture, which is complete by the time this member is built.
    PlainList m_list { m_services, true };
};

TEST_F(DefinitionListServerTest, AMissingFileIsAnEmptyListWithoutAnyEntry)
{
    // The product, the lines and the error are filled beforehand: a missing file clears the last
    // two but leaves the product as it was.
    m_list.SetProduct(QStringLiteral("kept"));
    QStringList lines { QStringLiteral("stale") };
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(m_list.LoadUserFile(lines, QStringLiteral("Plain"), kFile, error));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(m_list.GetProduct(), QStringLiteral("kept"));
    EXPECT_TRUE(m_log->Entries().empty());
}

TEST_F(DefinitionListServerTest, SignedFilesAndThePlaceholderLoadValidAndQuietly)
{
    // The second file carries the placeholder in place of a checksum, which the load accepts like
    // a right one.
    for (const QStringList& file : { SignedLines(), SignedLines(kChecksumPlaceholder.toString()) }) {
        WriteAreaFile(kUserArea, kFile, file);
        // Set to false first, so that a true afterwards must come from the load.
        m_list.SetValid(false);
        EXPECT_EQ(Load(m_list), file);
        EXPECT_TRUE(m_list.IsValid());
        EXPECT_EQ(m_list.GetProduct(), QStringLiteral("Plain Product"));

        // Loading into a block buffer has to judge the checksum in the same way as loading into a
        // list.
        text::CBlockStringArray buffer;
        QString error;
        m_list.SetValid(false);
        EXPECT_TRUE(m_list.LoadUserFileBuffer(buffer, QStringLiteral("Plain"), kFile, error));
        EXPECT_EQ(buffer.GetCount(), std::size_t(file.size()));
        EXPECT_TRUE(m_list.IsValid());
    }
    // Checked after both files and both ways of loading: none of the four loads may log anything.
    EXPECT_TRUE(m_log->Entries().empty());
}

TEST_F(DefinitionListServerTest, AFileWithoutItsChecksumLineIsLoggedAndStillLoaded)
{
    QStringList unsigned_ = SignedLines();
    // The last line is the checksum line; the rest of the trailer stays.
    unsigned_.removeLast();
    WriteAreaFile(kUserArea, kFile, unsigned_);
    // The opposite start value to the other tests, so the load has to set the flag to false
    // itself.
    m_list.SetValid(true);
    // The load succeeds and hands over the lines unchanged. The missing checksum shows in the
    // valid flag and in the log.
    EXPECT_EQ(Load(m_list), unsigned_);
    EXPECT_FALSE(m_list.IsValid());
    const auto entries = m_log->WithTitle(QStringLiteral("Error loading Plain..."));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusError);
    EXPECT_EQ(entries[0]->GetLines(),
        (QStringList { QStringLiteral("Where .......: Authorization Server"),
            QStringLiteral("Filename ....: Plain Definitions.txt"), QStringLiteral("Directory ...: ann"),
            QStringLiteral("Error .......: Checksum not found (ann, , Plain Definitions.txt).") }));
}

TEST_F(DefinitionListServerTest, AMismatchIsLoggedAndOnlyRepairedIn2003)
{
    // SignedLines() has eight lines, the last being the checksum line, so the digest is taken over
    // the first seven. Its letters are then put in lower case: the same value, but the comparison
    // minds the case and sees a mismatch.
    const QStringList lowerCase = SignedLines(DigestDefinitionLines(SignedLines(), SignedLines().size() - 1).toLower());
    WriteAreaFile(kUserArea, kFile, lowerCase);
    EXPECT_EQ(Load(m_list), lowerCase);
    // A mismatch is logged but the list still counts as valid, unlike a file that has no checksum
    // line.
    EXPECT_TRUE(m_list.IsValid());
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Invalid Checksum:  Plain Product")).size(), 1u);
    EXPECT_TRUE(m_log->WithTitle(QStringLiteral("Checksum Repaired: Plain")).empty());
    // The stored file is untouched. Files are kept with CR LF between the lines and none after the
    // last.
    EXPECT_EQ(ReadAreaFile(kUserArea, kFile), lowerCase.join(QStringLiteral("\r\n")).toUtf8());

    // The same file is loaded again; just the clock has changed.
    m_fixed.Clock().Set(QDateTime(QDate(2003, 6, 1), QTime(8, 0)));
    // The caller gets the repaired lines, not those that were read, and the file on the server is
    // rewritten to match.
    EXPECT_EQ(Load(m_list), SignedLines());
    const auto repaired = m_log->WithTitle(QStringLiteral("Checksum Repaired: Plain"));
    ASSERT_EQ(repaired.size(), 1u);
    EXPECT_EQ(repaired[0]->GetLines(),
        (QStringList { QStringLiteral("KOR Location ..: ann"), QStringLiteral("Filename ......: Plain Definitions.txt"),
            QStringLiteral("Title .........: Plain"), QStringLiteral("Status ........: Checksum upgraded"),
            QStringLiteral("*** You should not see this message again ***") }));
    EXPECT_EQ(ReadAreaFile(kUserArea, kFile), SignedLines().join(QStringLiteral("\r\n")).toUtf8());
}

TEST_F(DefinitionListServerTest, AReadTheServerRefusesFailsWithItsText)
{
    QStringList lines;
    QString error;
    // The server rejects a name that leads out of the area's folder, which gives a read error
    // instead of a missing file. A missing file would have loaded as an empty list.
    EXPECT_FALSE(m_list.LoadSystemFile(lines, QStringLiteral("Plain"), QStringLiteral("../Escape.txt"), error));
    EXPECT_FALSE(error.isEmpty());
    const auto entries = m_log->WithTitle(QStringLiteral("Error loading Plain..."));
    ASSERT_EQ(entries.size(), 1u);
    // The directory line shows "System" for the system area and the user's name for the user's own
    // area.
    EXPECT_EQ(entries[0]->GetLines()[2], QStringLiteral("Directory ...: System"));
    // The entry carries the same text the caller got.
    EXPECT_EQ(entries[0]->GetLines()[3], QStringLiteral("Error .......: ") + error);
}

TEST_F(DefinitionListServerTest, SavesAreLoggedWhenAskedForOrWhenTheyFail)
{
    QString error;
    ASSERT_TRUE(m_list.SaveUserFile(SignedLines(), QStringLiteral("Plain"), kFile, error));
    // A successful save is silent while the preference is off.
    EXPECT_TRUE(m_log->Entries().empty());
    EXPECT_EQ(ReadAreaFile(kUserArea, kFile), SignedLines().join(QStringLiteral("\r\n")).toUtf8());

    m_fixed.Comms().set({ .fileSaveStatus = true });
    ASSERT_TRUE(
        m_list.SaveSystemFile({ QStringLiteral("a"), QStringLiteral("b") }, QStringLiteral("Plain"), kFile, error));
    const auto saved = m_log->WithTitle(QStringLiteral("Saving Plain..."));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->GetEntryCode(), kLogGeneral);
    // A logged save has an empty error text, then an empty line and the lines that were saved.
    EXPECT_EQ(saved[0]->GetLines(),
        (QStringList { QStringLiteral("Where .......: Authorization Server"),
            QStringLiteral("Filename ....: Plain Definitions.txt"), QStringLiteral("Directory ...: System"),
            QStringLiteral("Error .......: "), QString(), QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(DefinitionListServerTest, AFailedSaveIsReportedAndLeavesWhatWasThere)
{
    // The server replaces a file by renaming a temporary one over it, which
    // a folder of the same name refuses.
    const QString name = QStringLiteral("Held");
    const QString held = AreaFile(kUserArea, name);
    ASSERT_TRUE(QDir().mkpath(held));
    // A file inside the folder makes it possible to show afterwards that the refused save left the
    // content alone.
    QFile old(held + QStringLiteral("/old"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString error;
    EXPECT_FALSE(m_list.SaveUserFile(
        { QStringLiteral("new"), QStringLiteral("secret?") }, QStringLiteral("Plain"), name, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(held).isDir());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    const auto failed = m_log->WithTitle(QStringLiteral("Error saving Plain..."));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(failed[0]->GetStatusCode(), kStatusError);
    // mid(3) skips the lines for place, file name and directory. After the error come the lines
    // that could not be saved, so the log still holds them.
    EXPECT_EQ(failed[0]->GetLines().mid(3),
        (QStringList {
            QStringLiteral("Error .......: ") + error, QString(), QStringLiteral("new"), QStringLiteral("secret?") }));
}

TEST_F(DefinitionListServerTest, WithoutMd5ASaveWritesNothingAndSaysWhy)
{
    // The list is written as its kind's file.
    const QString file = QStringLiteral("Changes.txt");
    // FramedList is needed here because its serializing computes a checksum; PlainList yields no
    // lines and would never ask for MD5.
    FramedList list(m_services);
    QString error;
    // A first save with MD5 available leaves a file to compare with.
    ASSERT_TRUE(list.Save(error)) << error.toStdString();
    const QByteArray stored = ReadAreaFile(kUserArea, file);
    ASSERT_FALSE(stored.isEmpty());
    // The header holds a timestamp, so with a later clock a second successful save would store
    // different bytes. Equal bytes therefore prove that nothing was written.
    m_fixed.Clock().Set(QDateTime(QDate(2025, 1, 2), QTime(3, 4)));
    {
        // Bound to this block, so the restriction covers the one save and is gone before the file
        // is read back.
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_FALSE(list.Save(error));
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("MD5 is not available on this system"))) << error.toStdString();
    EXPECT_EQ(ReadAreaFile(kUserArea, file), stored);
    const auto failed = m_log->WithTitle(QStringLiteral("Error saving Plain..."));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->GetEntryCode(), kLogErrors);
    // The entry ends with the error and has no file lines, since the serializing failed before
    // there was anything to log.
    EXPECT_EQ(failed[0]->GetLines(),
        (QStringList { QStringLiteral("Where .......: Authorization Server"), QStringLiteral("Filename ....: ") + file,
            QStringLiteral("Directory ...: ann"), QStringLiteral("Error .......: ") + error }));
}

TEST_F(DefinitionListServerTest, SavesOfSecretKindsLogOnlyTheLineCount)
{
    m_fixed.Comms().set({ .fileSaveStatus = true });
    // The name is taken from the table because the log decides by file name whether the content is
    // secret, not by the kind of the list: m_list is of another kind.
    const QString accounts = m_services.Files().GetFileName(kUserAccounts);
    const QStringList lines { QStringLiteral("100 : ann"),
        QStringLiteral("101 : 5F4D-CC3B-5AA7-65D6-1D83-27DE-B882-CF99") };
    QString error;
    ASSERT_TRUE(m_list.SaveSystemFile(lines, QStringLiteral("User Accounts"), accounts, error)) << error.toStdString();
    // The folder in front makes the server refuse the save, but the name is still recognised. The
    // log of a failure must hide the lines as well.
    ASSERT_FALSE(m_list.SaveUserFile(lines, QStringLiteral("User Accounts"), QStringLiteral("../") + accounts, error));
    for (const QString& title :
        { QStringLiteral("Saving User Accounts..."), QStringLiteral("Error saving User Accounts...") }) {
        const auto entries = m_log->WithTitle(title);
        ASSERT_EQ(entries.size(), 1u) << title.toStdString();
        // The count stands where the lines would otherwise follow: two lines were passed, so it is
        // 2.
        EXPECT_EQ(entries[0]->GetLines().last(), QStringLiteral("Lines .......: 2"));
        EXPECT_FALSE(entries[0]->GetLines().join(QLatin1Char('\n')).contains(QStringLiteral("5F4D")));
    }
}

} // namespace definition_list_test
} // namespace tw::definitions
