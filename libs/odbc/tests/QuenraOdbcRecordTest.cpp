// Record operations of the library, called through dlopen against a private
// SQLite data source.

#include "libs/odbc/tests/QuenraOdbcFixture.h"

#include <cstring>
#include <utility>

namespace tw::odbc::test {
namespace quenra_odbc_record_test {

using Rows = std::vector<std::vector<std::string>>;

// Exercises adding, updating, deleting and probing records by calling the library's exports and
// then reading the table back, so a test checks what was stored as well as the return value. Calls
// pass their record or value lists as runs of NUL-terminated entries closed by an empty one, and
// report through a return of 1 or 0 and a text in m_error. SetUp runs the base fixture first and
// then creates People, which most tests fill through add and inspect through names, readBack or
// readAll. Tests that need another key, type or trigger create their own table.
class QuenraOdbcRecordTest : public SqliteFixture {
protected:
    void SetUp() override
    {
        SqliteFixture::SetUp();
        // The column types carry the cases below: SMALLINT and TINYINT for ranges, VARCHAR(5) for
        // length, VARBINARY for a type that cannot be written. Id is SQLite's row id, so it is
        // numbered in insertion order when a record leaves it out, and "order by Id" then means
        // the order of adding.
        execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT, Age SMALLINT, Tiny TINYINT, Flag BIT, "
                "Born DATETIME, Score DOUBLE, Nick VARCHAR(5), Data LONGVARBINARY, Raw VARBINARY(10), Big BIGINT)");
    }

    // Each entry is "Field=value", and a lone "@" ends one record and starts the next, so one call
    // can insert several rows. Returns the export's own result and leaves its text in m_error.
    int add(std::initializer_list<std::string_view> entries)
    {
        // The list holds embedded NULs and is passed as a bare pointer, so the string must stay
        // alive until the call returns.
        const std::string record = multiString(entries);
        return api().addRecord(kDsn, "", "People", record.c_str(), m_error);
    }

    // The value a column reads back as, for the only record.
    std::string readBack(const std::string& column)
    {
        // The column goes into the statement as written, so an SQL expression such as length(Name)
        // or count(*) works too.
        const Rows rows = readAll("select " + column + " from People", 1);
        // With no row or several, the text names the row count, which makes a comparison fail
        // readably instead of indexing an empty result.
        return rows.size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
    }

