// The read cursor of the library, called through dlopen against a private
// SQLite data source.

#include "libs/odbc/tests/QuenraOdbcFixture.h"

namespace tw::odbc::test {
namespace quenra_odbc_read_cursor_test {

using Texts = std::vector<std::string>;

class QuenraOdbcReadCursorTest : public SqliteFixture {
protected:
    void SetUp() override
    {
        SqliteFixture::SetUp();
        execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT, Age INTEGER)");
    }

    // Adds `count` people named P<n> with age n % 10.
    void addPeople(int count)
    {
        std::string record;
        for (int n = 0; n < count; ++n) {
            record += "Name=P" + std::to_string(n) + '\0' + "Age=" + std::to_string(n % 10) + '\0' + "@" + '\0';
        }
        record += '\0';
        ASSERT_EQ(api().addRecord(kDsn, "", "People", record.c_str(), m_error), 1) << m_error;
    }

    // Reads one block; the row count text, or "none" when no block came.
    std::string readBlock(Texts* entries = nullptr)
    {
        Returned values;
        char rows[16] = "unset";
        int count = -1;
        if (!api().readNextEx(values.out(), rows, &count, m_error)) {
            EXPECT_EQ(values.get(), nullptr);
            return "none";
        }
        if (entries) {
            *entries = values.entries(static_cast<size_t>(count));
        }
        return rows;
    }

    int prepare(const char* source, const char* filter = "")
    {
        return api().readPrepare(kDsn, "", source, filter, m_error);
    }
};

TEST_F(QuenraOdbcReadCursorTest, ReadsInBlocksOfAThousandRows)
{
    addPeople(2500);
    ASSERT_EQ(prepare("People"), 1) << m_error;
    Texts entries;
    EXPECT_EQ(readBlock(&entries), "1000");
    ASSERT_EQ(entries.size(), 3000u) << "rows times fields";
    EXPECT_EQ((Texts { entries[0], entries[1], entries[2] }), (Texts { "1", "P0", "0" }));
    EXPECT_EQ(readBlock(), "1000");
    EXPECT_EQ(readBlock(&entries), "500");
    EXPECT_EQ(entries.back(), "9");
    EXPECT_EQ(readBlock(), "none");
    EXPECT_STREQ(m_error, "No more records.");
}

TEST_F(QuenraOdbcReadCursorTest, EndsABlockOnceAMillionUnitsWereRead)
{
    execute("CREATE TABLE Big (Id INTEGER, Data LONGVARBINARY)");
    for (int n = 0; n < 5; ++n) {
        // 600,000 times the letter a + n (records the library adds are cut to 32,767 characters).
        execute("INSERT INTO Big VALUES (" + std::to_string(n) + ", CAST(replace(hex(zeroblob(300000)), '0', char("
            + std::to_string('a' + n) + ")) AS BLOB))");
    }
    ASSERT_EQ(prepare("select Id, Data from Big order by Id"), 1) << m_error;
    Texts entries;
    EXPECT_EQ(readBlock(&entries), "2");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3], std::string(600000, 'b'));
    EXPECT_EQ(readBlock(), "2");
    EXPECT_EQ(readBlock(), "1");
    EXPECT_EQ(readBlock(), "none");
}

// The limit counts UTF-16 units, not bytes: 300,000 two-byte characters a row.
TEST_F(QuenraOdbcReadCursorTest, CountsTheMillionUnitsOfABlockInUtf16)
{
    execute("CREATE TABLE Wide (Id INTEGER, Data LONGVARBINARY)");
    for (int n = 0; n < 5; ++n) {
        execute("INSERT INTO Wide VALUES (" + std::to_string(n)
            + ", CAST(replace(hex(zeroblob(150000)), '0', char(233)) AS BLOB))");
    }
    ASSERT_EQ(prepare("select Id, Data from Wide order by Id"), 1) << m_error;
    Texts entries;
    EXPECT_EQ(readBlock(&entries), "4");
    ASSERT_EQ(entries.size(), 8u);
    std::string expected;
    for (int n = 0; n < 300000; ++n) {
        expected += "\xC3\xA9";
    }
    EXPECT_EQ(entries[7], expected);
    EXPECT_EQ(readBlock(), "1");
    EXPECT_EQ(readBlock(), "none");
}

