/*
 * Runs the archive's operations on the three backends and checks the stored rows with a separate
 * tool, so a mistake shared by the archive's writing and reading can still show. A typical test
 * opens the archive, writes, compares rows, then reads or deletes through the archive. The
 * fixture's clock stands still, which makes entry indexes predictable and lets two saves in one
 * second compete for the same index. Counts of log entries show whether an error was reported on
 * the way, and posted events must be delivered before the receiver's count is read.
 */
#include "common/text/NumberText.h"
#include "console/archive/DefinitionFileArchive.h"
#include "console/archive/tests/ArchiveDatabaseFixture.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <thread>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_archive_test {

using test::ArchiveDatabaseFixture;
using test::Backend;

class ArchiveTest : public ArchiveDatabaseFixture {
protected:
    // The archive's table of `sql`, run by the tool.
    std::string Rows(const std::string& sql) { return Query(u"Archive"_s, sql); }
};

// Lines whose stored text does not compress below its length.
QStringList randomLines(int characters)
{
    QString text;
    for (int index = 0; index < characters; ++index) {
        // The range 0x4E00 to 0x9DFF holds no surrogates and no NUL, so each character is one
        // whole UTF-16 unit. The list returned has a single line.
        text.append(QChar(static_cast<char16_t>(0x4E00 + QRandomGenerator::global()->bounded(0x5000))));
    }
    return { text };
}

TEST_P(ArchiveTest, AFirstOpenDefinesTheSourcesAndCreatesEveryTableAndASecondChangesNothing)
{
    // On PostgreSQL SetUp has already written the sources, so the check that nothing is defined
    // yet fits SQLite alone.
    if (!IsPostgres()) {
        EXPECT_FALSE(CODBCDatabaseBase::IsDataSourceDefined(SourceName(u"Archive"_s)));
    }
    ASSERT_TRUE(Archive().Open());
    ASSERT_TRUE(Playback().Open());
    ASSERT_TRUE(Security().Open());
    for (const QString& role : { u"Archive"_s, u"Playback"_s, u"Security"_s }) {
        EXPECT_TRUE(CODBCDatabaseBase::IsDataSourceDefined(SourceName(role))) << role.toStdString();
    }
    // On PostgreSQL the three roles share a database, so this list holds the playback and security
    // tables too; the checks therefore look for names and do not compare the whole list.
    const std::string archive = Tables(u"Archive"_s);
    for (const char* table : { "ALARMDATA_EX", "BROWSERDATA_EX", "USERFILES_EX", "CUSDSPACTION_EX", "REPORTDATA_EX",
             "SCRIPTACTION_EX", "TRENDING_EX" }) {
        EXPECT_NE(archive.find(table), std::string::npos) << table << "\n" << archive;
    }
    EXPECT_NE(Tables(u"Playback"_s).find("PLAYBACK_V1"), std::string::npos);
    const std::string security = Tables(u"Security"_s);
    for (const char* table : { "KOR_LOGINS", "NTEVENTLOG", "OPENVMSAUDITJOURNAL" }) {
        EXPECT_NE(security.find(table), std::string::npos) << table << "\n" << security;
    }
    // Seven archive tables, one for playback and three for security make 11, and each logs two
    // entries whose titles start this way.
    EXPECT_EQ(Logged(u"Creating table"_s), 2 * 11);
    EXPECT_EQ(m_lookup.QuenraDSN(SourceName(u"Archive"_s)), true);

    Archive().Close();
    Playback().Close();
    Security().Close();
    ASSERT_TRUE(Archive().Open());
    ASSERT_TRUE(Playback().Open());
    ASSERT_TRUE(Security().Open());
    EXPECT_EQ(Logged(u"Creating table"_s), 2 * 11);
    EXPECT_EQ(Logged(u"Upgrading table"_s), 0);
    EXPECT_EQ(Logged(u"ODBC Error"_s), 0);
}

