/*
 * Reads a data source's catalogue through the recordset classes and checks the lists they fill.
 * The fixture builds a small SQLite database and holds the open connection, which each recordset
 * is given when it is made. A list call fills parallel lists in which one index stands for one
 * table, column or type, and the Describe methods turn such an index into lines of text. The last
 * test needs no connection, as it checks the functions that put coded values into words.
 */
#include "console/archive/CODBCColumnPrivileges.h"
#include "console/archive/CODBCColumns.h"
#include "console/archive/CODBCTablePrivileges.h"
#include "console/archive/CODBCTables.h"
#include "console/archive/CODBCTypeInfo.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"

#include <gtest/gtest.h>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace catalogue_recordset_test {

class CatalogueFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The data source must be registered before the connection can open it by its DSN.
        test::addDataSource(test::systemDataSourcesFile(), "catalogue_test",
            "Driver=SQLite3\nDatabase=" + test::freshDatabase("catalogue_test") + "\n");
        ASSERT_TRUE(m_connection.open("DSN=catalogue_test;"));
        // ALARMSXEX differs from ALARMS_EX just where the underscore stands, so a name used as a
        // search pattern would match both tables.
        for (const char* sql : { "CREATE TABLE ALARMS (Name VARCHAR(20), COUNT INTEGER, PRICE NUMERIC(10,2))",
                 "CREATE TABLE ALARMSXEX (A INTEGER)", "CREATE TABLE ALARMS_EX (B INTEGER)",
                 "CREATE VIEW ALARM_VIEW AS SELECT Name FROM ALARMS" }) {
            ASSERT_TRUE(m_connection.executeDirect(sql)) << sql;
        }
    }

    odbc::OdbcConnection m_connection;
};

TEST_F(CatalogueFixture, ListsTablesWithOrWithoutOtherObjectTypes)
{
    CODBCTables tables(m_connection, false);
    ASSERT_TRUE(tables.ListTables());
    EXPECT_TRUE(tables.HasTable(u"ALARMS"_s));
    EXPECT_FALSE(tables.HasTable(u"alarms"_s));
    EXPECT_FALSE(tables.HasTable(u"ALARM_VIEW"_s));
    // One index serves both lists, so they must have the same length.
    EXPECT_EQ(tables.m_astrNames.size(), tables.m_astrTypes.size());
    CODBCTables all(m_connection, true);
    ASSERT_TRUE(all.ListTables());
    ASSERT_TRUE(all.HasTable(u"ALARM_VIEW"_s));
    QStringList lines;
    all.DescribeTable(static_cast<int>(all.m_astrNames.indexOf(u"ALARM_VIEW"_s)), lines);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], u"Name .......: ALARM_VIEW"_s);
    EXPECT_EQ(lines[1], u"Type .......: VIEW"_s);
}

TEST_F(CatalogueFixture, ListsTheColumnsOfExactlyTheTableNamed)
{
    CODBCColumns columns(m_connection);
    // The result has two levels: the outer one tells whether the call worked, the inner one
    // whether the driver offers the list.
    auto listed = columns.ListColumns(u"ALARMS_EX"_s);
    ASSERT_TRUE(listed);
    ASSERT_TRUE(*listed);
    // If the underscore matched any character, column A of ALARMSXEX would be listed too.
    EXPECT_EQ(columns.m_astrColumnNames, QStringList { u"B"_s }) << "the _ is no wildcard";

    ASSERT_TRUE(*columns.ListColumns(u"ALARMS"_s));
    // Column names are found whatever their case, unlike table names: the table was created with
    // Name and COUNT.
    EXPECT_TRUE(columns.HasColumn(u"NAME"_s));
    EXPECT_TRUE(columns.HasColumn(u"count"_s));
    EXPECT_FALSE(columns.HasColumn(u"A"_s));
    // Three is the column count of ALARMS alone, so the second call replaced column B from the
    // first.
    EXPECT_EQ(columns.m_astrDataTypes.size(), 3);
    EXPECT_EQ(columns.m_astrDataTypes[0], u"SQL_VARCHAR"_s);
    EXPECT_EQ(columns.m_astrDataTypes[1], u"SQL_INTEGER"_s);

    // In these lists -1 means that the driver gave no number, which the description shows as <na>.
    columns.m_anScales[0] = -1;
    columns.m_anRadixes[0] = -1;
    QStringList lines;
    columns.DescribeColumn(0, lines);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], u"Name .......: Name"_s);
    EXPECT_EQ(lines[4], u"Scale ......: <na>"_s);
    EXPECT_EQ(lines[5], u"Radix ......: <na>"_s);
}

