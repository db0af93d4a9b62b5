// The ODBC database functions against a real SQLite data source.

#include "agentmodule/src/odbc/OdbcDatabase.h"
#include "agentmodule/src/odbc/tests/OdbcModuleFixture.h"
#include "agentmodule/src/odbc/tests/RecordMap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace tw::quenra::odbc::test {
namespace odbc_database_test {

// Names no data source, so that opening it fails.
constexpr const char* kMissingDsn = "no_such_source";

class OdbcDatabaseTest : public OdbcModuleFixture { };

// One change to the People table (Name, Size) and what it must leave.
struct ChangeCase {
    const char* name;
    std::vector<Texts> before;
    // Takes only the error text, so that calls with quite different arguments fit into one table;
    // everything else is bound beforehand.
    std::function<bool(std::string& error)> change;
    bool result;
    std::string errorStart; // empty: the error must be empty
    std::vector<Texts> after;
};

TEST_F(OdbcDatabaseTest, RecordChanges)
{
    const std::string dsn = kDsn;
    const std::vector<Texts> three = { { "x", "5" }, { "y", "5" }, { "z", "6" } };
    // The rows of size 5 are split by one of size 6, so a delete by field shows which of the equal
    // rows it took.
    const std::vector<Texts> four = { { "x", "5" }, { "y", "6" }, { "z", "5" }, { "w", "5" } };
    const auto update = [dsn](int alias, const std::string& filter, const Texts& fields, const Texts& values) {
        // The inner lambda copies all it uses because it is stored in the case table and runs
        // after the outer call has returned; references to the parameters would dangle by then.
        return [=](std::string& error) {
            return ODBCUpdateRecords(alias, dsn, "", "People", filter, fields, values, error);
        };
    };
    const auto deleteByField = [dsn](const Texts& values) {
        return [=](std::string& error) { return ODBCDeleteFromTableByField(dsn, "", "People", "Size", values, error); };
    };
    const auto deleteAll = [dsn](const std::string& filter) {
        return [=](std::string& error) { return ODBCDeleteAllRecordsFromTable(dsn, "", "People", filter, error); };
    };
    const auto addRecords = [dsn](const Texts& fields, const Texts& values) {
        return [=](std::string& error) { return ODBCAddRecord(dsn, "", "People", fields, values, error); };
    };
    // An update through the first two aliases changes only x, the first row with size 5, while the
    // third changes x and y. Deleting by the values "5" and "5" works one value at a time: the
    // first removes x, the second removes z, then the first match left, and y and w remain. Cases
    // that fail expect the rows they started with, or no rows, which shows that nothing was
    // changed on the way to the error.
    const ChangeCase cases[] = {
        { "an empty pair separates records", {},
            addRecords({ "Name", "Size", "", "Name", "Size" }, { "a", "1", "", "b", "2" }), true, "",
            { { "a", "1" }, { "b", "2" } } },
        { "empty arrays give an empty record", {}, addRecords({}, {}), false, "Record cannot be empty", {} },
        { "fewer values than fields", {}, addRecords({ "Name", "Size" }, { "a" }), false,
            std::string(kPairCountMismatch), {} },
        { "more values than fields", {}, addRecords({ "Name" }, { "a", "1" }), false, std::string(kPairCountMismatch),
            {} },
        { "ODBCUpdateRecords updates the first record", three,
            update(kUpdateRecordsAlias, "Size = 5", { "Name" }, { "u" }), true, "",
            { { "u", "5" }, { "y", "5" }, { "z", "6" } } },
        { "ODBCUpdateFirstRecord updates the first record", three,
            update(kUpdateFirstRecordAlias, "Size = 5", { "Name" }, { "u" }), true, "",
            { { "u", "5" }, { "y", "5" }, { "z", "6" } } },
        { "ODBCUpdateAllRecords updates every selected record", three,
            update(kUpdateAllRecordsAlias, "Size = 5", { "Name" }, { "u" }), true, "",
            { { "u", "5" }, { "u", "5" }, { "z", "6" } } },
        { "update with fewer values", three, update(kUpdateAllRecordsAlias, "", { "Name", "Size" }, { "u" }), false,
            std::string(kPairCountMismatch), three },
        { "update through an unknown alias", three, update(7, "", { "Name" }, { "u" }), false,
            "Internal Quenra Perl module error (ODBCUpdateRecords ix=7).", three },
        { "update of a missing field", three, update(kUpdateRecordsAlias, "", { "Colour" }, { "u" }), false,
            "Field [Colour] not found", three },
        { "delete by field 5 and 5", four, deleteByField({ "5", "5" }), true, "", { { "y", "6" }, { "w", "5" } } },
        { "delete by field 5", four, deleteByField({ "5" }), true, "", { { "y", "6" }, { "z", "5" }, { "w", "5" } } },
        { "delete with a filter", four, deleteAll("Size = 5"), true, "", { { "y", "6" } } },
        { "delete all", four, deleteAll(""), true, "", {} },
        { "statement error", three,
            [dsn](std::string& error) { return ODBCExecuteSQL(dsn, "", "DELETE FROM Nowhere", error); }, false,
            "SQL Error - [", three },
        { "record exists", three,
            [dsn](std::string& error) { return ODBCRecordExists(dsn, "", "People", "Size = 6", error); }, true, "",
            three },
        { "no record exists", three,
            [dsn](std::string& error) { return ODBCRecordExists(dsn, "", "People", "Size = 9", error); }, false,
            "No records found", three },
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new table, so neither rows nor row numbers carry over from the
        // case before.
        execute("DROP TABLE IF EXISTS People");
        execute("CREATE TABLE People (Name VARCHAR(40), Size INTEGER)");
        // The texts are pasted into the statement as they are, so a name in `before` must hold no
        // quote and a size must be a number.
        for (const Texts& row : c.before)
            execute("INSERT INTO People (Name, Size) VALUES ('" + row[0] + "', " + row[1] + ")");
        // The old text shows that the call itself replaces `error`, also on success, where it has
        // to end up empty.
        std::string error = "old text";
        EXPECT_EQ(c.change(error), c.result);
        if (c.errorStart.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.substr(0, c.errorStart.size()), c.errorStart) << error;
        // Read back in rowid order, which is the order of insertion, so the comparison covers the
        // position of each row as well as its contents.
        EXPECT_EQ(rows("select Name, Size from People order by rowid"), c.after);
    }
}

TEST_F(OdbcDatabaseTest, CreateTableRunsOnceAndListsItsColumns)
{
    std::string error = "old";
    std::string sql = "old";
    // The third part of a column text is its length: the 40 given here is expected back as
    // column_size below.
    ASSERT_TRUE(ODBCCreateTable(kDsn, "", "Parts", { "ID=INTEGER", "NAME=VARCHAR=40" }, error, sql)) << error;
    EXPECT_TRUE(sql.starts_with("CREATE TABLE \"Parts\"")) << sql;
    EXPECT_NE(sql.find("NAME"), std::string::npos) << sql;
    EXPECT_EQ(error, "");

    // "parts" meets the existing "Parts" despite the different case. The call succeeds without
    // running a statement, and `sql` must lose the text left by the first call.
    EXPECT_TRUE(ODBCCreateTable(kDsn, "", "parts", { "ID=INTEGER" }, error, sql)) << error;
    EXPECT_EQ(sql, "");

    RecordMap columns;
    ASSERT_TRUE(ODBCListColumns(kDsn, "", "Parts", columns, error)) << error;
    // Still two columns, although the second call named only ID.
    ASSERT_EQ(columns.records.size(), 2u);
    const Record& name = columns.records.at("NAME");
    // The eleven fields that a column record holds according to the header.
    EXPECT_EQ(name.size(), 11u);
    EXPECT_EQ(name.at("table_name"), "Parts");
    EXPECT_EQ(name.at("column_size"), "40");
    EXPECT_EQ(name.at("data_type"), std::to_string(12)); // SQL_VARCHAR
    EXPECT_TRUE(name.contains("decimal_digits") && name.contains("radix") && name.contains("remark"));
}

TEST_F(OdbcDatabaseTest, ListingsReplaceTheHashOnlyWhenTheyWork)
{
    execute("CREATE TABLE People (Name VARCHAR(40))");
    RecordMap tables;
    // An entry put in by hand shows whether a listing emptied the hash: it has to survive both
    // failures and vanish with the first success.
    tables.records["earlier"] = { { "type", "kept" } };
    std::string error;
    EXPECT_FALSE(ODBCListTables(kMissingDsn, "", tables, error));
    EXPECT_NE(error.find("Error opening DSN"), std::string::npos) << error;
    ASSERT_EQ(tables.records.size(), 1u);
    EXPECT_EQ(tables.records.at("earlier").at("type"), "kept");

    // The column listing follows the same rule, so the hash from the table listing serves again.
    EXPECT_FALSE(ODBCListColumns(kMissingDsn, "", "People", tables, error));
    EXPECT_TRUE(tables.records.contains("earlier"));

    ASSERT_TRUE(ODBCListTables(kDsn, "", tables, error)) << error;
    EXPECT_FALSE(tables.records.contains("earlier"));
    const Record& people = tables.records.at("People");
    EXPECT_EQ(people.at("type"), "TABLE");
    // The four are type, qualifier, owner and remark.
    EXPECT_EQ(people.size(), 4u);
}

TEST_F(OdbcDatabaseTest, ListsDataSourcesByKind)
{
    RecordMap sources;
    std::string error;
    ASSERT_TRUE(ODBCListDataSources("system", sources, error)) << error;
    // The text is left over from the end of the enumeration, where 100 is ODBC's SQL_NO_DATA. A
    // caller must therefore judge by the result and not by an empty error.
    EXPECT_EQ(error, "::SQLDataSources() error 100");
    ASSERT_TRUE(sources.records.contains(kDsn));
    EXPECT_EQ(sources.records.at(kDsn), (Record { { "driver", "SQLite3" } }));
    EXPECT_FALSE(sources.records.contains(kUserDsn));

    // Capitals show that the kind is matched without regard to case. The system source must be
    // gone afterwards, since a success refills the hash instead of adding to it.
    ASSERT_TRUE(ODBCListDataSources("USER", sources, error)) << error;
    EXPECT_TRUE(sources.records.contains(kUserDsn));
    EXPECT_FALSE(sources.records.contains(kDsn));

    EXPECT_FALSE(ODBCListDataSources("file", sources, error));
    EXPECT_EQ(error, "Type must be \"user\" or \"system\".");
    // The refused kind leaves the hash with the user sources of the call before.
    EXPECT_TRUE(sources.records.contains(kUserDsn));
}

TEST_F(OdbcDatabaseTest, DataSourceInformation)
{
    execute("CREATE TABLE People (Name VARCHAR(40))");
    // Starting with one element each, the arrays would end up with 20 if the call appended without
    // emptying them.
    Texts fields = { "old" };
    Texts values = { "old" };
    std::string error;
    ASSERT_TRUE(ODBCGetDSNInfo(kDsn, fields, values, error)) << error;
    ASSERT_EQ(fields.size(), 19u);
    ASSERT_EQ(values.size(), 19u);
    EXPECT_EQ(fields.front(), "Accessible procedures");
    EXPECT_EQ(fields.back(), "Supports multiple result sets");
    // Labels and values run in parallel, so the position of a label is also the position of its
    // value.
    const auto name = std::find(fields.begin(), fields.end(), "Data source name") - fields.begin();
    EXPECT_EQ(values[name], kDsn);

    EXPECT_FALSE(ODBCGetDSNInfo(kMissingDsn, fields, values, error));
    // Unlike the hash listings, a failure here leaves nothing of the earlier result.
    EXPECT_TRUE(fields.empty());
    EXPECT_TRUE(values.empty());
    EXPECT_NE(error, "");
}

TEST_F(OdbcDatabaseTest, TypeReportHasOneElementPerLine)
{
    Texts report = { "old" };
    EXPECT_TRUE(ODBCSQLGetTypeInfo(kDsn, "", report));
    ASSERT_GT(report.size(), 3u);
    EXPECT_EQ(report[0], "Data type information for DSN: module_test");
    EXPECT_EQ(report.back(), "Finished.");

    // The result is true even when the source cannot be opened, so only the lines tell of the
    // failure. The report still closes with "Finished.", and its first line names the source.
    EXPECT_TRUE(ODBCSQLGetTypeInfo(kMissingDsn, "", report));
    EXPECT_EQ(report.back(), "Finished.");
    EXPECT_NE(report.front().find(kMissingDsn), std::string::npos) << report.front();
}

TEST_F(OdbcDatabaseTest, CopyKeepsOrReplacesTheDestination)
{
    const std::string source = folder().path() + "/source.db";
    const std::string destination = folder().path() + "/copies/copy.db";
    // Different contents in the two files let the test tell a copy that was made from one that was
    // skipped.
    tw::testsupport::writeFile(source, "new contents");
    std::filesystem::create_directories(folder().path() + "/copies");
    tw::testsupport::writeFile(destination, "old contents");

    std::string error;
    // Keeping the existing file counts as success; the notice in `error` is the only sign that
    // nothing was copied.
    EXPECT_TRUE(ODBCCopyDatabase(source, destination, 0, error));
    EXPECT_EQ(error, "File exists, not overwritten.");
    EXPECT_EQ(tw::testsupport::readFile(destination), "old contents");

    // The same call with overwrite set replaces the file and also clears the notice of the call
    // before.
    EXPECT_TRUE(ODBCCopyDatabase(source, destination, 1, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(tw::testsupport::readFile(destination), "new contents");

    // Overwriting is allowed here, so the failure comes from the missing source and not from the
    // existing destination.
    EXPECT_FALSE(ODBCCopyDatabase(folder().path() + "/missing.db", destination, 1, error));
    EXPECT_NE(error, "");
}

TEST_F(OdbcDatabaseTest, DefinesASystemDataSource)
{
    const tw::testsupport::KeptDataSources kept(folder());
    const std::string file = folder().path() + "/defined.db";
    std::filesystem::remove(file); // as an earlier run of the program left it
    std::string error;
    ASSERT_TRUE(ODBCDefineDSNAccess("module_defined", "Defined by a script", file, error)) << error;
    RecordMap sources;
    ASSERT_TRUE(ODBCListDataSources("system", sources, error)) << error;
    EXPECT_TRUE(sources.records.contains("module_defined"));
    // Running a statement proves that the new source can be used and is not merely listed. A file
    // left from before would already hold T and make this fail, hence the removal above.
    EXPECT_TRUE(ODBCExecuteSQL("module_defined", "", "CREATE TABLE T (A INTEGER)", error)) << error;

    // A line break in the description is refused. Only the presence of an error text is checked,
    // not its wording.
    EXPECT_FALSE(ODBCDefineDSNAccess("module_broken", "two\nlines", file, error));
    EXPECT_NE(error, "");
}

} // namespace odbc_database_test
} // namespace tw::quenra::odbc::test
