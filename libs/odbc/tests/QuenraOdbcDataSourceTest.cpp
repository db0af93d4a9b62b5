// Data-source functions of the library, called through dlopen against a
// private SQLite data source.

#include "libs/odbc/tests/QuenraOdbcFixture.h"
#include "testing/EnvironmentOverride.h"
#include "testing/FileSizeLimit.h"
#include "testing/WriterlessFifo.h"

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <filesystem>

namespace tw::odbc::test {
namespace quenra_odbc_data_source_test {

namespace fs = std::filesystem;

// Adds nothing to the fixture; the type gives these tests a suite name of their own.
class QuenraOdbcDataSourceTest : public SqliteFixture { };

TEST_F(QuenraOdbcDataSourceTest, ListsSystemDataSourcesInAnyCaseAndReportsTheEndCode)
{
    Returned names;
    Returned descriptions;
    // The kind is given in capitals here and in small letters in other tests, which shows that
    // case does not matter.
    EXPECT_EQ(api().listAllDataSources("SYSTEM", names.out(), descriptions.out(), m_error), 1);
    EXPECT_EQ(names.entries(), std::vector<std::string> { kDsn });
    // SQLDataSources reports the driver's name as the description, so the Description line of
    // odbc.ini does not appear.
    EXPECT_EQ(descriptions.entries(), std::vector<std::string> { "SQLite3" });
    // Code 100 is SQL_NO_DATA, the normal end of the enumeration. The text is left in the buffer
    // even on success, so callers must judge by the return value.
    EXPECT_STREQ(m_error, "::SQLDataSources() error 100");
}

TEST_F(QuenraOdbcDataSourceTest, ListsNoUserDataSourcesAsEmptyLists)
{
    Returned names;
    Returned descriptions;
    // Zero is a valid count here, and both lists are empty strings; a refused call returns -1 and
    // leaves the names null.
    EXPECT_EQ(api().listAllDataSources("user", names.out(), descriptions.out(), m_error), 0);
    ASSERT_NE(names.get(), nullptr);
    EXPECT_EQ(names.get()[0], '\0');
    ASSERT_NE(descriptions.get(), nullptr);
    EXPECT_EQ(descriptions.get()[0], '\0');
    EXPECT_STREQ(m_error, "::SQLDataSources() error 100");
}

TEST_F(QuenraOdbcDataSourceTest, RefusesAnUnknownKindOfDataSource)
{
    Returned names;
    Returned descriptions;
    EXPECT_EQ(api().listAllDataSources("file", names.out(), descriptions.out(), m_error), -1);
    EXPECT_EQ(names.get(), nullptr);
    EXPECT_STREQ(m_error, "Type must be \"user\" or \"system\".");
}

TEST_F(QuenraOdbcDataSourceTest, GivesNineteenPairsOfDriverInformation)
{
    // The cursor library setting is passed as text, and either value must give the same nineteen
    // pairs.
    for (const char* cursorLibrary : { "0", "1" }) {
        Returned labels;
        Returned values;
        // Old text in the buffer shows that a successful call clears it.
        std::strcpy(m_error, "stale");
        ASSERT_EQ(api().getDsnInfo(kDsn, cursorLibrary, labels.out(), values.out(), m_error), 19) << m_error;
        EXPECT_STREQ(m_error, "");
        // Label i belongs to value i, so the checks below use the same index in both lists, from 0
        // to 18.
        const auto label = labels.entries(19);
        const auto value = values.entries(19);
        EXPECT_EQ(label[0], "Accessible procedures");
        EXPECT_EQ(label[2], "Data source name");
        EXPECT_EQ(value[2], kDsn);
        EXPECT_EQ(label[6], "Driver filename");
        // Only the start is compared, because the version that follows depends on the installed
        // driver.
        EXPECT_EQ(value[6].rfind("sqlite3odbc.so version ", 0), 0u) << value[6];
        EXPECT_EQ(label[14], "Read/Write status");
        EXPECT_EQ(value[14], "Data source is READ/WRITE");
        EXPECT_EQ(label[18], "Supports multiple result sets");
    }
}

TEST_F(QuenraOdbcDataSourceTest, DriverInformationOfAMissingDataSourceGivesTheDriverManagersMessage)
{
    Returned labels;
    Returned values;
    // A failure gives 0 pairs with empty strings, where listAllDataSources gives -1 and null. The
    // message is the driver manager's own, without the "Error opening DSN" prefix other functions
    // add.
    EXPECT_EQ(api().getDsnInfo("nosuch", "0", labels.out(), values.out(), m_error), 0);
    EXPECT_STREQ(m_error, "Data source name not found and no default driver specified");
    ASSERT_NE(labels.get(), nullptr);
    EXPECT_EQ(labels.get()[0], '\0');
    ASSERT_NE(values.get(), nullptr);
    EXPECT_EQ(values.get()[0], '\0');
}

TEST_F(QuenraOdbcDataSourceTest, ExecutesSqlAndReportsItsFailure)
{
    EXPECT_EQ(api().executeSql(kDsn, "", "CREATE TABLE T (A INTEGER)", m_error), 1);
    EXPECT_STREQ(m_error, "");
    // The table is empty, and ODBC 3 answers a DELETE that touches no row with SQL_NO_DATA instead
    // of SQL_SUCCESS. The library must count that as success too.
    EXPECT_EQ(api().executeSql(kDsn, "", "DELETE FROM T", m_error), 1) << "no rows affected is no failure";
    EXPECT_EQ(api().executeSql(kDsn, "", "SELECT * FROM Missing", m_error), 0);
    EXPECT_STREQ(m_error, "SQL Error - [Failed to Execute SQL Statement - no such table: Missing (1)]");
}

TEST_F(QuenraOdbcDataSourceTest, ReportsADataSourceThatCannotBeOpened)
{
    // The statement itself is valid, so the failure can come only from opening the data source.
    EXPECT_EQ(api().executeSql("nosuch", "", "SELECT 1", m_error), 0);
    EXPECT_STREQ(m_error, "Error opening DSN \"nosuch\" - Data source name not found and no default driver specified");
}

TEST_F(QuenraOdbcDataSourceTest, OpensDataSourcesNamedBeyondAscii)
{
    const testsupport::KeptDataSources kept(folder());
    // The names cover characters of two and of three UTF-8 bytes.
    for (const std::string name : { "Z\xC3\xA4hler", "\xE6\x95\xB0\xE6\x8D\xAE" }) {
        const std::string file = folder().path() + "/" + name + ".db";
        folder().addSqliteDataSource(name, file);
        fs::remove(file); // as an earlier run of the program left it
        // The table is made by data source name and the row is inserted by connect string. The
        // insert succeeds only if both ways reach the same database, since Named exists nowhere
        // else.
        EXPECT_EQ(api().executeSql(name.c_str(), "", "CREATE TABLE Named (A INTEGER)", m_error), 1) << m_error;
        const std::string connect = "DSN=" + name + ";";
        EXPECT_EQ(api().executeSql("ignored", connect.c_str(), "INSERT INTO Named VALUES (1)", m_error), 1) << m_error;
        EXPECT_TRUE(fs::exists(file)) << name;
    }
}

// The database file is the one the connect string names, whatever its
// characters: a row is written, then the folder shows the file's name.
TEST_F(QuenraOdbcDataSourceTest, OpensTheDatabaseFileNamedBeyondAsciiInTheConnectString)
{
    // One way of naming the driver or data source, combined with one file name beyond ASCII.
    struct Case {
        std::string prefix; // the connect string before "Database="
        std::string file;
    };
    // With this prefix the data source has a database of its own, and the Database keyword after
    // it must win.
    const std::string kDsnPrefix = std::string("DSN=") + kDsn + ";";
    // The driver is named plainly, in braces and through a data source; the file names hold
    // characters of two, three and four UTF-8 bytes.
    for (const Case& entry :
        { Case { "DRIVER=SQLite3;", "\xE6\x95\xB0.db" }, Case { "DRIVER={SQLite3};", "caf\xC3\xA9.db" },
            Case { kDsnPrefix, "Z\xC3\xA4hler.db" }, Case { kDsnPrefix, "\xF0\x9F\x98\x80.db" } }) {
        const std::string where = folder().path() + "/named";
        // The folder has to start empty, because the listing below must hold this case's file and
        // nothing else.
        fs::remove_all(where); // as an earlier case or run left it
        fs::create_directory(where);
        const std::string connect = entry.prefix + "Database=" + where + "/" + entry.file;
        ASSERT_EQ(api().executeSql("ignored", connect.c_str(), "CREATE TABLE Named (A INTEGER)", m_error), 1)
            << connect << ": " << m_error;
        EXPECT_EQ(api().executeSql("ignored", connect.c_str(), "INSERT INTO Named VALUES (1)", m_error), 1) << m_error;
        std::vector<std::string> files;
        // Listing the folder shows the name as it was really stored. A name converted wrongly
        // would appear as a different entry, which a check for the expected file alone could not
        // show.
        for (const auto& file : fs::directory_iterator(where)) {
            files.push_back(file.path().filename().string());
        }
        EXPECT_EQ(files, std::vector<std::string> { entry.file }) << connect;
    }
}

TEST_F(QuenraOdbcDataSourceTest, UsesANonEmptyConnectStringUnchanged)
{
    const std::string other = folder().path() + "/other.db";
    fs::remove(other); // as an earlier run of the program left it
    // The string names a driver and no data source, so the call can succeed only if the first
    // argument is disregarded.
    const std::string connect = "DRIVER=SQLite3;Database=" + other;
    ASSERT_EQ(api().executeSql("ignored", connect.c_str(), "CREATE TABLE Elsewhere (A INTEGER)", m_error), 1)
        << m_error;
    EXPECT_TRUE(fs::exists(other));
    Returned names, types, qualifiers, owners, remarks;
    // A single table named Elsewhere shows that the catalogue call also went to the connect
    // string's database and not to the fixture's.
    EXPECT_EQ(api().listAllTables("ignored", connect.c_str(), names.out(), types.out(), qualifiers.out(), owners.out(),
                  remarks.out(), m_error),
        1);
    EXPECT_EQ(names.entries(), std::vector<std::string> { "Elsewhere" });
}

TEST_F(QuenraOdbcDataSourceTest, CreatesASystemDataSourceOnTheSqliteDriver)
{
    const testsupport::KeptDataSources kept(folder());
    const std::string file = folder().path() + "/created.db";
    fs::remove(file); // as an earlier run of the program left it
    ASSERT_EQ(api().createAccessSystemDsn("created", "Made by a test", file.c_str(), m_error), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    // Using the new data source shows that the stored section names a driver that can be loaded
    // and the right file, which the return value alone would not prove.
    EXPECT_EQ(api().executeSql("created", "", "CREATE TABLE T (A INTEGER)", m_error), 1) << m_error;
    EXPECT_TRUE(fs::exists(file));
    Returned names;
    Returned descriptions;
    // The new section is listed after the one that was there, so the addition kept the existing
    // data source.
    EXPECT_EQ(api().listAllDataSources("system", names.out(), descriptions.out(), m_error), 2);
    EXPECT_EQ(names.entries(), (std::vector<std::string> { kDsn, "created" }));
}

// The SQLite driver is found however many drivers odbcinst.ini names before
// it: the driver manager's own enumeration ends after its first 1 KB of names.
TEST_F(QuenraOdbcDataSourceTest, CreatesASystemDataSourceWithManyDriversBeforeTheSqliteOne)
{
    const testsupport::KeptDataSources kept(folder());
    const std::string drivers = folder().path() + "/odbcinst.ini";
    // Kept so that the driver file can be put back at the end of the test.
    const std::string installed = testsupport::readFile(drivers);
    std::string crowded;
    // The names run from 17 to 19 characters and come to 5590 in all, far beyond the first 1 KB.
    for (int driver = 0; driver < 300; ++driver) {
        crowded += "[crowding_driver_" + std::to_string(driver) + "]\nDriver=/nonexistent/driver.so\n\n";
    }
    // The installed drivers go last, so SQLite3 is reached only after all 300 others.
    testsupport::writeFile(drivers, crowded + installed);
    const std::string file = folder().path() + "/crowded.db";
    fs::remove(file); // as an earlier run of the program left it
    // The checks from here on do not end the test when they fail, so the driver file is written
    // back below in either case.
    EXPECT_EQ(api().createAccessSystemDsn("crowded", "Made by a test", file.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(api().executeSql("crowded", "", "CREATE TABLE T (A INTEGER)", m_error), 1) << m_error;
    EXPECT_TRUE(fs::exists(file));
    testsupport::writeFile(drivers, installed);
}

// The driver manager writes odbc.ini in place and tells nothing of a write
// that fails (a full disk): a data source that was not stored is not
// reported as created.
TEST_F(QuenraOdbcDataSourceTest, ADataSourceThatCannotBeStoredIsNotReportedAsCreated)
{
    const testsupport::KeptDataSources kept(folder());
    // Eight bytes of room cannot take the new section, whose heading "[unstored]" alone needs ten.
    const std::size_t size = fs::file_size(folder().systemDataSources());
    // The helper hands back one bool, so the lambda folds two checks into it: true means that the
    // call claimed success or gave the wrong message. 34 is the length of the compared text. An
    // optional without a value is not equal to false, so the test also fails when no answer came
    // back.
    const std::optional<bool> created = testsupport::WritesWithFileSizeLimit(size + 8, [this] {
        return api().createAccessSystemDsn("unstored", "Made by a test", "/tmp/unstored.db", m_error) == 1
            || std::strncmp(m_error, "Error adding System DSN \"unstored\"", 34) != 0;
    });
    EXPECT_EQ(created, false);
}

// The data sources already in odbc.ini outlive an addition the disk cannot
// take whole: the file is left as it was, where the driver manager's write
// in place left it cut, the others lost with it.
TEST_F(QuenraOdbcDataSourceTest, ADataSourceThatCannotBeStoredLeavesTheFileAsItWas)
{
    const testsupport::KeptDataSources kept(folder());
    const std::string file = folder().systemDataSources();
    const std::string before = testsupport::readFile(file);
    // Makes sure that there is a data source to lose; with an empty file the comparison below
    // would prove little.
    ASSERT_NE(before.find("[" + std::string(kDsn) + "]"), std::string::npos) << before;
    const std::optional<bool> created = testsupport::WritesWithFileSizeLimit(before.size() + 8,
        [this] { return api().createAccessSystemDsn("unstored", "Made by a test", "/tmp/unstored.db", m_error) == 1; });
    EXPECT_EQ(created, false);
    EXPECT_EQ(testsupport::readFile(file), before);
    // Collects files named odbc.ini. plus a suffix in the same folder, where a temporary copy of
    // the new contents would show up.
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(file).parent_path()))
        if (entry.path().filename().string().starts_with("odbc.ini."))
            beside.push_back(entry.path().filename().string());
    // The message is evaluated only when the check fails, and then the list has at least one
    // entry, so front() is valid.
    EXPECT_TRUE(beside.empty()) << beside.front();
}

TEST_F(QuenraOdbcDataSourceTest, RefusesDataSourceValuesThatWouldAddLinesToTheConfiguration)
{
    const std::string before = folder().dataSourceFile();
    // Written as it stands, the description would end its own line and add a second Driver line to
    // the section.
    EXPECT_EQ(api().createAccessSystemDsn("evil", "x\nDriver=/tmp/evil.so", "/tmp/evil.db", m_error), 0);
    EXPECT_STREQ(m_error, "Error adding System DSN \"evil\", values must not hold line breaks");
    EXPECT_EQ(folder().dataSourceFile(), before);
}

// The installer trims names and values: "kept " would be written as a second
// "[kept]" section, and a database "kept.db " would name "kept.db".
TEST_F(QuenraOdbcDataSourceTest, RefusesDataSourceValuesThatBeginOrEndWithBlanks)
{
    const testsupport::KeptDataSources kept(folder());
    const std::string file = folder().path() + "/kept.db";
    // A valid "kept" comes first, so that a variant wrongly accepted below would change an
    // existing entry and show in the file.
    ASSERT_EQ(api().createAccessSystemDsn("kept", "Made by a test", file.c_str(), m_error), 1) << m_error;
    const std::string before = folder().dataSourceFile();
    // The database is a std::string because two rows build theirs from the folder's path, which is
    // known only at run time.
    struct Row {
        const char* name;
        const char* description;
        std::string database;
    };
    // Covers a blank after and before the name, one after the database, and a tab after the
    // description, so tabs count as blanks too.
    const Row rows[] = {
        { "kept ", "Made by a test", file },
        { " kept", "Made by a test", file },
        { "kept", "Made by a test", file + " " },
        { "kept", "Made by a test\t", file },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(api().createAccessSystemDsn(row.name, row.description, row.database.c_str(), m_error), 0);
        // The message quotes the name exactly as it was passed, including its blank.
        EXPECT_EQ(std::string(m_error),
            "Error adding System DSN \"" + std::string(row.name) + "\", values must not begin or end with blanks");
        EXPECT_EQ(folder().dataSourceFile(), before) << row.name;
    }
}

// The driver manager and the driver end "DSN=kept;other" at its ";": the
// data source "kept;other" would be opened as "kept", another database.
TEST_F(QuenraOdbcDataSourceTest, ADataSourceNameHoldingASemicolonNeverOpensAnother)
{
    const testsupport::KeptDataSources kept(folder());
    const std::string keptFile = folder().path() + "/kept.db";
    const std::string otherFile = folder().path() + "/other.db";
    fs::remove(keptFile); // as an earlier run of the program left it
    folder().addSqliteDataSource("kept", keptFile);
    folder().addSqliteDataSource("kept;other", otherFile); // as odbc.ini may be written by hand
    // The name is refused before any connection is tried. With "kept" also defined, a name cut at
    // the semicolon would have opened that source and returned 1.
    EXPECT_EQ(api().executeSql("kept;other", "", "CREATE TABLE Named (A INTEGER)", m_error), 0);
    EXPECT_STREQ(m_error, "Error opening DSN \"kept;other\" - a data source name must not hold \";\"");
    Returned labels;
    Returned values;
    // getDsnInfo has its own wording for the same refusal, so both messages are checked.
    EXPECT_EQ(api().getDsnInfo("kept;other", "0", labels.out(), values.out(), m_error), 0);
    EXPECT_STREQ(m_error, "Failed to open kept;other: a data source name must not hold \";\"");
    // SQLite would have created the file when the table was made, so its absence shows that "kept"
    // was not opened.
    EXPECT_FALSE(fs::exists(keptFile));
}

TEST_F(QuenraOdbcDataSourceTest, ReportsTheInstallersReasonForARefusedDataSource)
{
    // A "]" would end the section heading early. The text after the comma is the installer's own
    // reason, passed on to the caller.
    EXPECT_EQ(api().createAccessSystemDsn("bad]name", "", "/tmp/x.db", m_error), 0);
    EXPECT_STREQ(m_error, "Error adding System DSN \"bad]name\", Invalid DSN");
}

TEST_F(QuenraOdbcDataSourceTest, AuthorizationServerRoutingIsNeverUsed)
{
    EXPECT_EQ(api().authSvrConnect(), 0);
    // Freeing a null pointer must be harmless; the check is that the call returns.
    api().freeString(nullptr);
}

// Gives each copy test a source file and clears away the copies afterwards. The source is plain
// text and no real database, since copyDatabase is only expected to carry over the bytes.
class QuenraOdbcCopyTest : public SqliteFixture {
protected:
    void SetUp() override
    {
        // The base class goes first because folder() is used right after it.
        SqliteFixture::SetUp();
        m_source = folder().path() + "/source.db";
        testsupport::writeFile(m_source, "source contents");
    }
    void TearDown() override
    {
        // Removed before the base class tears down, so that the next test starts without the
        // folder; several tests compare its exact contents.
        fs::remove_all(folder().path() + "/copies");
        SqliteFixture::TearDown();
    }

    // The files of `folder`, to see that no temporary file stayed behind.
    static std::vector<std::string> filesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Path of the file to copy, written anew by SetUp for each test.
    std::string m_source;
};

TEST_F(QuenraOdbcCopyTest, CopiesIntoNewFolders)
{
    // None of the three folders copies, a and b exists yet, so the copy has to create the whole
    // chain.
    const std::string destination = folder().path() + "/copies/a/b/copy.db";
    ASSERT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 0, m_error), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    EXPECT_EQ(testsupport::readFile(destination), "source contents");
    EXPECT_EQ(filesIn(folder().path() + "/copies/a/b"), std::vector<std::string> { "copy.db" });
}

TEST_F(QuenraOdbcCopyTest, KeepsAnExistingFileUnlessToldToOverwrite)
{
    fs::create_directories(folder().path() + "/copies");
    const std::string destination = folder().path() + "/copies/copy.db";
    testsupport::writeFile(destination, "old");
    // A file that is kept still gives 1, and only the message tells that nothing was copied. The
    // third argument decides: 0 keeps an existing file, 1 replaces it.
    EXPECT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 0, m_error), 1);
    EXPECT_STREQ(m_error, "File exists, not overwritten.");
    EXPECT_EQ(testsupport::readFile(destination), "old");
    EXPECT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 1, m_error), 1);
    EXPECT_STREQ(m_error, "");
    EXPECT_EQ(testsupport::readFile(destination), "source contents");
    EXPECT_EQ(filesIn(folder().path() + "/copies"), std::vector<std::string> { "copy.db" });
}