// Texts beyond ASCII, short and longer than a bound buffer, made in SQL so
// that the statement text stays ASCII, and Latin-1 as the driver stores the
// characters of a statement's text.
TEST_F(QuenraOdbcReadCursorTest, ReadsNonAsciiTextsExactly)
{
    execute("CREATE TABLE Texts (Id INTEGER PRIMARY KEY, Name TEXT, Code VARCHAR(3))");
    execute(
        "INSERT INTO Texts (Name, Code) VALUES ('caf' || char(233, 32, 8364, 32, 128512), 'x' || char(252) || 'y')");
    execute(
        "INSERT INTO Texts (Name, Code) VALUES (replace(hex(zeroblob(100)), '00', char(8364)), 'ab' || char(128512))");
    execute("INSERT INTO Texts (Name, Code) VALUES ('cr\xC3\xA8me', NULL)");
    std::string euros;
    for (int n = 0; n < 100; ++n) {
        euros += "\xE2\x82\xAC";
    }
    EXPECT_EQ(readAll("Texts", 3),
        (std::vector<Texts> {
            { "1", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "x\xC3\xBCy" },
            // The code's three characters, the last of them two UTF-16 units.
            { "2", euros, "ab\xF0\x9F\x98\x80" },
            { "3", "cr\xC3\xA8me", "" },
        }));
}

TEST_F(QuenraOdbcReadCursorTest, RunsASelectStatementOrATableWithAFilter)
{
    addPeople(6);
    const Texts expected { "P4", "4", "P5", "5" };
    for (const auto& [source, filter] : { std::pair { "select Name, Age from People where Age > 3", "" },
             std::pair { "SELECT Name, Age from People", "Age > 3" } }) {
        ASSERT_EQ(prepare(source, filter), 1) << m_error;
        Texts entries;
        EXPECT_EQ(readBlock(&entries), "2");
        EXPECT_EQ(entries, expected) << source;
    }
    ASSERT_EQ(prepare("People", "Age > 3"), 1);
    EXPECT_EQ(readBlock(), "2");
}

TEST_F(QuenraOdbcReadCursorTest, NamesTheColumnsOfTheCursor)
{
    char count[16] = "unset";
    Returned names;
    EXPECT_EQ(api().readColumns(count, names.out()), 0);
    EXPECT_STREQ(count, "unset");
    ASSERT_EQ(prepare("select Id, Name from People"), 1);
    EXPECT_EQ(api().readColumns(count, names.out()), 1);
    EXPECT_STREQ(count, "2");
    EXPECT_EQ(names.entries(), (Texts { "[Id]", "[Name]" }));
}

TEST_F(QuenraOdbcReadCursorTest, ReadsRowByRowWithNullsAsEmptyEntries)
{
    execute("INSERT INTO People (Name, Age) VALUES ('A', NULL), (NULL, 2)");
    ASSERT_EQ(prepare("People"), 1);
    Returned first;
    ASSERT_EQ(api().readNext(first.out(), m_error), 1);
    EXPECT_EQ(first.entries(3), (Texts { "1", "A", "" }));
    Returned second;
    ASSERT_EQ(api().readNext(second.out(), m_error), 1);
    EXPECT_EQ(second.entries(3), (Texts { "2", "", "2" }));
    Returned none;
    EXPECT_EQ(api().readNext(none.out(), m_error), 0);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_STREQ(m_error, "No more records.");
}

// A row the driver fails to fetch (SQLite, stepping through the result a
// row at a time, ends the statement at the third row: abs() of the smallest
// integer overflows) ends the rows with the driver's message, not with
// "No more records.", so that a script does not take the rows before it for
// the whole table. Both exports, a block and one row.
TEST_F(QuenraOdbcReadCursorTest, AFetchThatFailsEndsTheRowsWithItsMessage)
{
    addPeople(5);
    const auto prepareFailingAtTheThirdRow = [this] {
        return api().readPrepare(kDsn, "DSN=tarnwell_test;StepAPI=1",
            "select Id, CASE WHEN Id = 3 THEN abs(-9223372036854775807 - 1) ELSE Age END from People order by Id", "",
            m_error);
    };
    ASSERT_EQ(prepareFailingAtTheThirdRow(), 1) << m_error;
    Texts entries;
    EXPECT_EQ(readBlock(&entries), "2");
    EXPECT_EQ(entries, (Texts { "1", "0", "2", "1" }));
    EXPECT_EQ(readBlock(), "none");
    EXPECT_STREQ(m_error, "integer overflow (1)");

    ASSERT_EQ(prepareFailingAtTheThirdRow(), 1) << m_error;
    for (const char* id : { "1", "2" }) {
        Returned row;
        ASSERT_EQ(api().readNext(row.out(), m_error), 1);
        EXPECT_EQ(row.entries(2).front(), id);
    }
    Returned none;
    EXPECT_EQ(api().readNext(none.out(), m_error), 0);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_STREQ(m_error, "integer overflow (1)");
    EXPECT_EQ(api().readNext(none.out(), m_error), 0);
    EXPECT_STREQ(m_error, "integer overflow (1)") << "the failure stays the cursor's end";
}

