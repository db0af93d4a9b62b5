/*
 * Exercises opening ODBC data sources, defining the ones that are not there yet, and creating or
 * upgrading tables, against real SQLite and PostgreSQL drivers. The fixture gives each test its
 * own home, folders, lookup and captured log, and a test then opens a local database object on
 * them. Control mostly runs from Open to CheckTable or Run, and the outcome is read from three
 * places: the return value, the titled log entries, and the configuration and database files on
 * disk. Open has to succeed before tables can be checked. Several tests also follow a password
 * through the log and the error text to see that only its masked form appears.
 */
#include "console/archive/CODBCDatabaseBase.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/core/ProgramFolders.h"
#include "console/core/tests/LogCapture.h"
#include "testing/PostgresServer.h"
#include "testing/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_database_base_test {

using test::TestDatabase;

// Each row gives a column's name, its ODBC type code, its size as text or null when it takes none,
// and whether its values must be unique. The tests below count missing columns against these five,
// so a new row changes the expected numbers of log entries.
constexpr ODBCColumnDef kFullColumns[] = {
    { "ENTRYINDEX", 4, nullptr, true },
    { "STAMP", 9, nullptr, false },
    { "NAME", 12, "100", false },
    { "NOTES", 12, "255", false },
    { "DATA", -4, nullptr, false },
};

// Every line of every entry, and the titles, as one text.
QString allText(tw::test::LogCapture& log)
{
    // Titles and lines are searched together because a password or message could turn up in
    // either. The line breaks keep the end of one entry from running into the start of the next
    // and forming a match that no entry holds.
    QString text;
    for (const auto& entry : log.Entries()) {
        text += entry->GetTitle() + QChar(u'\n') + entry->GetLines().join(QChar(u'\n')) + QChar(u'\n');
    }
    return text;
}

// Holds one title's lines; empty when there is none.
QStringList linesOf(tw::test::LogCapture& log, const QString& title, size_t which = 0)
{
    const auto entries = log.WithTitle(title);
    // An index past the last entry gives an empty list as well, so a missing entry shows up as a
    // failed expectation instead of a read beyond the end.
    return which < entries.size() ? entries[which]->GetLines() : QStringList();
}

// Every test starts from the program's data sources as they were and on a
// home of its own, so the data sources a test defines and the database files
// they make in the work folder go with it.
class DatabaseBaseFixture : public testing::Test {
protected:
    // The folders enter the data folder in m_home, which puts the current
    // folder back when it goes.
    void SetUp() override { ASSERT_TRUE(m_folders.Init()); }

    // A system data source on a fresh SQLite database.
    std::string addSqliteSource(const std::string& name)
    {
        // The source name also picks the database, so tests that use different names do not share
        // tables. The text is the body of the source's section in the data sources file.
        test::addDataSource(test::systemDataSourcesFile(), name,
            "Driver=SQLite3\nDescription=Archive test\nDatabase=" + test::freshDatabase(name) + "\n");
        return name;
    }

    // First: it makes the shared configuration, whose own home the private one then overrides.
    const test::KeptDataSources m_sources;
    // Members are destroyed in the reverse of this order. The lookup and the folders therefore go
    // before the home they work in, and the kept data sources go last, once the private home no
    // longer overrides the shared configuration.
    const testsupport::TempHome m_home;
    tw::test::LogCapture m_log;
    CProgramFolders m_folders;
    // Each test builds its database object as a local on top of this lookup and the folders, so
    // that object is gone before either of them is destroyed.
    CODBCLookup m_lookup;
};