TEST_P(ArchiveTest, ACustomActionTableWithoutTheOptionColumnGainsIt)
{
    ASSERT_TRUE(Archive().Open());
    Archive().Close();
    // The table made by the first open is replaced by one without CUSTOMOPTION, holding one row,
    // so the next open has something to upgrade and something to lose.
    Rows("DROP TABLE CUSDSPACTION_EX");
    Rows("CREATE TABLE CUSDSPACTION_EX (ARCHIVETIME TIMESTAMP, USERNAME VARCHAR(255), SERVERNAME VARCHAR(255), "
         "SERVERADDRESS VARCHAR(255), CUSTOMTITLE VARCHAR(255), DATATYPE VARCHAR(255), DATACONTENTS "
        + std::string(IsPostgres() ? "BYTEA" : "BLOB") + ")");
    Rows("INSERT INTO CUSDSPACTION_EX (USERNAME) VALUES ('old')");
    ASSERT_TRUE(Archive().Open());
    EXPECT_EQ(Logged(u"Upgrading table CUSDSPACTION_EX"_s), 1);
    EXPECT_TRUE(
        Archive().ArchiveCustomDisplayAction(u"alpha"_s, u"Disks"_s, u"Free space"_s, u"Results"_s, { u"x"_s }));
    // In descending order "process" comes before "old". The old row's new column is NULL, which
    // both tools print as nothing after the bar.
    EXPECT_EQ(Rows("SELECT USERNAME, CUSTOMOPTION FROM CUSDSPACTION_EX ORDER BY USERNAME DESC"),
        "process on console-pc as admin|Free space\nold|");
}

TEST_P(ArchiveTest, WhileClosedEveryOperationAnswersFalseWithoutAnEntry)
{
    CODBCArchive& archive = Archive();
    // Counted after the archive is built but before playback and security are, so making those two
    // must log nothing either.
    const size_t before = m_log.Entries().size();
    QStringList lines;
    ArchiveUserFileList files;
    ArchiveReportList reports;
    QList<qint64> times;
    QStringList texts;
    QStringList a;
    QStringList b;
    QStringList c;
    QString s1;
    QString s2;
    QString s3;
    QString s4;
    QString s5;
    qint32 index = 0;
    EXPECT_FALSE(archive.ArchiveAlarm(u"t"_s, u"l"_s, {}, {}));
    EXPECT_FALSE(archive.ArchiveBrowserData(m_clock.now(), u"u"_s, u"m"_s));
    EXPECT_FALSE(archive.ArchiveCustomDisplayAction(u"s"_s, u"d"_s, u"o"_s, u"t"_s, {}));
    EXPECT_FALSE(archive.ArchiveScriptAction(u"s"_s, u"t"_s, u"d"_s, {}));
    EXPECT_FALSE(archive.ArchiveUserFile(u"u"_s, u"o"_s, u"t"_s, {}, nullptr));
    EXPECT_FALSE(archive.ListUserFiles(u"t"_s, files));
    EXPECT_FALSE(archive.GetUserFile(1, lines));
    EXPECT_FALSE(archive.DeleteUserFile(1));
    EXPECT_FALSE(archive.AddTrendingData(u"d"_s, u"k"_s, u"f"_s, 1, m_clock.now(), false));
    EXPECT_FALSE(archive.GetTrendingData(u"d"_s, u"k"_s, u"f"_s, 1e300, 0, 0, 0x7F, times, texts));
    EXPECT_FALSE(archive.ListTrendingKeys(a, b, c, times));
    EXPECT_FALSE(archive.DeleteTrendingData(u"d"_s, u"f"_s, u"k"_s));
    EXPECT_FALSE(archive.ArchiveReportData(m_clock.now(), index, 0, u"admin"_s, u"c"_s, u"p"_s, u"s"_s, u"Disks"_s,
        u"r"_s, u"t"_s, u"d"_s, QByteArray(10, 'x')));
    EXPECT_NE(index, 0) << "a closed archive still makes the entry index";
    EXPECT_FALSE(archive.ListReports(QString(), reports));
    EXPECT_FALSE(archive.SetReportDescription(1, u"d"_s));
    EXPECT_FALSE(archive.GetReportEntry(1, s1, s2, s3, s4, s5));
    EXPECT_FALSE(archive.GetReportData(1, 0, s1, s2, lines));
    EXPECT_FALSE(archive.DeleteReport(1));
    qint64 first = 0;
    qint64 last = 0;
    int count = 0;
    QList<quint32> day;
    EXPECT_FALSE(Playback().AddRecord(u"u"_s, u"d"_s, m_clock.now(), {}));
    EXPECT_FALSE(Playback().ListDisplays(a, b));
    EXPECT_FALSE(Playback().GetTimeRange(u"u"_s, u"d"_s, first, last));
    EXPECT_FALSE(Playback().ListDayRecords(u"u"_s, u"d"_s, m_clock.now().date(), count, day));
    EXPECT_FALSE(Playback().GetRecordData(u"u"_s, u"d"_s, m_clock.now(), lines));
    EXPECT_FALSE(Security().AddLogin(u"x, y"_s));
    EXPECT_EQ(m_log.Entries().size(), before);
    // Posted events wait in the queue until they are sent; without this a wrongly posted one would
    // go uncounted.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_receiver.Count(), 0);
}