// A destination as long as a folder entry may be is copied and overwritten,
// though the temporary name beside it would be longer.
TEST_F(QuenraOdbcCopyTest, CopiesToANameOfTheLongestLength)
{
    fs::create_directories(folder().path() + "/copies");
    // 252 letters and ".db" make 255 bytes, the longest name common Linux file systems take. Any
    // suffix added for a temporary file would go over it.
    const std::string destination = folder().path() + "/copies/" + std::string(252, 'c') + ".db";
    // The first call creates the file and the second replaces it, so both paths are tried with the
    // long name.
    ASSERT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 0, m_error), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    EXPECT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 1, m_error), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    EXPECT_EQ(testsupport::readFile(destination), "source contents");
    EXPECT_EQ(filesIn(folder().path() + "/copies"), std::vector<std::string> { std::string(252, 'c') + ".db" });
}

// The permission bits of `path`.
mode_t modeOf(const std::string& path)
{
    struct stat facts { };
    // The mask keeps the permission bits together with set-user-ID, set-group-ID and sticky. A
    // failed stat gives 0, which cannot be mistaken for the 0600 the test expects.
    return ::stat(path.c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

TEST_F(QuenraOdbcCopyTest, ACopyIsNoWiderThanThePrivateSourceOrTheFileItReplaces)
{
    fs::create_directories(folder().path() + "/copies");
    const std::string destination = folder().path() + "/copies/copy.db";
    // With mask 022 a newly created file would normally get 0644, so finding 0600 below shows that
    // the mode was carried over and did not come from the mask.
    const mode_t previous = ::umask(022);
    ASSERT_EQ(::chmod(m_source.c_str(), 0600), 0);
    EXPECT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 0, m_error), 1) << m_error;
    EXPECT_EQ(modeOf(destination), 0600u) << "a copy of a private database";

    // Now the source is the wider of the two. The replaced file had 0600, and the result must stay
    // at that instead of taking the source's 0644.
    ASSERT_EQ(::chmod(m_source.c_str(), 0644), 0);
    EXPECT_EQ(api().copyDatabase(m_source.c_str(), destination.c_str(), 1, m_error), 1) << m_error;
    EXPECT_EQ(modeOf(destination), 0600u) << "a private database overwritten";
    ::umask(previous);
    EXPECT_EQ(testsupport::readFile(destination), "source contents");
}