TEST_F(DatabaseBaseFixture, CreatesAMissingTableAndRegistersItWithTheLookup)
{
    TestDatabase database(m_lookup, m_folders);
    QString error;
    ASSERT_TRUE(database.Open(QString::fromStdString(addSqliteSource("create_test")), u"Archive"_s, 0, error, true))
        << error.toStdString();
    // Asserting the absence first shows that CheckTable takes its creating path here and not the
    // upgrading one.
    EXPECT_FALSE(database.TableExists(u"ALARMDATA_EX"_s));
    EXPECT_TRUE(database.CheckTable(u"ALARMDATA_EX"_s, kFullColumns, 5));

    const QString action = QStringLiteral("Creating table ALARMDATA_EX in create_test");
    ASSERT_EQ(m_log.WithTitle(action).size(), 2u);
    const QStringList columns = linesOf(m_log, action, 1);
    ASSERT_EQ(columns.size(), 5);
    EXPECT_TRUE(columns[0].startsWith(u"ENTRYINDEX"_s)) << columns[0].toStdString();
    EXPECT_TRUE(columns[2].endsWith(u"(100)"_s)) << columns[2].toStdString();
    EXPECT_TRUE(database.Run(u"INSERT INTO ALARMDATA_EX (ENTRYINDEX, NAME) VALUES (1, 'a')"_s));
    // The repeated ENTRYINDEX of 1 has to be refused. This is how the test sees that the unique
    // flag of the definition reached the table itself.
    EXPECT_FALSE(database.Run(u"INSERT INTO ALARMDATA_EX (ENTRYINDEX, NAME) VALUES (1, 'b')"_s)) << "unique constraint";

    // CheckTable also enters the table in the lookup, which tells upper from lower case in column
    // names: NAME is found and name is not. Of the two columns asked about, only DATA counts as
    // long.
    EXPECT_TRUE(m_lookup.IsTable(u"ALARMDATA_EX"_s));
    EXPECT_TRUE(m_lookup.IsColumn(u"ALARMDATA_EX"_s, u"NAME"_s));
    EXPECT_FALSE(m_lookup.IsColumn(u"ALARMDATA_EX"_s, u"name"_s));
    EXPECT_TRUE(m_lookup.IsLongColumn(u"ALARMDATA_EX"_s, u"DATA"_s));
    EXPECT_FALSE(m_lookup.IsLongColumn(u"ALARMDATA_EX"_s, u"NAME"_s));
}

TEST_F(DatabaseBaseFixture, AddsEachMissingColumnAndTriesEveryOneWhenOneFails)
{
    TestDatabase database(m_lookup, m_folders);
    QString error;
    ASSERT_TRUE(database.Open(QString::fromStdString(addSqliteSource("upgrade_test")), u"Archive"_s, 0, error, true));
    // T1 lacks NAME and NOTES of the five columns, both of which SQLite can add. T2 has only NAME,
    // so its missing columns include the unique ENTRYINDEX.
    ASSERT_TRUE(database.Run(u"CREATE TABLE T1 (ENTRYINDEX INTEGER, STAMP TIMESTAMP, DATA BLOB)"_s));
    ASSERT_TRUE(database.Run(u"CREATE TABLE T2 (NAME VARCHAR(100))"_s));

    EXPECT_TRUE(database.CheckTable(u"T1"_s, kFullColumns, 5));
    const QString action = QStringLiteral("Upgrading table T1 in upgrade_test");
    // One entry is logged for each added column, so two missing columns give two entries, in the
    // order of the definitions.
    ASSERT_EQ(m_log.WithTitle(action).size(), 2u);
    EXPECT_TRUE(linesOf(m_log, action, 0).join(QChar(u'\n')).contains(u"ALTER TABLE T1 ADD COLUMN NAME"_s));
    EXPECT_TRUE(linesOf(m_log, action, 1).join(QChar(u'\n')).contains(u"ALTER TABLE T1 ADD COLUMN NOTES"_s));
    // The log only tells what was attempted. Selecting the columns shows that they are now in the
    // table.
    EXPECT_TRUE(database.Run(u"SELECT NAME, NOTES FROM T1"_s));

    // SQLite cannot add a UNIQUE column: that addition fails, the next is still made.
    EXPECT_FALSE(database.CheckTable(u"T2"_s, kFullColumns, 5));
    // Four entries for four missing columns: ENTRYINDEX, STAMP, NOTES and DATA. The failed
    // addition is logged like the others, so the count is also what shows that the loop went on
    // after it.
    EXPECT_EQ(m_log.WithTitle(u"Upgrading table T2 in upgrade_test"_s).size(), 4u);
    EXPECT_FALSE(m_log.WithTitle(u"ODBC Error"_s).empty());
    // ENTRYINDEX is the one column that stays missing. The select on the next line finds the three
    // that came after it in the definitions.
    EXPECT_FALSE(database.Run(u"SELECT ENTRYINDEX FROM T2"_s));
    EXPECT_TRUE(database.Run(u"SELECT STAMP, NOTES, DATA FROM T2"_s));
}