TEST_P(ArchiveTest, InsertsStoreTheirColumnsAndLightTheIndicator)
{
    ASSERT_TRUE(Archive().Open());
    const QString longDescription(300, u'd');
    EXPECT_TRUE(Archive().ArchiveAlarm(u"Disk full"_s, u"Critical"_s, { longDescription }, { u"a"_s, u"b"_s }));
    EXPECT_TRUE(Archive().ArchiveBrowserData(m_clock.now(), u"admin"_s, u"hi"_s));
    EXPECT_TRUE(Archive().ArchiveScriptAction(u"alpha"_s, u"Script"_s, u"Shell Output"_s, { u"ok"_s }));
    EXPECT_TRUE(Archive().ArchiveScriptAction(u"beta"_s, u"Script"_s, u"Shell Output"_s, randomLines(400)));

    EXPECT_EQ(
        Rows("SELECT ALARMTITLE, ALARMLEVEL, length(ALARMDESCRIPTION), " + Hex("ENTRYTEXT") + " FROM ALARMDATA_EX"),
        "Disk full|Critical|255|61000A0062000000");
    EXPECT_EQ(Rows("SELECT USERNAME, " + Hex("DESCRIPTION") + " FROM BROWSERDATA_EX"), "admin|680069000000");
    // Short script output is stored raw; long output compressed when that is shorter.
    EXPECT_EQ(Rows("SELECT SERVERNAME, SERVERADDRESS, " + Hex("DATACONTENTS")
                  + " FROM SCRIPTACTION_EX WHERE SERVERNAME = 'alpha'"),
        "alpha|10.0.0.1|6F006B000000");
    // Sources() knows no address for "beta", so the column stays empty and the insert still
    // succeeds.
    EXPECT_EQ(Rows("SELECT SERVERADDRESS FROM SCRIPTACTION_EX WHERE SERVERNAME = 'beta'"), "");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_receiver.Count(), 4);
}

TEST_P(ArchiveTest, ATextCutToItsColumnKeepsEveryCharacterWhole)
{
    ASSERT_TRUE(Archive().Open());
    for (const auto& [text, stored] : test::ColumnCuts()) {
        ASSERT_TRUE(Archive().ArchiveAlarm(text, u"Critical"_s, {}, {}));
        // There is no WHERE: the table must hold this pass's row alone, which the deletes at the
        // end of the loop see to.
        EXPECT_EQ(Rows("SELECT ALARMTITLE FROM ALARMDATA_EX"), stored) << stored;
        qint32 index = 0;
        ASSERT_TRUE(Archive().ArchiveReportData(m_clock.now(), index, 0, u"admin"_s, u"pc"_s, u"Linux"_s, u"alpha"_s,
            u"Disks"_s, u"R1"_s, u"Usage"_s, text, QByteArray("a\0\0\0", 4)));
        EXPECT_EQ(Rows("SELECT ENTRYDESCR FROM REPORTDATA_EX"), stored) << stored;
        ASSERT_TRUE(Archive().AddTrendingData(text, u"C:"_s, u"Used"_s, 1, m_clock.now(), false));
        EXPECT_EQ(Rows("SELECT TRENDINGDISPLAY FROM TRENDING_EX"), stored) << stored;
        ASSERT_TRUE(Archive().ArchiveScriptAction(text, text, text, { u"ok"_s }));
        EXPECT_EQ(
            Rows("SELECT SERVERNAME, SCRIPTTITLE, DATATYPE FROM SCRIPTACTION_EX"), stored + "|" + stored + "|" + stored)
            << stored;
        for (const char* table : { "ALARMDATA_EX", "REPORTDATA_EX", "TRENDING_EX", "SCRIPTACTION_EX" })
            Rows(std::string("DELETE FROM ") + table);
    }
}