TEST_F(QuenraOdbcCopyTest, AFailedCopyLeavesNoFileBehind)
{
    fs::create_directories(folder().path() + "/copies");
    const std::string destination = folder().path() + "/copies/copy.db";
    const std::string missing = folder().path() + "/missing.db";
    // Overwriting is allowed here, so the missing source is the only reason to fail.
    EXPECT_EQ(api().copyDatabase(missing.c_str(), destination.c_str(), 1, m_error), 0);
    EXPECT_EQ(std::string(m_error), "Cannot open " + missing);
    // A folder opens but cannot be read.
    const std::string unreadable = folder().path() + "/home";
    // Linux lets a folder be opened for reading but fails the read itself, so this reaches the
    // error after the open, when a temporary file could already exist.
    EXPECT_EQ(api().copyDatabase(unreadable.c_str(), destination.c_str(), 1, m_error), 0);
    EXPECT_EQ(std::string(m_error), "Error reading from " + unreadable);
    // Both failures are covered at once: neither the destination nor a temporary file may be in
    // the folder.
    EXPECT_TRUE(filesIn(folder().path() + "/copies").empty());
}

// A FIFO at the source's name is no database: the copy fails at once, where
// it waited for a writer in the open.
TEST_F(QuenraOdbcCopyTest, AFifoAsTheSourceFailsAtOnce)
{
    fs::create_directories(folder().path() + "/copies");
    const std::string destination = folder().path() + "/copies/copy.db";
    const testsupport::WriterlessFifo fifo(folder().path() + "/fifo.db");
    ASSERT_TRUE(fifo.made());
    // Starts at a value the library is not expected to return, so a call that never ran is not
    // taken for the expected 0.
    int copied = -1;
    // Opening a FIFO for reading normally blocks until a writer appears; the five seconds keep a
    // blocked call from passing as a slow one.
    EXPECT_TRUE(
        fifo.ReturnsUnaided([&] { copied = api().copyDatabase(fifo.path().c_str(), destination.c_str(), 1, m_error); },
            std::chrono::seconds(5)));
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(std::string(m_error), "Cannot open " + fifo.path());
    EXPECT_TRUE(filesIn(folder().path() + "/copies").empty());
    fs::remove(fifo.path());
}