TEST_F(DatabaseBaseFixture, AColumnOfAnUnmappedTypeFailsTheCheckWithALogLine)
{
    TestDatabase database(m_lookup, m_folders);
    QString error;
    ASSERT_TRUE(database.Open(QString::fromStdString(addSqliteSource("unmapped_test")), u"Archive"_s, 0, error, true));
    // NAME can be mapped and stands first, FLAG cannot. The check must not leave behind a table
    // with only the columns it could map, which the last expectation confirms.
    const ODBCColumnDef columns[] = { { "NAME", 12, "10", false }, { "FLAG", -7, nullptr, false } };
    EXPECT_FALSE(database.CheckTable(u"T3"_s, columns, 2));
    EXPECT_TRUE(allText(m_log).contains(u"Column FLAG has SQL type -7, for which the driver names no type."_s));
    EXPECT_FALSE(database.TableExists(u"T3"_s));
}

TEST_F(DatabaseBaseFixture, DescribesTheDriverWithEveryPairAndTheTypeMappings)
{
    TestDatabase database(m_lookup, m_folders);
    QString error;
    const QString source
        = QStringLiteral("DSN=%1;PWD=secret;").arg(QString::fromStdString(addSqliteSource("describe_test")));
    ASSERT_TRUE(database.Open(source, u"Archive"_s, 2, error, true)) << error.toStdString();
    // The connect string is handed back with the password replaced by asterisks, and the source
    // name is taken from its DSN part. The log title further down uses the same masked form.
    EXPECT_EQ(database.GetConnect(), QStringLiteral("DSN=describe_test;PWD=********;"));
    EXPECT_EQ(database.GetDataSourceName(), QStringLiteral("describe_test"));

    const QStringList lines
        = linesOf(m_log, QStringLiteral("Opening ODBC Data Source: DSN=describe_test;PWD=********;"));
    const QString text = lines.join(QChar(u'\n'));
    // Only the labels are checked, because the values beside them depend on the installed driver
    // and driver manager.
    for (const char* label :
        { "Connect", "Data Source", "Database Name", "Database username", "DBMS product name", "Driver filename",
            "Driver ODBC support", "Driver manager ODBC conformance", "File usage", "Maximum active connections",
            "Maximum active statements", "Read/Write status", "Server name", "Tables", "Data Type Mappings" }) {
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label;
    }
    for (const char* type : { "SQL_DATETIME", "SQL_INTEGER", "SQL_LONGVARCHAR", "SQL_LONGVARBINARY", "SQL_VARCHAR" }) {
        EXPECT_TRUE(database.TypeMappings().join(QChar(u'\n')).contains(QLatin1String(type))) << type;
    }
    // The search covers the titles and lines of every captured entry, so one unmasked copy of the
    // connect string anywhere would fail the test.
    EXPECT_FALSE(allText(m_log).contains(u"secret"_s));
}

TEST_F(DatabaseBaseFixture, AConnectStringEndingWithTheSourceNameOpensThatSource)
{
    // In both strings the source name runs to the end with no closing ";". In the first it is the
    // only part, in the second it follows a UID part.
    for (const char* name : { "last_test", "after_test" }) {
        const QString source = QString::fromStdString(addSqliteSource(name));
        // Making one side a std::string compares the characters. Two plain char pointers would
        // compare addresses.
        const QString connect = name == std::string("last_test") ? u"DSN="_s + source : u"UID=me;DSN="_s + source;
        TestDatabase database(m_lookup, m_folders);
        QString error;
        ASSERT_TRUE(database.Open(connect, u"Archive"_s, 0, error, true)) << name << ": " << error.toStdString();
        EXPECT_EQ(database.GetDataSourceName(), source);
        EXPECT_TRUE(database.Run(u"CREATE TABLE X (A INTEGER)"_s));
    }
    // An entry with this title would mean that the name was cut wrongly and a new source was
    // defined under the wrong one. The log spans both rounds, so one check covers them.
    EXPECT_TRUE(allText(m_log).indexOf(u"Defining ODBC data source"_s) < 0) << allText(m_log).toStdString();
}