// The console user and the agent's address, as long as a definition may
// hold it, are cut as their columns take them: PostgreSQL refuses a longer
// text where SQLite would keep it.
TEST_P(ArchiveTest, ALongConsoleUserAndAgentAddressAreCutToTheirColumnsInBothActionTables)
{
    for (const auto& [text, stored] : test::ColumnCuts()) {
        ArchiveSources sources = Sources();
        sources.processUser = [user = text] { return user; };
        sources.serverAddress = [address = text](const QString&) { return address; };
        // The sources are handed over at construction, so this test needs archives of its own
        // instead of Archive(). The source name is the same, so Rows() reads what they store.
        CODBCArchive archive(m_lookup, m_folders, Services(u"Archive"_s), sources);
        ASSERT_TRUE(archive.Open());
        EXPECT_TRUE(
            archive.ArchiveCustomDisplayAction(u"alpha"_s, u"Disks"_s, u"Free space"_s, u"Results"_s, { u"x"_s }));
        // The user text is built as "<process> on console-pc as admin". The process name alone
        // passes 255 units here, so the cut falls inside it and the rest does not show.
        EXPECT_EQ(Rows("SELECT USERNAME, SERVERADDRESS FROM CUSDSPACTION_EX"), stored + "|" + stored) << stored;
        EXPECT_TRUE(archive.ArchiveScriptAction(u"alpha"_s, u"Script"_s, u"Shell Output"_s, { u"ok"_s }));
        EXPECT_EQ(Rows("SELECT USERNAME, SERVERADDRESS FROM SCRIPTACTION_EX"), stored + "|" + stored) << stored;
        for (const char* table : { "CUSDSPACTION_EX", "SCRIPTACTION_EX" })
            Rows(std::string("DELETE FROM ") + table);
    }
}

TEST_P(ArchiveTest, UserFilesAreKeyedByTheRegisterListedReadWholeAndDeleted)
{
    ASSERT_TRUE(Archive().Open());
    ArchiveUserFileList list;
    // With no rows at all the answer is false. Once the table holds something, a title without
    // files gives true and an empty list, as checked below.
    EXPECT_FALSE(Archive().ListUserFiles(u"Custom Displays"_s, list)) << "an empty table";

    // These are 2,621,440 characters, or 5,242,880 bytes as UTF-16, to show that a large value is
    // written and read whole.
    const QStringList big = randomLines(5 * 1024 * 1024 / 2);
    ASSERT_TRUE(Archive().ArchiveUserFile(u"admin"_s, u"Library"_s, u"Custom Displays"_s, big, nullptr));
    // The index can be written out because the clock is fixed and the user, owner and title are
    // constants.
    EXPECT_EQ(Rows("SELECT ENTRYINDEX, ENTRYUSER, ENTRYOWNER, ENTRYTITLE FROM USERFILES_EX"),
        "-1794460148|admin|Library|Custom Displays");
    // A second save in the same second takes the next index.
    ASSERT_TRUE(Archive().ArchiveUserFile(u"admin"_s, u"Library"_s, u"Custom Displays"_s, { u"small"_s }, nullptr));
    // The second save found -1794460148 taken and moved up by one. The check after this one shows
    // that the clash left no ODBC error entry.
    EXPECT_EQ(Rows("SELECT ENTRYINDEX FROM USERFILES_EX ORDER BY ENTRYINDEX"), "-1794460148\n-1794460147");
    EXPECT_EQ(Logged(u"ODBC Error"_s), 0);

    EXPECT_TRUE(Archive().ListUserFiles(u"Other"_s, list));
    EXPECT_TRUE(list.indexes.isEmpty());
    ASSERT_TRUE(Archive().ListUserFiles(u"Custom Displays"_s, list));
    EXPECT_EQ(list.indexes.size(), 2);
    EXPECT_EQ(list.users, QStringList({ u"admin"_s, u"admin"_s }));
    EXPECT_EQ(list.times.size(), 2);

    QStringList lines;
    ASSERT_TRUE(Archive().GetUserFile(-1794460148, lines));
    EXPECT_EQ(lines, big);
    EXPECT_FALSE(Archive().GetUserFile(12345, lines));
    EXPECT_TRUE(Archive().DeleteUserFile(-1794460148));
    EXPECT_TRUE(Archive().DeleteUserFile(12345)) << "deleting a missing index is no failure";
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM USERFILES_EX"), "1");
}

class ProgressText : public ArchiveProgress {
public:
    QString GetMessage() const override { return m_message; }
    void SetMessage(const QString& message) override { m_message = message; }
    // The starting text ends in two spaces and the archive appends " to ..." to it, which gives
    // the three spaces the test expects.
    QString m_message = u"Saving Custom Displays  "_s;
};