TEST_F(QuenraOdbcCopyTest, WithoutASourceCopiesTheTemplateBesideTheProgram)
{
    const std::string destination = folder().path() + "/copies/copy.db";
    EXPECT_EQ(api().copyDatabase("", destination.c_str(), 1, m_error), 0);
    // The library runs inside the test program, so /proc/self/exe leads to the test's own folder.
    // No template lies there, and the error message therefore shows which path was tried.
    const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(std::string(m_error), "Cannot open " + program + "/QuenraSQLite.db");
}

TEST_F(QuenraOdbcDataSourceTest, CreatesThePersonalFolder)
{
    char path[1024] = {};
    // The second name holds a blank and a two-byte character, and both must reach the folder name
    // unchanged.
    ASSERT_EQ(api().getPersonalFolder("Dervo", "Tarnwell \xC3\xA9", path), 1);
    const std::string expected = folder().path() + "/home/.local/share/Dervo/Tarnwell \xC3\xA9";
    EXPECT_EQ(std::string(path), expected);
    struct stat info { };
    ASSERT_EQ(stat(expected.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(api().getPersonalFolder("Dervo", "Tarnwell \xC3\xA9", path), 1) << "an existing folder is no error";
}

// Started without HOME, as a service manager starts a system service: the
// folder lies in the home the account database names, never below "/". The
// call runs in a child whose mount namespace puts the test's folder at that
// home.
TEST_F(QuenraOdbcDataSourceTest, WithoutHomeThePersonalFolderLiesInTheAccountsHome)
{
    const passwd* account = ::getpwuid(::getuid());
    // The test needs a real home folder other than "/", both as a place to mount over and to tell
    // the right result from one below the root.
    if (account == nullptr || account->pw_dir == nullptr || !fs::is_directory(account->pw_dir)
        || fs::path(account->pw_dir) == "/")
        GTEST_SKIP() << "this account has no home folder of its own";
    const std::string home = account->pw_dir;
    // The process id makes the name unique, so the cleanup below removes only what this run made.
    const std::string company = "tw-personal-" + std::to_string(::getpid());
    // Takes the place of the account's home in the child, so the real home is not written to.
    const fs::path standIn = folder().path() + "/account-home";
    fs::create_directories(standIn);
    const fs::path rootData = "/.local/share";
    // Remembered before the call, so that a /.local that already existed is left alone by the
    // cleanup.
    const bool rootDataWasThere = fs::exists("/.local");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The changes to mounts and environment stay in the child, and the tests that follow in this
    // process do not see them.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool homeMounted = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount(standIn.c_str(), home.c_str(), nullptr, MS_BIND, nullptr) == 0;
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        char path[1024] = {};
        // -1 tells the parent that the mounts could not be made, as distinct from the 0 or 1 of
        // the library call.
        const int result = homeMounted ? api().getPersonalFolder(company.c_str(), "Tool", path) : -1;
        // Result and path are sent with fixed sizes and read back in the same order. The child
        // then leaves through _exit, so it does not run the destructors and test cleanup that
        // belong to the parent.
        const bool sent = ::write(report[1], &result, sizeof result) == sizeof result
            && ::write(report[1], path, sizeof path) == sizeof path;
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    // -2 matches neither a library result nor the child's -1.
    int result = -2;
    char path[1024] = {};
    // The parent has closed its own write end by now, so a child that dies early ends the read
    // instead of leaving it waiting.
    const bool read = ::read(report[0], &result, sizeof result) == sizeof result
        && ::read(report[0], path, sizeof path) == sizeof path;
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // What a run that wrote below "/" left there goes again.
    const bool madeBelowRoot = fs::exists(rootData / company);
    // Cleaning up comes before the checks, because a failed ASSERT or a skip returns from the test
    // at once.
    fs::remove_all(rootData / company);
    if (!rootDataWasThere)
        fs::remove_all("/.local");
    ASSERT_TRUE(read);
    if (result == -1)
        GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(result, 1);
    // The path is the one the child saw, with the account's home in front.
    EXPECT_EQ(std::string(path), home + "/.local/share/" + company + "/Tool");
    EXPECT_TRUE(fs::is_directory(standIn / ".local/share" / company / "Tool"));
    EXPECT_FALSE(madeBelowRoot);
}

// A data folder whose personal folder would not fit the caller's buffer
// fails before any folder is made.
TEST_F(QuenraOdbcDataSourceTest, APersonalFolderTooLongForTheBufferMakesNoFolder)
{
    // 200 characters are a valid folder name, so only the total length is at fault. "/long" and
    // five levels make 5 + 5 * 201 = 1010 characters, and "/Dervo/Tool" makes 1021. With the test
    // folder's own path in front, the result is more than 1024 bytes can hold.
    const std::string level(200, 'd');
    const std::string data = folder().path() + "/long/" + level + "/" + level + "/" + level + "/" + level + "/" + level;
    tw::testsupport::EnvironmentOverride environment;
    environment.set("XDG_DATA_HOME", data);
    // The old text shows that a failed call empties the buffer instead of leaving it untouched.
    char path[1024] = "stale";
    EXPECT_EQ(api().getPersonalFolder("Dervo", "Tool", path), 0);
    EXPECT_STREQ(path, "");
    // Even the topmost level must be missing, which shows that the length is checked before the
    // first folder is made.
    EXPECT_FALSE(fs::exists(folder().path() + "/long"));
}

TEST_F(QuenraOdbcDataSourceTest, RefusesPersonalFolderNamesThatLeaveTheDataFolder)
{
    // The names climb out of the folder, add a level, or stand for the parent or the folder
    // itself; none is the name of a single new folder.
    for (const char* product : { "../escape", "a/b", "..", "." }) {
        char path[1024] = "stale";
        EXPECT_EQ(api().getPersonalFolder("Dervo", product, path), 0) << product;
        EXPECT_STREQ(path, "");
    }
    EXPECT_FALSE(fs::exists(folder().path() + "/escape"));
}

} // namespace quenra_odbc_data_source_test
} // namespace tw::odbc::test
