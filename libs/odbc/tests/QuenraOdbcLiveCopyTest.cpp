// ODBCCopyDatabase on a SQLite database that another process writes while
// it is copied, each copy read back through the data source, on one that
// the copying process itself is writing, and over a database whose
// write-ahead log is still beside it.

#include "libs/odbc/tests/QuenraOdbcFixture.h"
#include "platform/odbc/OdbcConnection.h"
#include "testing/ChildProcess.h"
#include "testing/ProcessesAtOnce.h"

#include <filesystem>
#include <string>

namespace tw::odbc::test {
namespace quenra_odbc_live_copy_test {

namespace fs = std::filesystem;

class QuenraOdbcLiveCopyTest : public SqliteFixture {
protected:
    void TearDown() override
    {
        fs::remove_all(copies());
        SqliteFixture::TearDown();
    }

    static std::string copies() { return folder().path() + "/live-copies"; }
    static std::string copy(int n) { return copies() + "/copy" + std::to_string(n) + ".db"; }

    // The one row `select` gives on the database file `file`, read through
    // the data source with the file in its connect string.
    std::vector<std::string> rowOf(const std::string& file, const std::string& select, size_t columns)
    {
        const std::string connect = std::string("DSN=") + kDsn + ";Database=" + file;
        char error[512] = {};
        EXPECT_EQ(api().readPrepare(kDsn, connect.c_str(), select.c_str(), "", error), 1) << file << ": " << error;
        Returned values;
        const bool read = api().readNext(values.out(), error) != 0;
        api().readEnd();
        return read ? values.entries(columns) : std::vector<std::string> { error };
    }
};

// Every statement of the writer adds a hundred rows of a few hundred bytes,
// each in the table and its index, in one transaction: a copy that is one
// state of the database passes SQLite's integrity check and holds a
// multiple of a hundred rows.
TEST_F(QuenraOdbcLiveCopyTest, ACopyTakenWhileAnotherProcessWritesIsOneStateOfTheDatabase)
{
    constexpr int kCopies = 200;
    execute("CREATE TABLE t (n INTEGER, pad BLOB)");
    execute("CREATE INDEX t_pad ON t (pad)");
    const std::string insert = "INSERT INTO t WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x "
                               "< 100) SELECT x, randomblob(300) FROM c";
    execute(insert);
    fs::create_directories(copies());
    const std::string done = copies() + "/done";

    EXPECT_TRUE(testsupport::RunsInProcessesAtOnce(2, [&](int process) {
        char error[512] = {};
        if (process == 0) {
            int written = 0;
            // Bounded, so that a copier that never ends cannot keep it going.
            for (int round = 0; round < 100000 && !fs::exists(done); ++round)
                written += api().executeSql(kDsn, "", insert.c_str(), error);
            return written > 0;
        }
        bool copied = true;
        for (int n = 0; copied && n < kCopies; ++n)
            copied = api().copyDatabase(databaseFile().c_str(), copy(n).c_str(), 0, error) == 1 && error[0] == '\0';
        testsupport::writeFile(done, "");
        return copied;
    }));

    for (int n = 0; n < kCopies; ++n) {
        EXPECT_EQ(rowOf(copy(n), "select * from pragma_integrity_check", 1), std::vector<std::string> { "ok" })
            << "copy " << n;
        const std::vector<std::string> count = rowOf(copy(n), "select count(*) % 100 from t", 1);
        EXPECT_EQ(count, std::vector<std::string> { "0" }) << "copy " << n;
    }
}

// A connection of the copying process, inside a write transaction, keeps its
// lock on the database through the copy: another program cannot write until
// that transaction ends, and nothing either of them was told is stored goes
// missing.
TEST_F(QuenraOdbcLiveCopyTest, ACopyLeavesTheLocksOfTheCopyingProcessOnTheDatabase)
{
    execute("CREATE TABLE t (n TEXT)");
    OdbcConnection writer;
    ASSERT_TRUE(writer.open(std::string("DSN=") + kDsn));
    ASSERT_TRUE(writer.executeDirect("BEGIN IMMEDIATE"));
    ASSERT_TRUE(writer.executeDirect("INSERT INTO t VALUES ('copier')"));
    fs::create_directories(copies());
    char error[512] = {};
    ASSERT_EQ(api().copyDatabase(databaseFile().c_str(), copy(0).c_str(), 0, error), 1) << error;

    testsupport::ChildSpec otherWriter;
    otherWriter.arguments
        = { TW_SQLITE3_PROGRAM, "-cmd", ".timeout 300", databaseFile(), "INSERT INTO t VALUES ('other')" };
    const int other = testsupport::runToEnd(otherWriter);
    EXPECT_NE(other, 0) << "another program wrote inside the copier's transaction";
    EXPECT_TRUE(writer.executeDirect("COMMIT"));
    writer.close();

    std::vector<std::vector<std::string>> stored { { "copier" } };
    if (other == 0)
        stored.push_back({ "other" });
    EXPECT_EQ(readAll("select n from t order by n", 1), stored);
    EXPECT_EQ(rowOf(databaseFile(), "select * from pragma_integrity_check", 1), std::vector<std::string> { "ok" });
}

// The destination is a database in WAL mode whose log holds its rows: kept
// by a connection still open, or left behind by one that never closed (the
// log put back after the close). The copy put over it opens as the copy,
// not as the old database's log read over the copy's pages.
TEST_F(QuenraOdbcLiveCopyTest, ACopyOverADatabaseWithAWriteAheadLogReadsAsTheCopy)
{
    execute("CREATE TABLE copied (n TEXT)");
    execute("INSERT INTO copied VALUES ('copy')");
    fs::create_directories(copies());
    for (const bool keptOpen : { true, false }) {
        const std::string destination = copy(keptOpen ? 1 : 2);
        const std::string log = destination + "-wal";
        OdbcConnection old;
        ASSERT_TRUE(old.open(std::string("DSN=") + kDsn + ";Database=" + destination));
        ASSERT_TRUE(old.executeDirect("PRAGMA journal_mode = WAL"));
        ASSERT_TRUE(old.executeDirect("PRAGMA wal_autocheckpoint = 0"));
        ASSERT_TRUE(old.executeDirect("CREATE TABLE old (n TEXT)"));
        ASSERT_TRUE(old.executeDirect("INSERT INTO old VALUES ('old')"));
        ASSERT_GT(fs::file_size(log), 0U);
        if (!keptOpen) {
            fs::copy_file(log, log + ".kept");
            old.close();
            fs::rename(log + ".kept", log);
        }

        char error[512] = {};
        ASSERT_EQ(api().copyDatabase(databaseFile().c_str(), destination.c_str(), 1, error), 1) << error;
        EXPECT_EQ(rowOf(destination, "select group_concat(name) from sqlite_master", 1),
            std::vector<std::string> { "copied" })
            << (keptOpen ? "log of an open connection" : "log left behind");
        EXPECT_EQ(rowOf(destination, "select n from copied", 1), std::vector<std::string> { "copy" });
        EXPECT_EQ(rowOf(destination, "select * from pragma_integrity_check", 1), std::vector<std::string> { "ok" });
        old.close();
    }
}

} // namespace quenra_odbc_live_copy_test
} // namespace tw::odbc::test