TEST_P(ArchiveTest, SavingAUserFileReportsItsSizeToTheProgressWindow)
{
    ASSERT_TRUE(Archive().Open());
    ProgressText progress;
    ASSERT_TRUE(
        Archive().ArchiveUserFile(u"admin"_s, u"Library"_s, u"Custom Displays"_s, randomLines(1000), &progress));
    // The size is read back instead of computed, as compression may make it smaller than the text.
    const std::string stored = Rows("SELECT length(ENTRYTEXT) FROM USERFILES_EX");
    EXPECT_EQ(progress.m_message,
        u"Saving Custom Displays   to %1 (%2 bytes)"_s.arg(Archive().GetDataSourceName(),
            QString::fromStdString(text::FormatNumber(static_cast<std::uint32_t>(std::stoul(stored))))));
    EXPECT_TRUE(progress.m_message.contains(u","_s)) << "a size of four digits or more is grouped";
}

TEST_P(ArchiveTest, ReportRunsAreStoredListedDescribedReadWholeAndDeleted)
{
    ASSERT_TRUE(Archive().Open());
    // The run's time differs from the clock's 07:08:09, so the checks tell which of the two is
    // used: the index comes from the clock, the listed times from the run.
    const QDateTime run(QDate(2024, 5, 6), QTime(7, 0, 0, 250));
    qint32 index = 0;
    // "a", an empty line, "b": a NUL NUL NUL b NUL.
    const QByteArray lines("a\0\0\0\0\0\0\0b\0\0\0", 12);
    // Index 0 asks the archive to make one and return it in "index"; the next two calls hand it
    // back and so join the same run.
    ASSERT_TRUE(Archive().ArchiveReportData(run, index, 0, u"admin"_s, u"pc"_s, u"Linux"_s, u"alpha"_s, u"Disks"_s,
        u"R1"_s, u"Usage"_s, u"first"_s, lines));
    EXPECT_EQ(index, CODBCArchive::MakeEntryIndex(m_clock.now(), u"admin"_s, u"Disks"_s));
    // 150 lines of 999 random characters, each ended by a NUL: 300,000 bytes
    // that do not compress.
    QStringList noiseLines;
    QByteArray noise;
    for (int line = 0; line < 150; ++line) {
        QString text;
        for (int unit = 0; unit < 999; ++unit) {
            const auto value = static_cast<char16_t>(QRandomGenerator::global()->bounded(1, 0x10000));
            // Zero is left out, as a NUL would end the line early. Surrogates are not, so unpaired
            // ones must survive too.
            text.append(QChar(value));
            // Low byte first, the order the stored text has.
            noise.append(static_cast<char>(value & 0xFF)).append(static_cast<char>(value >> 8));
        }
        noise.append(2, '\0');
        noiseLines.append(text);
    }
    ASSERT_EQ(noise.size(), 300000);
    ASSERT_TRUE(Archive().ArchiveReportData(run, index, 1, u"admin"_s, u"pc"_s, u"Linux"_s, u"alpha"_s, u"Disks"_s,
        u"R2"_s, u"Noise"_s, u"first"_s, noise));
    ASSERT_TRUE(Archive().ArchiveReportData(run, index, 0, u"admin"_s, u"pc"_s, u"Linux"_s, u"beta"_s, u"Disks"_s,
        u"R1"_s, u"Usage"_s, u"first"_s, QByteArray(100, 'x')));
    EXPECT_EQ(Rows("SELECT ENTRYSEQUENCE, ENTRYFLAG, RECORDSIZE, " + Hex("RECORDDATA")
                  + " FROM REPORTDATA_EX WHERE RECORDCODE = 'R1' AND ENTRYSERVER = 'alpha'"),
        "0|0|12|610000000000000062000000");
    EXPECT_EQ(Rows("SELECT ENTRYFLAG, RECORDSIZE FROM REPORTDATA_EX WHERE ENTRYSERVER = 'beta'"), "0|100");

    // A second run in the same second gets an index of its own.
    qint32 second = 0;
    // "second" is 0, so the archive makes a new index. Clock, user and title are the same as for
    // the first run, so that run's index is taken and must be passed over.
    ASSERT_TRUE(Archive().ArchiveReportData(run, second, 0, u"admin"_s, u"pc"_s, u"Linux"_s, u"alpha"_s, u"Disks"_s,
        u"R1"_s, u"Usage"_s, QString(), lines));
    EXPECT_NE(second, index);

    ArchiveReportList list;
    ASSERT_TRUE(Archive().ListReports(u"Disks"_s, list));
    // The three are "index" with alpha, "index" with beta, and "second" with alpha. R1 and R2 of
    // alpha's first run are one entry.
    EXPECT_EQ(list.indexes.size(), 3) << "two agents of one run are two entries";
    EXPECT_EQ(list.indexes.count(index), 2);
    EXPECT_EQ(list.times.value(0), u"2024-05-06 07:00:00"_s);
    // A title without reports is no failure, and the three entries from the call above must be
    // gone from the list.
    ASSERT_TRUE(Archive().ListReports(u"None"_s, list));
    EXPECT_TRUE(list.indexes.isEmpty());

    ASSERT_TRUE(Archive().SetReportDescription(index, u"checked"_s));
    QString time;
    QString platform;
    QString server;
    QString computer;
    QString description;
    ASSERT_TRUE(Archive().GetReportEntry(index, time, platform, server, computer, description));
    EXPECT_EQ(time, u"06-05-2024 07:00:00"_s);
    EXPECT_EQ(description, u"checked"_s);
    EXPECT_EQ(platform, u"Linux"_s);

    QString code;
    QString title;
    QStringList read;
    ASSERT_TRUE(Archive().GetReportData(index, 0, code, title, read));
    // Three NULs stand between "a" and "b": one ends "a", the other two are the empty line, which
    // must come back as one entry.
    EXPECT_EQ(read, QStringList({ u"a"_s, QString(), u"b"_s }));
    EXPECT_EQ(code, u"R1"_s);
    ASSERT_TRUE(Archive().GetReportData(index, 1, code, title, read));
    EXPECT_EQ(Rows("SELECT ENTRYFLAG, RECORDSIZE, length(RECORDDATA) FROM REPORTDATA_EX WHERE RECORDCODE = 'R2'"),
        IsPostgres() ? "0|300000|300000" : "0|300000|300000");
    EXPECT_EQ(title, u"Noise"_s);
    EXPECT_EQ(read, noiseLines);

    // Deletes by index, so the rows of both agents go: three of the four, leaving the second
    // run's.
    ASSERT_TRUE(Archive().DeleteReport(index));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM REPORTDATA_EX"), "1");
    EXPECT_EQ(Logged(u"ODBC Error"_s), 0);
}