    // Sorted by name, so expectations do not depend on the order in which rows were stored.
    Rows names(const std::string& table = "People")
    {
        return readAll("select Name from " + table + " order by Name", 1);
    }
};

TEST_F(QuenraOdbcRecordTest, AddsSeveralRecordsFromOneList)
{
    EXPECT_EQ(add({ "Name=A", "Age=3", "@", "Name=B" }), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    // B was given no Age, which is stored as NULL and reads back as an empty entry. The last
    // record needs no closing "@".
    EXPECT_EQ(readAll("select Name, Age from People order by Name", 2), (Rows { { "A", "3" }, { "B", "" } }));
    EXPECT_EQ(add({ "@", "name=C" }), 1) << "an empty record adds nothing; names match ignoring case";
    EXPECT_EQ(names(), (Rows { { "A" }, { "B" }, { "C" } }));
}

TEST_F(QuenraOdbcRecordTest, RefusesAnEmptyList)
{
    // The literal holds two NULs, the written one and the implicit terminator, which together form
    // a properly ended list without entries.
    EXPECT_EQ(api().addRecord(kDsn, "", "People", "\0", m_error), 0);
    EXPECT_STREQ(m_error, "Record cannot be empty");
}

TEST_F(QuenraOdbcRecordTest, CutsLongValuesWithANotice)
{
    const std::string name(40000, 'x');
    // Cutting is not a failure: the call returns 1 and m_error carries a notice, so a text in
    // m_error alone does not mean that nothing was stored.
    EXPECT_EQ(add({ "Name=" + name }), 1);
    EXPECT_STREQ(m_error, "Field Name truncated to 32767 characters");
    // The length is computed by the database, because reads are cut at 32767 as well and could not
    // show where the text was shortened.
    EXPECT_EQ(readBack("length(Name)"), "32767");
}

TEST_F(QuenraOdbcRecordTest, ReportsRefusedRecordsAndKeepsTheRecordsBefore)
{
    struct Case {
        std::vector<std::string_view> entries;
        const char* error;
    };
    // SQLite itself enforces neither the declared text length nor the integer ranges, so these
    // refusals come from the library before the insert. In the second case "Name=ok" is complete
    // and gets stored before the entry without "=" is met.
    const Case cases[] = {
        { { "Nme=A" }, "Field Nme not loaded - Field \"Nme\" not found." },
        { { "Name=ok", "@", "Name" }, "Invalid record syntax (Name)" },
        { { "Tiny=300" }, "Field Tiny not loaded - Value \"300\" out of range for field [Tiny]" },
        { { "Age=-40000" }, "Field Age not loaded - Value \"-40000\" out of range for field [Age]" },
        { { "Nick=abcdef" }, "Field Nick not loaded - Text field [Nick] max. length = 5, value is too long (6 chars)" },
        { { "Raw=ab" }, "Field Raw not loaded - Trying to store unsupported field type to data source" },
        { { "Born=yesterday" }, "Field Born not loaded - yesterday is not a valid date" },
        // A real of no finite value would go in as NULL or as some other number.
        { { "Score=nan" }, "Field Score not loaded - Value \"nan\" out of range for field [Score]" },
        { { "Score=-inf" }, "Field Score not loaded - Value \"-inf\" out of range for field [Score]" },
        { { "Score=1e999" }, "Field Score not loaded - Value \"1e999\" out of range for field [Score]" },
    };
    for (const Case& c : cases) {
        std::string record;
        for (const std::string_view entry : c.entries) {
            // A string_view brings no terminator along, so the NUL that ends the entry is added by
            // hand.
            record.append(entry).push_back('\0');
        }
        // This extra NUL is the empty entry that closes the list.
        record.push_back('\0');
        EXPECT_EQ(api().addRecord(kDsn, "", "People", record.c_str(), m_error), 0) << c.error;
        EXPECT_STREQ(m_error, c.error);
    }
    // The table is not cleared between cases, so this one row shows that no refused record left
    // anything behind.
    EXPECT_EQ(names(), (Rows { { "ok" } }));
}

TEST_F(QuenraOdbcRecordTest, ReportsADatabaseErrorAsAFailure)
{
    EXPECT_EQ(add({ "Id=1", "Name=first" }), 1);
    // The new Id 2 goes in before the repeated Id 1 fails. The call returns 0 but the earlier
    // record stays, so a list is not added as all or nothing.
    EXPECT_EQ(add({ "Id=2", "Name=second", "@", "Id=1", "Name=again" }), 0);
    EXPECT_STREQ(m_error,
        "Error -1 adding record to DSN \"tarnwell_test\" Table \"People\" - UNIQUE constraint failed: People.Id (19)");
    EXPECT_EQ(names(), (Rows { { "first" }, { "second" } }));
}

TEST_F(QuenraOdbcRecordTest, ReportsATableWithoutColumns)
{
    const std::string record = multiString({ "Name=A" });
    // When adding, a missing table shows up as one without columns, not as the driver's "no such
    // table" that deleting reports.
    EXPECT_EQ(api().addRecord(kDsn, "", "Nobody", record.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, "No columns defined / loaded for table \"[Nobody]\"");
}

TEST_F(QuenraOdbcRecordTest, ReadsValuesAsTheirTextForms)
{
    struct Case {
        std::string entry;
        const char* column;
        const char* text;
    };
    // An empty value is stored as NULL, while a BIT takes "true" as TRUE and "yes" as FALSE. Only
    // the first "=" separates name and value, so "a=b" survives. 9007199254740993 is 2^53 + 1,
    // which a double would round to ...992, so it shows that BIGINT does not pass through one.
    // 1e-999 underflows to an accepted 0, whereas 1e999 is refused as out of range.
    const Case cases[] = {
        // A stored value equal to a binding's old NULL marker is that value.
        { "Age=32484", "Age", "32484" },
        { "Tiny=255", "Tiny", "255" },
        { "Age=", "Age", "" },
        { "Flag=true", "Flag", "TRUE" },
        { "Flag=yes", "Flag", "FALSE" },
        { "Flag=", "Flag", "" },
        { "Born=2005-02-03 04:05:06", "Born", "2005-02-03 04:05:06" },
        // Dates outside the 32-bit time range keep their value.
        { "Born=1960-05-01", "Born", "1960-05-01 00:00:00" },
        { "Born=2100-12-31 23:59:59", "Born", "2100-12-31 23:59:59" },
        { "Score=2.5", "Score", "2.5" },
        { "Score=0.1", "Score", "0.1" },
        { "Score=1e-999", "Score", "0" },
        { "Big=9007199254740993", "Big", "9007199254740993" },
        { "Name=Zo\xC3\xAB \xE2\x82\xAC", "Name", "Zo\xC3\xAB \xE2\x82\xAC" },
        { "Name=a=b", "Name", "a=b" },
        { "Data=hello", "Data", "hello" },
        { "Name=x'); DROP TABLE People; --", "Name", "x'); DROP TABLE People; --" },
    };
    for (const Case& c : cases) {
        // readBack expects exactly one row, so the record of the previous case has to go first.
        execute("DELETE FROM People");
        EXPECT_EQ(add({ c.entry }), 1) << c.entry << ": " << m_error;
        EXPECT_EQ(readBack(c.column), c.text) << c.entry;
    }
}

// SQLite's INTEGER holds 64 bits where its driver reports SQL_INTEGER: such
// a value is read whole, found by its text and keys its record, as on a
// server whose integers hold it. Values set through the library stay within
// 32 bits, which every server's INTEGER holds.
TEST_F(QuenraOdbcRecordTest, IntegersBeyond32BitsAreReadWholeAndKeyTheirRecords)
{
    execute("CREATE TABLE Plain (Val INTEGER)");
    execute("INSERT INTO Plain VALUES (5000000000), (-5000000000), (4294967297), (7)");
    EXPECT_EQ(readAll("select Val from Plain order by Val", 1),
        (Rows { { "-5000000000" }, { "7" }, { "4294967297" }, { "5000000000" } }));
    EXPECT_EQ(readAll("Plain", 1, "Val > 4294967296"), (Rows { { "5000000000" }, { "4294967297" } }));
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. The value "1" must therefore
    // match no row, and that row must still be there afterwards.
    const std::string values = multiString({ "5000000000", "1" });
    EXPECT_EQ(api().deleteByField(kDsn, "", "Plain", "Val", values.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(
        readAll("select Val from Plain order by Val", 1), (Rows { { "-5000000000" }, { "7" }, { "4294967297" } }));

    // 5000000000 - 4294967296 = 705032704, so B has the Id that A's would become in 32 bits. An
    // update keyed by a cut value would change B instead of A.
    execute("INSERT INTO People (Id, Name) VALUES (5000000000, 'A'), (705032704, 'B')");
    const std::string record = multiString({ "Name=C" });
    EXPECT_EQ(api().updateRecord(kDsn, "", "People", "Name = 'A'", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(
        readAll("select Id, Name from People order by Id", 2), (Rows { { "705032704", "B" }, { "5000000000", "C" } }));
    // The same size of number that is read and used as a key above is refused when set through the
    // library, and the count of 2 confirms that no row was added.
    EXPECT_EQ(add({ "Id=5000000001", "Name=D" }), 0);
    EXPECT_EQ(readBack("count(*)"), "2");
}

TEST_F(QuenraOdbcRecordTest, ReadsBinaryValuesAsEmptyEntries)
{
    // Raw is filled by a statement because addRecord refuses this type. Reading yields an empty
    // entry in its place, so Name keeps its position in the row.
    execute("INSERT INTO People (Name, Raw) VALUES ('A', x'0102')");
    EXPECT_EQ(readAll("select Raw, Name from People", 2), (Rows { { "", "A" } }));
}

TEST_F(QuenraOdbcRecordTest, UpdatesTheFirstSelectedRecord)
{
    ASSERT_EQ(add({ "Name=A", "Age=5", "@", "Name=B", "Age=5" }), 1);
    const std::string record = multiString({ "Name=C", "Age=6" });
    EXPECT_EQ(api().updateRecord(kDsn, "", "People", "Age = 5", record.c_str(), m_error), 1) << m_error;
    // Both rows matched the filter, and only the one added first was changed.
    EXPECT_EQ(readAll("select Name, Age from People order by Id", 2), (Rows { { "C", "6" }, { "B", "5" } }));
}

TEST_F(QuenraOdbcRecordTest, UpdatesEverySelectedRecord)
{
    ASSERT_EQ(add({ "Name=A", "Age=5", "@", "Name=B", "Age=5", "@", "Name=C", "Age=5", "@", "Name=D", "Age=1" }), 1);
    const std::string record = multiString({ "Age=7" });
    // The update changes the very field the filter tests, from 5 to 7. All three matching rows
    // must still be reached although each stops matching once written.
    EXPECT_EQ(api().updateRecords(kDsn, "", "People", "Age = 5", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(readAll("select Name, Age from People order by Name", 2),
        (Rows { { "A", "7" }, { "B", "7" }, { "C", "7" }, { "D", "1" } }));
}

TEST_F(QuenraOdbcRecordTest, ReportsRefusedUpdates)
{
    ASSERT_EQ(add({ "Name=A" }), 1);
    struct Case {
        const char* filter;
        std::string record;
        const char* error;
    };
    // Unlike addRecord, an update matches field names exactly, so "name" is not found. It takes a
    // single record, so "@" is an invalid entry here and not a separator. The empty filters select
    // the row A, which lets those cases get as far as the record's own error.
    const Case cases[] = {
        { "Name = 'nobody'", multiString({ "Name=x" }), "No records found" },
        { "", multiString({ "name=x" }), "Field [name] not found in table People" },
        { "", multiString({ "@" }), "Invalid record syntax (@)" },
        { "", multiString({ "Tiny=256" }), "Value \"256\" out of range for field [Tiny]" },
        { "", multiString({}), "Record not updated" },
        { "Nonsense(", multiString({ "Name=x" }),
            "Error -1 modifying record in DSN \"tarnwell_test\" Table \"People\" - incomplete input (1)" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api().updateRecord(kDsn, "", "People", c.filter, c.record.c_str(), m_error), 0) << c.error;
        EXPECT_STREQ(m_error, c.error);
    }
    EXPECT_EQ(names(), (Rows { { "A" } }));
}

TEST_F(QuenraOdbcRecordTest, UpdatesOneOfIdenticalRowsInATableWithoutKey)
{
    execute("CREATE TABLE Plain (Name TEXT, Age INTEGER)");
    // No column value tells these rows apart, so an update that looked its row up by values would
    // change both. Exactly one may become 2.
    execute("INSERT INTO Plain VALUES ('A', 1), ('A', 1)");
    const std::string record = multiString({ "Age=2" });
    EXPECT_EQ(api().updateRecord(kDsn, "", "Plain", "", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(readAll("select Age from Plain order by Age", 1), (Rows { { "1" }, { "2" } }));
}

TEST_F(QuenraOdbcRecordTest, DeletesOneRecordPerValue)
{
    execute("CREATE TABLE Plain (Val INTEGER)");
    execute("INSERT INTO Plain VALUES (5), (5), (7), (5), (5), (8)");
    // Each value removes one matching row, and a repeated value removes another: two of the four
    // 5s go, then the 7, while the 8 is not listed.
    const std::string values = multiString({ "5", "5", "7" });
    EXPECT_EQ(api().deleteByField(kDsn, "", "Plain", "Val", values.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(readAll("select Val from Plain order by Val", 1), (Rows { { "5" }, { "5" }, { "8" } }));
}

// SQLite lets a primary key other than an INTEGER one hold NULL, in many
// rows: such a key names none of them alone.
TEST_F(QuenraOdbcRecordTest, RecordsWithANullKeyAreChangedAndDeletedOneAtATime)
{
    execute("CREATE TABLE Coded (Code TEXT PRIMARY KEY, Val INTEGER)");
    // Selecting by "Code IS NULL" would hit the first two rows at once. The update must change
    // only Val 1, and the delete must remove only Val 2.
    execute("INSERT INTO Coded VALUES (NULL, 1), (NULL, 2), ('x', 3)");
    const std::string record = multiString({ "Val=9" });
    EXPECT_EQ(api().updateRecord(kDsn, "", "Coded", "Val = 1", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(
        readAll("select Code, Val from Coded order by Val", 2), (Rows { { "", "2" }, { "x", "3" }, { "", "9" } }));
    const std::string values = multiString({ "2" });
    EXPECT_EQ(api().deleteByField(kDsn, "", "Coded", "Val", values.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(readAll("select Code, Val from Coded order by Val", 2), (Rows { { "x", "3" }, { "", "9" } }));
}

TEST_F(QuenraOdbcRecordTest, ReportsARefusedDeleteAsAFailure)
{
    execute("CREATE TABLE Kept (Val INTEGER)");
    execute("INSERT INTO Kept VALUES (1), (2)");
    // The trigger lets 1 be deleted and aborts on 2, giving a failure halfway through the value
    // list.
    execute(
        "CREATE TRIGGER KeepTwo BEFORE DELETE ON Kept WHEN old.Val = 2 BEGIN SELECT RAISE(ABORT, 'two stays'); END");
    const std::string values = multiString({ "1", "2" });
    EXPECT_EQ(api().deleteByField(kDsn, "", "Kept", "Val", values.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, "two stays (19)");
    // The row deleted before the failure stays deleted, so a return of 0 does not mean the table
    // is unchanged.
    EXPECT_EQ(readAll("Kept", 1), (Rows { { "2" } }));
}

TEST_F(QuenraOdbcRecordTest, DeletingByAMissingFieldDeletesNothing)
{
    ASSERT_EQ(add({ "Name=A" }), 1);
    const std::string values = multiString({ "A" });
    // A field that is not in the table still returns 1, so success does not prove that a row was
    // deleted. Only the missing table below is a failure.
    EXPECT_EQ(api().deleteByField(kDsn, "", "People", "Nope", values.c_str(), m_error), 1);
    EXPECT_EQ(api().deleteByField(kDsn, "", "People", "name", values.c_str(), m_error), 1) << "field names are exact";
    EXPECT_EQ(names(), (Rows { { "A" } }));
    EXPECT_EQ(api().deleteByField(kDsn, "", "Nobody", "Name", values.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, "no such table: Nobody (1)");
}

TEST_F(QuenraOdbcRecordTest, DeletesTheRecordsAFilterSelects)
{
    ASSERT_EQ(add({ "Name=A", "Age=2", "@", "Name=B", "Age=4", "@", "Name=C", "Age=9" }), 1);
    EXPECT_EQ(api().deleteAllRecords(kDsn, "", "People", "   Age > 3  ", m_error), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    EXPECT_EQ(names(), (Rows { { "A" } }));
    // An empty filter selects every record, so this call empties the table.
    EXPECT_EQ(api().deleteAllRecords(kDsn, "", "People", "", m_error), 1);
    EXPECT_EQ(names(), Rows {});
    EXPECT_EQ(api().deleteAllRecords(kDsn, "", "Nobody", "", m_error), 0);
    EXPECT_STREQ(m_error, "sqlite3odbc.so: DELETE from \"Nobody\" - no such table: Nobody (1) (-1)");
}

TEST_F(QuenraOdbcRecordTest, TellsWhetherARecordExists)
{
    EXPECT_EQ(api().recordExists(kDsn, "", "People", "", m_error), 0);
    EXPECT_STREQ(m_error, "No records found");
    ASSERT_EQ(add({ "Name=A" }), 1);
    EXPECT_EQ(api().recordExists(kDsn, "", "People", "Name = 'A'", m_error), 1);
    EXPECT_STREQ(m_error, "");
    // The return is 0 both when nothing matches and when the filter is faulty. Only m_error tells
    // the two apart.
    EXPECT_EQ(api().recordExists(kDsn, "", "People", "Name = 'B'", m_error), 0);
    EXPECT_EQ(api().recordExists(kDsn, "", "People", "Nonsense(", m_error), 0);
    EXPECT_STREQ(m_error, "incomplete input (1)");
}

TEST_F(QuenraOdbcRecordTest, RefusesFiltersLongerThanTheLimitInsteadOfSelectingEverything)
{
    ASSERT_EQ(add({ "Name=A" }), 1);
    // 8 characters before the x's, 600 of them and 10 after make 618. Run in full, the filter
    // would match every row through "OR 1 = 1", so a call that let it through would delete or
    // change A.
    const std::string filter = "Name = '" + std::string(600, 'x') + "' OR 1 = 1";
    const char* refusal = "Filter is too long (618 characters, at most 511)";
    const std::string record = multiString({ "Name=changed" });
    EXPECT_EQ(api().deleteAllRecords(kDsn, "", "People", filter.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, refusal);
    EXPECT_EQ(api().updateRecords(kDsn, "", "People", filter.c_str(), record.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, refusal);
    EXPECT_EQ(api().recordExists(kDsn, "", "People", filter.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, refusal);
    EXPECT_EQ(names(), (Rows { { "A" } }));
}

TEST_F(QuenraOdbcRecordTest, QuotesTableAndColumnNames)
{
    // A space and a reserved word make these names invalid SQL unless they are quoted.
    execute("CREATE TABLE \"Order Lines\" (\"Line No\" INTEGER, \"Select\" TEXT)");
    const std::string record = multiString({ "line no=1", "select=first" });
    EXPECT_EQ(api().addRecord(kDsn, "", "Order Lines", record.c_str(), m_error), 1) << m_error;
    const std::string update = multiString({ "Select=second" });
    // The table name may also arrive already in brackets, which must not be quoted a second time.
    EXPECT_EQ(api().updateRecords(kDsn, "", "[Order Lines]", "", update.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(readAll("Order Lines", 2), (Rows { { "1", "second" } }));
    EXPECT_EQ(api().deleteAllRecords(kDsn, "", "Order Lines", "", m_error), 1) << m_error;
}

// Characters of two, three and four UTF-8 bytes written in the statement text
// itself reach the database as the same characters, stored as UTF-8.
TEST_F(QuenraOdbcRecordTest, StatementTextsKeepTheirNonAsciiCharacters)
{
    // Each pair is a text and the hex of its UTF-8 bytes. The second literal is split before "e"
    // because e is a hex digit and would otherwise be read as part of the \x9F escape.
    const std::vector<std::pair<std::string, std::string>> texts = {
        { "caf\xC3\xA9", "636166C3A9" },
        { "Stra\xC3\x9F"
          "e",
            "53747261C39F65" },
        { "\xE4\xB8\xAD\xE6\x96\x87", "E4B8ADE69687" },
        { "\xF0\x9F\x98\x80", "F09F9880" },
    };
    for (size_t n = 0; n < texts.size(); ++n) {
        // The Id is the position in the list, so ordering by it gives the rows in the order of the
        // expectations.
        execute("INSERT INTO People (Id, Name) VALUES (" + std::to_string(n) + ", '" + texts[n].first + "')");
    }
    Rows expected;
    for (const auto& [text, hex] : texts) {
        expected.push_back({ text, hex });
    }
    // hex() runs in the database and shows the stored bytes, so two conversions that cancel each
    // other out on writing and reading would still be noticed.
    EXPECT_EQ(readAll("select Name, hex(Name) from People order by Id", 2), expected);
}

TEST_F(QuenraOdbcRecordTest, LimitsErrorTextsToTheCallerBuffer)
{
    char buffer[600];
    std::memset(buffer, 'z', sizeof(buffer));
    // An entry of 1000 characters without "=" is a syntax error whose message quotes the entry,
    // which makes the text longer than the limit.
    const std::string record = multiString({ std::string(1000, 'N') });
    EXPECT_EQ(api().addRecord(kDsn, "", "People", record.c_str(), buffer), 0);
    EXPECT_EQ(std::strlen(buffer), 511u);
    // 511 characters and the terminator fill indexes 0 to 511, so index 512 must still hold the
    // filler. A caller's buffer of 512 bytes is therefore enough.
    EXPECT_EQ(buffer[512], 'z');
}

} // namespace quenra_odbc_record_test
} // namespace tw::odbc::test
