// Reading whole record sets into a hash, against a real SQLite data source.
// The library names the cursor's columns in square brackets ("[Name]"), and
// the records and the key field use those names.

#include "agentmodule/src/odbc/OdbcRecordReader.h"
#include "agentmodule/src/odbc/tests/OdbcModuleFixture.h"
#include "agentmodule/src/odbc/tests/RecordMap.h"

#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include <optional>

namespace tw::quenra::odbc::test {
namespace odbc_record_reader_test {

// Gives each test an empty People table. Id is unique in the rows the tests add, while Name may be
// NULL and Size repeats, so a test picks distinct, empty or colliding keys by its choice of key
// field.
class OdbcRecordReaderTest : public OdbcModuleFixture {
protected:
    void SetUp() override
    {
        // The base setup deletes the database file, so the table can only be created after it.
        OdbcModuleFixture::SetUp();
        execute("CREATE TABLE People (Id INTEGER, Name VARCHAR(300), Size INTEGER)");
    }

    // Rows 0 .. count - 1 with Name "n<i>" and Size i % 3.
    static void addRows(int count)
    {
        // The recursion starts at 0 and adds i + 1 while that is below count: for 3 it gives 0, 1,
        // 2. The starting row comes without a check, so count must be at least 1.
        execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(count)
            + ") INSERT INTO People SELECT i, 'n' || i, i % 3 FROM n");
    }
};

struct ReadCase {
    const char* name;
    std::vector<std::string> inserts; // values lists of People rows
    std::string table;
    std::string keyField;
    std::optional<std::string> max; // ODBCAllRecordsEx when set
    std::map<std::string, Record> expected;
};

// Builds the expected record of a full People row. Values are texts, and a NULL column is expected
// as "".
Record person(const char* id, const char* name, const char* size)
{
    return { { "[Id]", id }, { "[Name]", name }, { "[Size]", size } };
}

TEST_F(OdbcRecordReaderTest, KeysAndLimits)
{
    const std::vector<std::string> three = { "(1, 'a', 5)", "(2, 'b', 6)", "(3, 'c', 7)" };
    // A record's key is the value of the key field, or the row's position from 0 when the field
    // names no column or the value is empty. With names 'a', 'a', NULL, '' the second row replaces
    // the first, and the last two get "2" and "3": their positions, not the number of records
    // stored so far. A max counts by its leading number, so "  2 rows" takes two records, while
    // "many" takes none, as 0 and -4 do.
    const ReadCase cases[] = {
        { "keyed by a column", three, "People", "[Name]", std::nullopt,
            { { "a", person("1", "a", "5") }, { "b", person("2", "b", "6") }, { "c", person("3", "c", "7") } } },
        { "a key field that names no column numbers the records", three, "People", "Name", std::nullopt,
            { { "0", person("1", "a", "5") }, { "1", person("2", "b", "6") }, { "2", person("3", "c", "7") } } },
        { "a later record with the same key replaces the earlier",
            { "(1, 'a', 5)", "(2, 'a', 6)", "(3, NULL, 7)", "(4, '', 8)" }, "People", "[Name]", std::nullopt,
            { { "a", person("2", "a", "6") }, { "2", person("3", "", "7") }, { "3", person("4", "", "8") } } },
        { "a select statement gives only its columns", three, "SELECT Id, Size FROM People", "[Id]", std::nullopt,
            { { "1", { { "[Id]", "1" }, { "[Size]", "5" } } }, { "2", { { "[Id]", "2" }, { "[Size]", "6" } } },
                { "3", { { "[Id]", "3" }, { "[Size]", "7" } } } } },
        { "an empty result set", {}, "People", "[Id]", std::nullopt, {} },
        { "max 2", three, "People", "[Id]", "2", { { "1", person("1", "a", "5") }, { "2", person("2", "b", "6") } } },
        { "max 0 stores no record", three, "People", "[Id]", "0", {} },
        { "max -4 stores no record", three, "People", "[Id]", "-4", {} },
        { "max that is no number", three, "People", "[Id]", "many", {} },
        { "max 1", three, "People", "[Id]", "1", { { "1", person("1", "a", "5") } } },
        { "max of the record count", three, "People", "[Id]", "3",
            { { "1", person("1", "a", "5") }, { "2", person("2", "b", "6") }, { "3", person("3", "c", "7") } } },
        { "max above the record count", three, "People", "[Id]", "4",
            { { "1", person("1", "a", "5") }, { "2", person("2", "b", "6") }, { "3", person("3", "c", "7") } } },
        { "max with blanks and a tail", three, "People", "[Id]", "  2 rows",
            { { "1", person("1", "a", "5") }, { "2", person("2", "b", "6") } } },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the database of one test, so the rows of the previous case have to go
        // first.
        execute("DELETE FROM People");
        for (const std::string& values : c.inserts)
            execute("INSERT INTO People VALUES " + values);
        RecordMap records;
        // The old record and the old error text must both be gone after the call, also in the
        // cases that store no record.
        records.records["stale"] = {};
        std::string error = "old";
        // Only a case with a max goes through ODBCAllRecordsEx; the others check the call without
        // a limit.
        const bool result = c.max ? ODBCAllRecordsEx(kDsn, "", c.table, "", c.keyField, *c.max, records, error)
                                  : ODBCAllRecords(kDsn, "", c.table, "", c.keyField, records, error);
        EXPECT_TRUE(result);
        EXPECT_EQ(error, "");
        EXPECT_EQ(records.records, c.expected);
    }
}

TEST_F(OdbcRecordReaderTest, NumberingRunsAcrossBatches)
{
    addRows(2500); // three batches of the library
    RecordMap records;
    std::string error;
    // No column is called "none", so the records are numbered. If the numbers restarted with each
    // batch, later batches would overwrite earlier ones and fewer than 2500 entries would remain.
    ASSERT_TRUE(ODBCAllRecordsEx(kDsn, "", "People", "", "none", "5000", records, error)) << error;
    ASSERT_EQ(records.records.size(), 2500u);
    EXPECT_EQ(records.records.at("1000").at("[Name]"), "n1000");
    EXPECT_EQ(records.records.at("2499").at("[Name]"), "n2499");

    // The map still holds 2500 records here, so a size of 1500 also shows that the call emptied
    // it. This limit falls inside the second batch.
    ASSERT_TRUE(ODBCAllRecordsEx(kDsn, "", "People", "", "[Id]", "1500", records, error)) << error;
    EXPECT_EQ(records.records.size(), 1500u);
    EXPECT_TRUE(records.records.contains("1499"));

    // A max at a batch's edge takes that batch whole and nothing of the next.
    for (const int max : { 999, 1000, 1001, 2000 }) {
        ASSERT_TRUE(ODBCAllRecordsEx(kDsn, "", "People", "", "[Id]", std::to_string(max), records, error)) << error;
        EXPECT_EQ(records.records.size(), std::size_t(max)) << max;
        // Ids start at 0, so a max of 1001 must store key "1000" and must not store key "1001".
        EXPECT_TRUE(records.records.contains(std::to_string(max - 1))) << max;
        EXPECT_FALSE(records.records.contains(std::to_string(max))) << max;
    }

    // With a filter, only the selected rows; keys repeat, so fewer entries.
    ASSERT_TRUE(ODBCAllRecords(kDsn, "", "People", "Id < 10", "[Size]", records, error)) << error;
    // Ids 0 to 9 have the sizes 0, 1 and 2. Size 0 belongs to the ids 0, 3, 6 and 9, and the last
    // one read stays.
    ASSERT_EQ(records.records.size(), 3u);
    EXPECT_EQ(records.records.at("0").at("[Id]"), "9");
}

TEST_F(OdbcRecordReaderTest, LongKeysAreStoredWhole)
{
    const std::string longName(290, 'k');
    // The names are 290 and 291 characters long and differ only in the final x, so a key cut to
    // 290 characters or fewer would merge the two records into one.
    execute("INSERT INTO People VALUES (1, '" + longName + "', 1), (2, '" + longName + "x', 2)");
    RecordMap records;
    std::string error;
    ASSERT_TRUE(ODBCAllRecords(kDsn, "", "People", "", "[Name]", records, error)) << error;
    ASSERT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records.at(longName).at("[Id]"), "1");
    EXPECT_EQ(records.records.at(longName + "x").at("[Id]"), "2");
}

