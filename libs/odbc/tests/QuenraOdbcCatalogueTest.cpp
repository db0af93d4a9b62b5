// Catalogue lists, type information and table creation, called through
// dlopen against a private SQLite data source.

#include "libs/odbc/tests/QuenraOdbcFixture.h"

namespace tw::odbc::test {
namespace quenra_odbc_catalogue_test {

using Texts = std::vector<std::string>;

// Wraps the two calls with long argument lists, so that a test states only what varies. Both leave
// the connect string empty, which makes the library go by the data source name.
class QuenraOdbcCatalogueTest : public SqliteFixture {
protected:
    // One list for each output of listAllColumns; entry i of every list describes column i.
    struct Columns {
        Returned names, remarks, owners, qualifiers, tableNames, typeNames;
        Returned dataTypes, lengths, precisions, nullables, scales, radixes;
    };

    // Returns the library's own result: the number of columns, 0 for a table that is not found, or
    // -1 when the data source cannot be opened.
    int listColumns(const char* dsn, const char* table, Columns& c)
    {
        return api().listAllColumns(dsn, "", table, c.names.out(), c.remarks.out(), c.owners.out(), c.qualifiers.out(),
            c.tableNames.out(), c.typeNames.out(), c.dataTypes.out(), c.lengths.out(), c.precisions.out(),
            c.nullables.out(), c.scales.out(), c.radixes.out(), m_error);
    }