TEST_F(QuenraOdbcReadCursorTest, HasNoRecordsneitherBeforeNorAfterTheCursor)
{
    Returned values;
    EXPECT_EQ(api().readNext(values.out(), m_error), 0);
    EXPECT_STREQ(m_error, "No more records - no recordset.");
    addPeople(1);
    ASSERT_EQ(prepare("People"), 1);
    EXPECT_EQ(api().readEnd(), 1);
    EXPECT_EQ(api().readNext(values.out(), m_error), 0);
    EXPECT_STREQ(m_error, "No more records - no recordset.");
}

TEST_F(QuenraOdbcReadCursorTest, AFailedPrepareLeavesNoCursor)
{
    EXPECT_EQ(prepare("Nobody"), 0);
    EXPECT_STREQ(m_error, "no such table: Nobody (1)");
    EXPECT_EQ(readBlock(), "none");
    EXPECT_STREQ(m_error, "No more records - no recordset.");
    EXPECT_EQ(prepare("People", std::string(512, ' ').c_str()), 0);
    EXPECT_STREQ(m_error, "Filter is too long (512 characters, at most 511)");
}

TEST_F(QuenraOdbcReadCursorTest, DeletingRecordsEndsTheCursor)
{
    addPeople(3);
    const std::string values = multiString({ "P0" });
    ASSERT_EQ(prepare("People"), 1);
    ASSERT_EQ(api().deleteByField(kDsn, "", "People", "Name", values.c_str(), m_error), 1);
    EXPECT_EQ(readBlock(), "none");
    EXPECT_STREQ(m_error, "No more records - no recordset.");
    ASSERT_EQ(prepare("People"), 1);
    ASSERT_EQ(api().deleteAllRecords(kDsn, "", "People", "Age = 1", m_error), 1);
    EXPECT_EQ(readBlock(), "none");
    EXPECT_STREQ(m_error, "No more records - no recordset.");
    EXPECT_EQ(readAll("People", 3), (std::vector<Texts> { { "3", "P2", "2" } }));
}

// Every kind of column, with a value and with NULL, read through the cursor.
// The leading columns are read through bound buffers and those from the
// first long one on piece by piece; both give the same texts.
TEST_F(QuenraOdbcReadCursorTest, EveryKindOfColumnReadsTheSameWhetherBoundOrNot)
{
    const std::string kLongText(32767, 'x'); // texts are cut after 32,767 units
    struct Column {
        const char* type;
        const char* value; // an SQL literal
        const char* text; // as read
    };
    const Column columns[] = {
        { "BIT", "1", "TRUE" },
        { "TINYINT", "200", "200" },
        { "SMALLINT", "-32000", "-32000" },
        { "INTEGER", "-2000000000", "-2000000000" },
        { "REAL", "1.5", "1.5" },
        { "DOUBLE", "0.1", "0.1" },
        { "VARCHAR(5)", "'caf\xC3\xA9 cut here'", "caf\xC3\xA9 " },
        { "TEXT", "replace(hex(zeroblob(20000)), '0', 'x')", kLongText.c_str() },
        { "BIGINT", "9000000000", "9000000000" },
        { "NUMERIC(8,2)", "'123.45'", "123.45" },
        { "TIMESTAMP", "'2024-02-29 13:45:07'", "2024-02-29 13:45:07" },
        { "DATE", "'2024-02-29'", "2024-02-29 00:00:00" },
        { "LONGVARBINARY", "X'414243'", "ABC" },
        { "VARCHAR(10)", "'after'", "after" },
        { "INTEGER", "7", "7" },
    };
    std::string create = "CREATE TABLE Kinds (";
    std::string values = "INSERT INTO Kinds VALUES (";
    std::string nulls = "INSERT INTO Kinds VALUES (";
    Texts expected;
    for (std::size_t n = 0; n < std::size(columns); ++n) {
        const char* separator = n == 0 ? "" : ", ";
        create += separator + ("C" + std::to_string(n)) + " " + columns[n].type;
        values += separator + std::string(columns[n].value);
        nulls += separator + std::string("NULL");
        expected.emplace_back(columns[n].text);
    }
    execute(create + ")");
    execute(values + ")");
    execute(nulls + ")");
    expected.resize(2 * std::size(columns)); // the row of NULLs: empty entries

    ASSERT_EQ(prepare("Kinds"), 1) << m_error;
    Texts entries;
    EXPECT_EQ(readBlock(&entries), "2");
    EXPECT_EQ(entries, expected);
}

} // namespace quenra_odbc_read_cursor_test
} // namespace tw::odbc::test