// A data source whose name comes after the first 4 KB of names in odbc.ini
// is the user's: the open finds it and leaves it as it stands, rather than
// writing a SQLite source over it.
TEST_F(DatabaseBaseFixture, ASourcePastManyOthersIsFoundAndKept)
{
    // The prefix has 16 characters, so 300 names with their numbers come to 4800 + 790 = 5590
    // characters even without separators, well past 4096. The source under test is added after
    // them.
    for (int source = 0; source < 300; ++source) {
        test::addDataSource(test::systemDataSourcesFile(), "crowding_source_" + std::to_string(source),
            "Driver=SQLite3\nDatabase=/nonexistent.db\n");
    }
    const std::string name = addSqliteSource("past_crowd_test");
    EXPECT_TRUE(CODBCDatabaseBase::IsDataSourceDefined(QString::fromStdString(name)));
    TestDatabase database(m_lookup, m_folders);
    QString error;
    ASSERT_TRUE(database.Open(QString::fromStdString(name), u"Archive"_s, 0, error, true)) << error.toStdString();
    EXPECT_TRUE(allText(m_log).indexOf(u"Defining ODBC data source"_s) < 0) << allText(m_log).toStdString();
    const std::string file = testsupport::readFile(test::systemDataSourcesFile());
    // The text from the section header onwards must begin with the driver and description written
    // by the fixture. A source defined by Open would carry another description, as it was given
    // "Archive". If the header is gone, substr throws and the test fails.
    const std::string section = file.substr(file.find("[" + name + "]"));
    EXPECT_TRUE(section.starts_with("[" + name + "]\nDriver=SQLite3\nDescription=Archive test\n")) << section;
    EXPECT_TRUE(database.Run(u"CREATE TABLE X (A INTEGER)"_s));
    // A source defined by Open keeps its database in the work folder under the source's own name.
    // No such file there means that the rows went to the database the user had configured.
    EXPECT_FALSE(QFile::exists(m_folders.GetCommonWorkFolder() + u"/past_crowd_test.db"_s));
}

TEST_F(DatabaseBaseFixture, AFailedOpenIsReportedWithoutThePassword)
{
    // The source is known but its driver library does not exist, so the failure comes while
    // connecting and not from a missing definition.
    test::addDataSource(test::systemDataSourcesFile(), "broken_test", "Driver=/nonexistent/driver.so\n");
    TestDatabase database(m_lookup, m_folders);
    QString error;
    EXPECT_FALSE(database.Open(u"DSN=broken_test;PWD=secret;"_s, u"Archive"_s, 1, error, false));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(database.IsOpen());
    // The connect string shows up in an entry's title, in the error report and possibly in the
    // returned error, and each of the three is checked for the masked form or for the absence of
    // the password.
    EXPECT_EQ(linesOf(m_log, u"ODBC data source \"DSN=broken_test;PWD=********;\"."_s),
        QStringList { u"Exception opening database"_s });
    const QString report = linesOf(m_log, u"ODBC Error"_s).join(QChar(u'\n'));
    EXPECT_TRUE(report.contains(u"Failed to open ODBC data source DSN=broken_test;PWD=********;"_s))
        << report.toStdString();
    EXPECT_FALSE(allText(m_log).contains(u"secret"_s));
    EXPECT_FALSE(error.contains(u"secret"_s));
}