// A row the driver fails to fetch (SQLite, stepping a row at a time, stops
// at the third: abs() of the smallest integer overflows) fails the call with
// the driver's message; the records read before it stay in the hash.
TEST_F(OdbcRecordReaderTest, ARowThatCannotBeFetchedFailsTheCallWithItsMessage)
{
    addRows(5);
    // The second argument of the read calls carries this connection string, which adds the
    // driver's step option for this test only.
    const std::string connect = std::string("DSN=") + kDsn + ";StepAPI=1";
    const std::string failsAtTheThirdRow
        = "select Id, CASE WHEN Id = 2 THEN abs(-9223372036854775807 - 1) ELSE Size END AS Size from People";
    // Both calls must fail alike. The limit of 10 is above the five rows, so it cannot end the
    // read before the failing row.
    for (const std::optional<std::string>& max : { std::optional<std::string>(), std::optional<std::string>("10") }) {
        RecordMap records;
        std::string error;
        const bool result = max ? ODBCAllRecordsEx(kDsn, connect, failsAtTheThirdRow, "", "[Id]", *max, records, error)
                                : ODBCAllRecords(kDsn, connect, failsAtTheThirdRow, "", "[Id]", records, error);
        EXPECT_FALSE(result);
        EXPECT_EQ(error, "integer overflow (1)");
        // Ids start at 0, so the failing Id 2 is the third row, and just the rows 0 and 1 were
        // stored before it.
        EXPECT_EQ(records.records,
            (std::map<std::string, Record> {
                { "0", { { "[Id]", "0" }, { "[Size]", "0" } } }, { "1", { { "[Id]", "1" }, { "[Size]", "1" } } } }));
    }
}