    // The SQL text comes back in statement, which stays null when the library built no statement.
    int createTable(const char* table, const char* specification, Returned& statement)
    {
        return api().createTable(kDsn, "", table, specification, m_error, statement.out());
    }
};

TEST_F(QuenraOdbcCatalogueTest, ListsTheTables)
{
    execute("CREATE TABLE People (Id INTEGER)");
    execute("CREATE TABLE Orders (Id INTEGER)");
    Returned names, types, qualifiers, owners, remarks;
    EXPECT_EQ(
        api().listAllTables(kDsn, "", names.out(), types.out(), qualifiers.out(), owners.out(), remarks.out(), m_error),
        2);
    EXPECT_STREQ(m_error, "");
    // People comes first although sorting by name would put Orders first, so the test also shows
    // that the list is not sorted.
    EXPECT_EQ(names.entries(), (Texts { "People", "Orders" })) << "in the driver's order";
    EXPECT_EQ(types.entries(), (Texts { "TABLE", "TABLE" }));
    EXPECT_EQ(api().listAllTables(
                  "nosuch", "", names.out(), types.out(), qualifiers.out(), owners.out(), remarks.out(), m_error),
        -1);
    EXPECT_STREQ(m_error, "Error opening DSN \"nosuch\" - Data source name not found and no default driver specified");
}

TEST_F(QuenraOdbcCatalogueTest, ListsTheColumnsOfExactlyTheNamedTable)
{
    execute("CREATE TABLE my_tab (Id INTEGER NOT NULL, Name VARCHAR(40), Price DOUBLE)");
    // An underscore matches any one character in an ODBC catalogue pattern, so an unescaped my_tab
    // would also match myXtab and give four columns instead of three.
    execute("CREATE TABLE myXtab (Other INTEGER)");
    Columns columns;
    ASSERT_EQ(listColumns(kDsn, "my_tab", columns), 3) << m_error;
    EXPECT_EQ(columns.names.entries(3), (Texts { "Id", "Name", "Price" }));
    EXPECT_EQ(columns.tableNames.entries(3), (Texts { "my_tab", "my_tab", "my_tab" }));
    EXPECT_EQ(columns.typeNames.entries(3), (Texts { "INTEGER", "VARCHAR(40)", "DOUBLE" }));
    // The codes follow the order of the type names above: 4 for INTEGER, 12 for VARCHAR(40) and 8
    // for DOUBLE.
    EXPECT_EQ(columns.dataTypes.entries(3), (Texts { "4", "12", "8" }));
    EXPECT_EQ(columns.precisions.entries(3), (Texts { "9", "40", "53" }));
    EXPECT_EQ(columns.lengths.entries(3), (Texts { "10", "40", "54" }));
    // Only Id was declared NOT NULL, hence its 0.
    EXPECT_EQ(columns.nullables.entries(3), (Texts { "0", "1", "1" }));
    // The SQLite driver swaps scale and radix; the PostgreSQL test checks them.
}

// A table name with characters of two, three and four UTF-8 bytes reaches the
// catalogue call as the same characters.
TEST_F(QuenraOdbcCatalogueTest, ListsTheColumnsOfATableWithANonAsciiName)
{
    const std::string table = "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80";
    // The literal is split before the "e" because a hexadecimal escape takes in every hex digit
    // that follows, and \x9Fe would be read as one escape.
    execute("CREATE TABLE \"" + table
        + "\" (Id INTEGER, \"Gr\xC3\xB6\xC3\x9F"
          "e\" TEXT)");
    Columns columns;
    ASSERT_EQ(listColumns(kDsn, table.c_str(), columns), 2) << m_error;
    EXPECT_EQ(columns.names.entries(2),
        (Texts { "Id",
            "Gr\xC3\xB6\xC3\x9F"
            "e" }));
    EXPECT_EQ(columns.tableNames.entries(2), (Texts { table, table }));
}

TEST_F(QuenraOdbcCatalogueTest, ListsNoColumnsOfAMissingTableAsEmptyLists)
{
    Columns columns;
    EXPECT_EQ(listColumns(kDsn, "Nobody", columns), 0);
    // Finding nothing is a success, so all twelve lists must be empty strings and not null
    // pointers.
    for (const Returned* list : { &columns.names, &columns.remarks, &columns.owners, &columns.qualifiers,
             &columns.tableNames, &columns.typeNames, &columns.dataTypes, &columns.lengths, &columns.precisions,
             &columns.nullables, &columns.scales, &columns.radixes }) {
        ASSERT_NE(list->get(), nullptr);
        EXPECT_EQ(list->get()[0], '\0');
    }
    // The same lists are passed again to show that a failed call replaces the earlier empty string
    // with null.
    EXPECT_EQ(listColumns("nosuch", "Nobody", columns), -1);
    EXPECT_EQ(columns.names.get(), nullptr);
}

TEST_F(QuenraOdbcCatalogueTest, ReportsTheDataTypes)
{
    Returned report;
    const int count = api().sqlGetTypeInfo(kDsn, "", report.out());
    const Texts lines = report.entries(static_cast<size_t>(count));
    // Guards the fixed indexes below, the highest of which is 20.
    ASSERT_GT(count, 20);
    EXPECT_EQ(lines[0], "Data type information for DSN: tarnwell_test");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "Data type: SQL_ALL_TYPES");
    EXPECT_EQ(lines[3], "  Result: 1");
    // Searching backwards from position 0 can match only at the start, so this checks the label
    // and leaves the driver's value open.
    EXPECT_EQ(lines[4].rfind("    AUTO_UNIQUE_VALUE ...: ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[17].rfind("    TYPE_NAME ...........: ", 0), 0u) << lines[17];
    EXPECT_EQ(lines[18].rfind("    UNSIGNED_ATTRIBUTE ..: ", 0), 0u) << lines[18];
    EXPECT_EQ(lines[19], " ");
    EXPECT_EQ(lines[20], "  Result: 2");
    EXPECT_EQ(lines.back(), "Finished.");
    // Three lines lead the report and "Finished." ends it, which makes the 4. Two types would give
    // 4 + 2 * 17 = 38 lines.
    EXPECT_EQ((count - 4) % 17, 0) << "each type takes a heading, fifteen values and a blank line";
}

// This function has no error buffer, so the reason becomes a line of the report. The count of 4
// covers heading, blank line, reason and closing line.
TEST_F(QuenraOdbcCatalogueTest, ReportsAnUnreachableDataSourceInTheTypeReport)
{
    Returned report;
    ASSERT_EQ(api().sqlGetTypeInfo("nosuch", "", report.out()), 4);
    EXPECT_EQ(report.entries(4),
        (Texts { "Data type information for DSN: nosuch", " ",
            "Error opening DSN \"nosuch\" - Data source name not found and no default driver specified",
            "Finished." }));
}

TEST_F(QuenraOdbcCatalogueTest, CreatesATableWithTheDataSourcesTypeNames)
{
    Returned statement;
    // Columns are separated by blanks, and extra blanks do no harm. Each is name=type or
    // name=type=size; Flag has no type and is left out of the statement.
    ASSERT_EQ(createTable("T", " Id=integer Name=VARCHAR=40 Notes=longvarchar  Flag Price=numeric=10,2 When=datetime ",
                  statement),
        1)
        << m_error;
    EXPECT_STREQ(m_error, "");
    EXPECT_STREQ(statement.get(),
        "CREATE TABLE \"T\" (\"Id\" integer, \"Name\" varchar(40), \"Notes\" longvarchar, "
        "\"Price\" CURRENCY, \"When\" timestamp)");
    Columns columns;
    // Reading the table back shows that the statement was run and not merely returned: six names
    // were given and five columns exist.
    EXPECT_EQ(listColumns(kDsn, "T", columns), 5);
}

TEST_F(QuenraOdbcCatalogueTest, KeepsATableThatExistsUnderAnyCase)
{
    execute("CREATE TABLE CUSTOMERS (A INTEGER)");
    Returned statement;
    // An existing table counts as success, but the null statement tells the caller that nothing
    // was run. SQLite compares table names without regard to case, so customers and CUSTOMERS are
    // one table.
    EXPECT_EQ(createTable("customers", "B=integer", statement), 1);
    EXPECT_EQ(statement.get(), nullptr);
    Columns columns;
    EXPECT_EQ(listColumns(kDsn, "CUSTOMERS", columns), 1);
}

TEST_F(QuenraOdbcCatalogueTest, ReportsARefusedTable)
{
    Returned statement;
    // The data source refuses the repeated column only when the statement is run, so the SQL text
    // is still handed back beside the error.
    EXPECT_EQ(createTable("T", "A=integer A=integer", statement), 0);
    EXPECT_STREQ(m_error, "Error creating table \"T\" - Failed to Create Table - duplicate column name: A (1)");
    EXPECT_STREQ(statement.get(), "CREATE TABLE \"T\" (\"A\" integer, \"A\" integer)");
}

TEST_F(QuenraOdbcCatalogueTest, RefusesASizeThatIsNotANumber)
{
    Returned statement;
    // The size would become part of the SQL text, so it is checked before a statement is built;
    // that is why the statement stays null here, unlike after a refusal by the data source.
    EXPECT_EQ(createTable("T", "Name=varchar=1);DROP", statement), 0);
    EXPECT_STREQ(m_error, "Invalid size \"1);DROP\" for column Name");
    EXPECT_EQ(statement.get(), nullptr);
}

} // namespace quenra_odbc_catalogue_test
} // namespace tw::odbc::test