TEST_F(DatabaseBaseFixture, NoLogFileHoldsThePasswordOfAConnectString)
{
    // The captured log is not enough here, since this test is about what reaches the disk. A real
    // log with a folder of its own is registered in its place for the length of the test.
    const QString logFolder = QDir::currentPath() + u"/password-log"_s;
    QDir().mkpath(logFolder);
    CDiagnosticLog log([] { return QDateTime::currentDateTime(); }, logFolder);
    // Declared after the log it points to, so the registration ends before that log is destroyed.
    const ServiceRootRegistration root({ .diagnosticLog = &log });
    TestDatabase database(m_lookup, m_folders);
    QString error;
    ASSERT_TRUE(
        database.Open(QStringLiteral("DSN=%1;PWD=secret;").arg(QString::fromStdString(addSqliteSource("file_test"))),
            u"Archive"_s, 1, error, true));
    QFile file(logFolder + u"/StartupLogfile.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Finding the masked form first proves that the connect string was written at all. Without it,
    // an empty file would satisfy the next check.
    EXPECT_TRUE(written.contains("PWD=********")) << written.toStdString();
    EXPECT_FALSE(written.contains("secret"));
    log.DiscardQueuedLogEntries();
}

TEST_F(DatabaseBaseFixture, DefinesAnUndefinedSourceAsASystemSourceAndOpensIt)
{
    TestDatabase database(m_lookup, m_folders);
    QString error;
    // The name must be unknown beforehand, otherwise Open would use the existing source and define
    // nothing. The check after Open also shows that names are compared with their case.
    EXPECT_FALSE(CODBCDatabaseBase::IsDataSourceDefined(u"Defined Archive"_s));
    ASSERT_TRUE(database.Open(u"Defined Archive"_s, u"Tarnwell archive"_s, 1, error, true)) << error.toStdString();
    EXPECT_TRUE(CODBCDatabaseBase::IsDataSourceDefined(u"Defined Archive"_s));
    EXPECT_FALSE(CODBCDatabaseBase::IsDataSourceDefined(u"defined archive"_s));

    const QString file = m_folders.GetCommonWorkFolder() + u"/Defined Archive.db"_s;
    const QStringList lines = linesOf(m_log, u"Defining ODBC data source \"Defined Archive\"."_s);
    ASSERT_EQ(lines.size(), 8) << lines.join(QChar(u'\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"ODBC Driver"_s) && lines[0].endsWith(u": SQLite3"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u": "_s + file));
    EXPECT_TRUE(lines[2].endsWith(u": DSN=Defined Archive"_s));
    EXPECT_TRUE(lines[3].contains(u": Description=Tarnwell archive (Automatically created "_s));
    EXPECT_TRUE(lines[4].endsWith(u": Database="_s + file));
    EXPECT_EQ(lines[5], u"..."_s);
    EXPECT_EQ(lines[7], u"System DSN \"Defined Archive\" successfully added."_s);
    EXPECT_TRUE(testsupport::readFile(test::systemDataSourcesFile()).find("[Defined Archive]") != std::string::npos);
    EXPECT_TRUE(database.Run(u"CREATE TABLE X (A INTEGER)"_s));
    // Checked after CREATE TABLE, so that something has surely been written to the database by
    // then.
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DatabaseBaseFixture, OpensASourceNamedBeyondAsciiAsItDefinedIt)
{
    // The first name has a character that still fits in one byte, the second has only characters
    // that do not. Together they catch a conversion that works for Latin-1 alone as well as one
    // that keeps only low bytes.
    for (const QString& name : { u"Donn\u00E9es"_s, u"\u6570\u636E"_s }) {
        TestDatabase database(m_lookup, m_folders);
        QString error;
        ASSERT_TRUE(database.Open(name, u"Archive"_s, 0, error, true))
            << name.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(CODBCDatabaseBase::IsDataSourceDefined(name));
        EXPECT_TRUE(database.Run(u"CREATE TABLE X (A INTEGER)"_s));
        EXPECT_TRUE(QFile::exists(m_folders.GetCommonWorkFolder() + u'/' + name + u".db"_s)) << name.toStdString();
    }
}

// The connect string's database file beyond ASCII is the file that takes the
// rows, not one named by the low bytes of its characters.
TEST_F(DatabaseBaseFixture, OpensTheDatabaseFileTheConnectStringNamesBeyondAscii)
{
    const QString source = QString::fromStdString(addSqliteSource("named_file_test"));
    for (const QString& file : { u"Donn\u00E9es.db"_s, u"\u6570.db"_s }) {
        // The folder is emptied for each round, so the listing at the end can hold only what this
        // round created.
        const QString where = QDir::currentPath() + u"/named"_s;
        QDir(where).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(where));
        TestDatabase database(m_lookup, m_folders);
        QString error;
        // The source already names a database of its own. The Database part of the connect string
        // has to win over it.
        ASSERT_TRUE(
            database.Open(u"DSN="_s + source + u";Database="_s + where + u'/' + file, u"Archive"_s, 0, error, true))
            << file.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(database.Run(u"CREATE TABLE X (A INTEGER)"_s));
        EXPECT_TRUE(database.Run(u"INSERT INTO X VALUES (1)"_s));
        database.Close();
        // Comparing the whole listing catches a stray file as well as a missing one. Reduced to
        // its low byte, U+6570 would be 0x70, and the rows would land in "p.db".
        EXPECT_EQ(QDir(where).entryList(QDir::Files), QStringList { file }) << file.toStdString();
    }
}

TEST_F(DatabaseBaseFixture, DefinesAUserSourceWhenTheSystemFileCannotBeWritten)
{
    // A folder in place of the system file: nobody, root included, can write it.
    const std::string system = test::systemDataSourcesFile();
    // The contents are kept because the data sources file is shared configuration. It is put back
    // right after Open, before any assertion can leave the test.
    const std::string saved = testsupport::readFile(system);
    std::filesystem::remove(system);
    std::filesystem::create_directory(system);
    TestDatabase database(m_lookup, m_folders);
    QString error;
    // The result is stored and asserted only after the file is restored. Asserting here would
    // return early on failure and leave a folder where the file belongs.
    const bool opened = database.Open(u"User Archive"_s, u"Tarnwell archive"_s, 0, error, true);
    std::filesystem::remove(system);
    testsupport::writeFile(system, saved);

    ASSERT_TRUE(opened) << error.toStdString();
    const QStringList lines = linesOf(m_log, u"Defining ODBC data source \"User Archive\"."_s);
    // The report must show both steps in turn: the system source is tried and fails, and the user
    // source that follows ends the report with success.
    EXPECT_TRUE(lines.contains(u"Error adding System DSN \"User Archive\" -"_s))
        << lines.join(QChar(u'\n')).toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), u"User DSN \"User Archive\" successfully added."_s);
    EXPECT_TRUE(testsupport::readFile(test::userDataSourcesFile()).find("[User Archive]") != std::string::npos);
}