TEST_F(OdbcRecordReaderTest, FailedOpenEmptiesTheHashAndLeavesNoCursor)
{
    RecordMap records;
    records.records["stale"] = {};
    std::string error;
    EXPECT_FALSE(ODBCAllRecords("no_such_source", "", "People", "", "[Id]", records, error));
    // A failed open must not leave the records of an earlier read behind, where they could pass
    // for a result.
    EXPECT_TRUE(records.records.empty());
    EXPECT_NE(error.find("Error opening DSN"), std::string::npos) << error;

    // Here the data source itself opens and the missing table makes the statement fail, which must
    // be reported as well.
    EXPECT_FALSE(ODBCAllRecordsEx(kDsn, "", "Nowhere", "", "[Id]", "3", records, error));
    EXPECT_NE(error, "");

    // A successful read closes the cursor it opened.
    execute("INSERT INTO People VALUES (1, 'a', 1)");
    ASSERT_TRUE(ODBCAllRecords(kDsn, "", "People", "", "[Id]", records, error)) << error;
    char* values = nullptr;
    char count[16] = {};
    int entries = 0;
    char readError[512] = {};
    // A return of 0 alone could also mean that an open cursor has run out of rows; the message
    // shows that there is no cursor at all.
    EXPECT_EQ(ODBCxReadNextEx(&values, count, &entries, readError), 0);
    EXPECT_STREQ(readError, "No more records - no recordset.");
}

} // namespace odbc_record_reader_test
} // namespace tw::quenra::odbc::test