TEST_P(ArchiveTest, ADroppedTableGivesOneErrorEntryWithTheOperationsTitle)
{
    ASSERT_TRUE(Archive().Open());
    ASSERT_TRUE(Archive().ArchiveAlarm(u"a"_s, u"b"_s, {}, {}));
    // Dropped behind the archive's back while it is open, so the failure comes with the next write
    // and not at Open().
    Rows("DROP TABLE ALARMDATA_EX");
    const size_t before = m_log.Entries().size();
    EXPECT_FALSE(Archive().ArchiveAlarm(u"a"_s, u"b"_s, {}, {}));
    // A fatal check, since back() on the next line needs the new entry.
    ASSERT_EQ(m_log.Entries().size(), before + 1);
    const CLogEntry& entry = *m_log.Entries().back();
    EXPECT_EQ(entry.GetTitle(), u"ODBC Error"_s);
    const QString text = entry.GetLines().join(u'\n');
    EXPECT_TRUE(text.contains(u"Archive Sent Alarm"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1=2"_s)) << text.toStdString();
}

TEST_P(ArchiveTest, AfterTheDatabaseServerRestartsTheNextWriteIsStored)
{
    if (!IsPostgres())
        GTEST_SKIP() << "a SQLite database has no server to lose";
    ASSERT_TRUE(Archive().Open());
    ASSERT_TRUE(Archive().ArchiveAlarm(u"before"_s, u"b"_s, {}, {}));
    std::string error;
    // The restart cuts the connection the archive holds, without the archive being told. The next
    // write has to cope with that and still store its row.
    ASSERT_TRUE(RestartServer(error)) << error;
    EXPECT_TRUE(Archive().ArchiveAlarm(u"after"_s, u"b"_s, {}, {}));
    EXPECT_TRUE(Archive().ArchiveAlarm(u"later"_s, u"b"_s, {}, {}));
    // One row from before and two from after: none lost in the restart, none stored twice by a
    // repeat.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ALARMDATA_EX"), "3");
}

TEST_P(ArchiveTest, AWorkerAddsTrendingSamplesWhileTheUserInterfaceArchives)
{
    // Written before Open(), which would otherwise define the source itself. The file must be the
    // one Query() opens, or Rows() would read another database.
    if (!IsPostgres()) {
        // Thousands of commits: the data source writes without waiting for the disk.
        test::addDataSource(test::systemDataSourcesFile(), SourceName(u"Archive"_s).toStdString(),
            "Driver=SQLite3\nSyncPragma=OFF\nDatabase=" + m_folders.GetCommonWorkFolder().toStdString() + "/"
                + SourceName(u"Archive"_s).toStdString() + ".db\n");
    }
    ASSERT_TRUE(Archive().Open());
    constexpr int kSamples = 5000;
    std::atomic<int> stored { 0 };
    // Archive() was built above, so both threads find the object made and neither creates it.
    std::thread worker([this, &stored] {
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0, 1));
        for (int sample = 0; sample < kSamples; ++sample) {
            // One sample a minute, each day's own values, so none merges or is dropped.
            stored += Archive().AddTrendingData(
                          u"Disks"_s, u"C:"_s, u"Used"_s, sample, start.addSecs(qint64 { sample } * 60), false)
                ? 1
                : 0;
        }
    });
    int actions = 0;
    ArchiveUserFileList list;
    // Keeps archiving while the worker runs. The limit of 2000 ends the loop even when a sample
    // failed and "stored" can no longer reach 5000.
    while (stored.load() < kSamples && actions < 2000) {
        EXPECT_TRUE(Archive().ArchiveScriptAction(u"alpha"_s, u"Script"_s, u"Shell Output"_s, { u"ok"_s }));
        ++actions;
        Archive().ListUserFiles(u"x"_s, list);
        // Delivers the events posted so far on this thread, the receiver's own.
        QCoreApplication::processEvents();
    }
    worker.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(stored.load(), kSamples);
    QStringList values;
    QList<qint64> times;
    ASSERT_TRUE(Archive().GetTrendingData(
        u"Disks"_s, u"C:"_s, u"Used"_s, std::numeric_limits<double>::max(), 0, 0, 0x7F, times, values));
    EXPECT_EQ(values.size(), kSamples);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCRIPTACTION_EX"), std::to_string(actions));
    // One event for each script action; the worker's samples raise none.
    EXPECT_EQ(m_receiver.Count(), actions);
    EXPECT_TRUE(m_receiver.OnlyOwnThread());
    EXPECT_EQ(Logged(u"ODBC Error"_s), 0);
}