TEST_F(DatabaseBaseFixture, ANameThatIsNoPlainFileNameIsNotDefined)
{
    TestDatabase database(m_lookup, m_folders);
    QString error;
    // The name of a new source becomes the name of its database file, so this one would lead out
    // of the work folder. It is refused before a source is written.
    EXPECT_FALSE(database.Open(u"../escape"_s, u"Archive"_s, 0, error, true));
    EXPECT_TRUE(allText(m_log).contains(u"cannot name a database file"_s));
    EXPECT_FALSE(CODBCDatabaseBase::IsDataSourceDefined(u"../escape"_s));
}

// The driver manager and the driver end a name at its ";", so a source
// written by hand as [kept;other] would be opened as the source "kept".
TEST_F(DatabaseBaseFixture, ASourceNamedWithASemicolonNeverOpensAnother)
{
    // The source "kept" has to exist and be usable. Otherwise the open could fail just because
    // nothing was found, and the test would show nothing about names being cut.
    addSqliteSource("kept");
    test::addDataSource(test::systemDataSourcesFile(), "kept;other",
        "Driver=SQLite3\nDescription=Archive test\nDatabase=" + test::freshDatabase("other") + "\n");
    TestDatabase database(m_lookup, m_folders);
    QString error;
    EXPECT_FALSE(database.Open(u"kept;other"_s, u"Archive"_s, 0, error, true));
    EXPECT_FALSE(database.IsOpen());
    EXPECT_EQ(error, u"Data source name \"kept;other\" must not hold \";\"."_s);
}