TEST_F(CatalogueFixture, ColumnPrivilegesAreNotOfferedBySQLite)
{
    CODBCColumnPrivileges privileges(m_connection);
    // A driver that does not offer the list gives a successful call holding false, and the lists
    // stay as they were; the preset grantee shows that.
    privileges.m_astrGrantees = { u"kept"_s };
    auto listed = privileges.ListPrivileges(u"ALARMS"_s);
    ASSERT_TRUE(listed);
    EXPECT_FALSE(*listed);
    EXPECT_EQ(privileges.m_astrGrantees, QStringList { u"kept"_s });
    CODBCTablePrivileges tablePrivileges(m_connection);
    auto tableListed = tablePrivileges.ListPrivileges();
    ASSERT_TRUE(tableListed);
    EXPECT_EQ(tablePrivileges.m_astrTableNames.size(), tablePrivileges.m_astrGrantables.size());
}

TEST_F(CatalogueFixture, ReadsTheDriversTypes)
{
    CODBCTypeInfo types(m_connection);
    ASSERT_TRUE(types.Open());
    ASSERT_TRUE(types.Load());
    // The types were copied into the lists by Load(), so they can still be read after Close().
    types.Close();
    ASSERT_FALSE(types.m_astrTypeNames.isEmpty());
    EXPECT_EQ(types.m_astrTypeNames.size(), types.m_anDataTypes.size());
    EXPECT_EQ(types.m_anPrecisions.size(), types.m_anMaximumScales.size());
    EXPECT_TRUE(types.m_anDataTypes.contains(4));
    EXPECT_TRUE(types.m_anDataTypes.contains(11)) << "ODBC 3 timestamps read as 11";
    // 93 is the ODBC 3 code for a timestamp; it has to be turned into the older 11 while loading.
    EXPECT_FALSE(types.m_anDataTypes.contains(93));
}

TEST(CatalogueTextsTest, CodedValuesReadAsTheirTexts)
{
    struct Case {
        QString (*text)(int);
        int value;
        const char* expected;
    };
    // The same code can read differently by class, as 9 and 10 do, so the two functions cannot be
    // merged. A missing value, -1, is blank for auto increment, scale and unsigned but not for
    // searchable. "Unknown" without a number is the text of nullable code 2, while a code without
    // a text keeps its number.
    const Case cases[] = {
        { CODBCColumns::DataTypeText, 9, "SQL_DATE" },
        { CODBCTypeInfo::GetDataTypeText, 9, "SQL_DATETIME" },
        { CODBCColumns::DataTypeText, 10, "SQL_TIME" },
        { CODBCTypeInfo::GetDataTypeText, 10, "SQL_INTERVAL" },
        { CODBCColumns::DataTypeText, 0, "Unknown (0)" },
        { CODBCTypeInfo::GetDataTypeText, 0, "Unknown (0)" },
        { CODBCTypeInfo::GetDataTypeText, -11, "SQL_GUID" },
        { CODBCTypeInfo::GetSearchableText, -1, "Unknown (-1)" },
        { CODBCTypeInfo::GetSearchableText, 2, "All except like" },
        { CODBCTypeInfo::GetNullableText, 2, "Unknown" },
        { CODBCTypeInfo::GetNullableText, 3, "Unknown (3)" },
        { CODBCTypeInfo::GetAutoIncrementText, -1, "" },
        { CODBCTypeInfo::GetAutoIncrementText, 5, "Unknown (5)" },
        { CODBCTypeInfo::GetScaleText, -1, "" },
        { CODBCTypeInfo::GetScaleText, 0, "0" },
        { CODBCTypeInfo::GetUnsignedText, 5, "Yes" },
        { CODBCTypeInfo::GetUnsignedText, 0, "No" },
        { CODBCTypeInfo::GetUnsignedText, -1, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text(c.value), QString::fromLatin1(c.expected)) << c.expected;
    }
}

} // namespace catalogue_recordset_test
} // namespace tw::archive