// The progress window of a definitions manager's save.
class ManagerMessages final : public definitions::ManagerProgress {
public:
    void Step(int, const QString& message) override { text = message; }
    QString GetMessage() const override { return text; }
    void SetMessage(const QString& message) override { text = message; }
    QString text;
};

TEST_P(ArchiveTest, AManagersSaveBecomesAUserFileReportedInItsProgress)
{
    ASSERT_TRUE(Archive().Open());
    DefinitionFileArchive files(Archive());
    ManagerMessages progress;
    // Gives the message its start, to which the save adds " to " and the rest.
    progress.Step(4, u"Archiving"_s);
    ASSERT_TRUE(files.ArchiveUserFile(u"joe"_s, u"Library: Sales"_s, u"Custom Displays"_s, { u"line"_s }, progress));
    EXPECT_EQ(Rows("SELECT ENTRYUSER, ENTRYOWNER, ENTRYTITLE FROM USERFILES_EX"), "joe|Library: Sales|Custom Displays");
    EXPECT_TRUE(progress.text.startsWith(u"Archiving to "_s)) << progress.text.toStdString();
    Archive().Close();
    EXPECT_FALSE(files.ArchiveUserFile(u"joe"_s, u"joe"_s, u"Custom Displays"_s, { u"line"_s }, progress));
}

// Each test above runs three times. All of them belong to one suite, so both PostgreSQL backends
// use one server, which stops after the last test.
INSTANTIATE_TEST_SUITE_P(Backends, ArchiveTest,
    testing::Values(Backend::Sqlite, Backend::Postgres, Backend::PostgresAnsi), test::BackendName);

} // namespace codbc_archive_test
} // namespace tw::archive