TEST_F(DatabaseBaseFixture, ChecksTablesOnPostgreSQLThroughPsqlOdbc)
{
    testsupport::PostgresServer server;
    std::string reason;
    // The programs are looked for first, so the server is not started when there are none, and the
    // reason then stays empty. A machine without PostgreSQL skips the test and does not fail it.
    if (testsupport::PostgresServer::findPrograms().empty() || !server.start(reason)) {
        GTEST_SKIP() << "No PostgreSQL server for this test: " << reason;
    }
    // DRIVER={...};Server=...;Port=...;Database=...;Uid=... as a data source.
    const std::string connect = server.connectString();
    // Cuts the value between "key=" and the next ";", so "Port=5433;" gives 5433. The key must be
    // present in the string. A value at the very end is taken up to the end.
    const auto value = [&connect](const std::string& key) {
        const size_t start = connect.find(key + "=") + key.size() + 1;
        return connect.substr(start, connect.find(';', start) - start);
    };
    // Named after the server's port: the driver manager may still hold the
    // definition of an earlier server's source read moments ago.
    const std::string name = "pg_archive_" + value("Port");
    // A psqlODBC data source spells some keys differently from the connect string, so the server
    // and user values move to Servername and Username.
    test::addDataSource(test::systemDataSourcesFile(), name,
        "Driver=PostgreSQL Unicode\nServername=" + value("Server") + "\nPort=" + value("Port")
            + "\nDatabase=postgres\nUsername=" + value("Uid") + "\n");
    TestDatabase database(m_lookup, m_folders);
    QString error;
    ASSERT_TRUE(database.Open(QString::fromStdString(name), u"Archive"_s, 1, error, true)) << error.toStdString();

    // The list of tables is read once per open: the table that is upgraded exists before.
    ASSERT_TRUE(database.Run(u"CREATE TABLE upgrade_ex (entryindex INTEGER, data BYTEA)"_s));
    EXPECT_TRUE(database.CheckTable(u"alarmdata_ex"_s, kFullColumns, 5)) << allText(m_log).toStdString();
    EXPECT_TRUE(database.Run(u"INSERT INTO alarmdata_ex (entryindex, stamp) VALUES (1, '2024-03-05 14:03:09')"_s));
    EXPECT_TRUE(database.CheckTable(u"upgrade_ex"_s, kFullColumns, 5));
    // The table had entryindex and data, so STAMP, NAME and NOTES are added, which makes three
    // entries. The two existing columns are recognised although PostgreSQL keeps them in lower
    // case and the definitions use upper case.
    EXPECT_EQ(m_log.WithTitle(u"Upgrading table upgrade_ex in "_s + QString::fromStdString(name)).size(), 3u);
    EXPECT_TRUE(database.Run(u"SELECT stamp, name, notes FROM upgrade_ex"_s));
    const ODBCColumnDef unmapped[] = { { "FLAG", -7, nullptr, false } };
    // The table exists and has no FLAG column, so this time the unmapped type is met while
    // upgrading, whereas the SQLite test meets it while creating.
    EXPECT_FALSE(database.CheckTable(u"upgrade_ex"_s, unmapped, 1));
    EXPECT_TRUE(allText(m_log).contains(u"Column FLAG has SQL type -7"_s));
    // The lookup answers to the name as the definition writes it, in upper case, and still does so
    // after the failed check above.
    EXPECT_TRUE(m_lookup.IsLongColumn(u"upgrade_ex"_s, u"DATA"_s));
    // The connection is closed before the server stops, so the server does not go away under an
    // open session.
    database.Close();
    server.stop();
}

} // namespace codbc_database_base_test
} // namespace tw::archive
