// The record operations of the library against a private PostgreSQL server
// on 127.0.0.1 through psqlODBC, the driver for data that outgrows one
// machine. Skipped when the server programs are not installed.

#include "libs/odbc/tests/QuenraOdbcFixture.h"
#include "platform/odbc/OdbcConnection.h"
#include "testing/PostgresServer.h"

#include <algorithm>
#include <clocale>
#include <string>

namespace tw::odbc::test {
namespace quenra_odbc_postgres_test {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

class QuenraOdbcPostgresTest : public SqliteFixture {
protected:
    static void SetUpTestSuite()
    {
        SqliteFixture::SetUpTestSuite();
        s_server = std::make_unique<testsupport::PostgresServer>();
        if (!s_server->start(s_skipReason)) {
            s_server.reset();
        }
    }

    static void TearDownTestSuite()
    {
        s_server.reset();
        SqliteFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        if (!s_server) {
            GTEST_SKIP() << "No PostgreSQL server for this test: " << s_skipReason;
        }
        SqliteFixture::SetUp();
        m_connect = s_server->connectString();
        pgExecute("DROP TABLE IF EXISTS people");
        pgExecute("CREATE TABLE people (id SERIAL PRIMARY KEY, name TEXT, age SMALLINT, price NUMERIC(10,2), "
                  "born TIMESTAMP, data BYTEA)");
    }

    void pgExecute(const std::string& sql)
    {
        ASSERT_EQ(api().executeSql("pg", m_connect.c_str(), sql.c_str(), m_error), 1) << sql << ": " << m_error;
    }

    int add(std::initializer_list<std::string_view> entries)
    {
        const std::string record = multiString(entries);
        return api().addRecord("pg", m_connect.c_str(), "people", record.c_str(), m_error);
    }

    Rows pgRead(const std::string& source, size_t columns, const std::string& filter = "")
    {
        Rows rows;
        EXPECT_EQ(api().readPrepare("pg", m_connect.c_str(), source.c_str(), filter.c_str(), m_error), 1) << m_error;
        for (;;) {
            Returned values;
            char count[16];
            int entries = 0;
            if (!api().readNextEx(values.out(), count, &entries, m_error)) {
                break;
            }
            const Texts flat = values.entries(static_cast<size_t>(entries));
            for (size_t i = 0; i < flat.size(); i += columns) {
                rows.emplace_back(flat.begin() + static_cast<long>(i), flat.begin() + static_cast<long>(i + columns));
            }
        }
        api().readEnd();
        return rows;
    }

    static std::unique_ptr<testsupport::PostgresServer> s_server;
    static std::string s_skipReason;
    std::string m_connect;
};

std::unique_ptr<testsupport::PostgresServer> QuenraOdbcPostgresTest::s_server;
std::string QuenraOdbcPostgresTest::s_skipReason;

// The process locale for as long as the object lives.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name)
        : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    bool set() const { return m_set; }

private:
    std::string m_saved;
    bool m_set = false;
};

// Whatever the process locale, texts read through the Unicode driver are the
// server's characters: psqlODBC converts narrow results through that locale,
// so the library reads them wide.
TEST_F(QuenraOdbcPostgresTest, ReadsNonAsciiTextsExactlyInEveryLocale)
{
    // The server makes the characters; the statement text stays ASCII.
    pgExecute("INSERT INTO people (name) VALUES ('caf' || chr(233) || ' ' || chr(8364) || ' ' || chr(128512)), "
              "(repeat(chr(8364), 100))");
    std::string euros;
    for (int n = 0; n < 100; ++n) {
        euros += "\xE2\x82\xAC";
    }
    for (const char* name : { "C", "C.UTF-8", "POSIX" }) {
        const ProcessLocale locale(name);
        ASSERT_TRUE(locale.set()) << name;
        EXPECT_EQ(pgRead("select name from people order by id", 1),
            (Rows { { "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80" }, { euros } }))
            << name;
    }
}

// Characters written in the statement text itself reach the server as the
// same characters, whatever the process locale.
TEST_F(QuenraOdbcPostgresTest, StatementTextsKeepTheirNonAsciiCharacters)
{
    // Each text with its length in characters on the server.
    const Rows texts = { { "caf\xC3\xA9", "4" },
        { "Stra\xC3\x9F"
          "e",
            "6" },
        { "\xE4\xB8\xAD\xE6\x96\x87", "2" }, { "\xF0\x9F\x98\x80", "1" } };
    for (const char* name : { "C", "C.UTF-8" }) {
        const ProcessLocale locale(name);
        ASSERT_TRUE(locale.set()) << name;
        pgExecute("DELETE FROM people");
        for (const Texts& text : texts) {
            pgExecute("INSERT INTO people (name) VALUES ('" + text[0] + "')");
        }
        EXPECT_EQ(pgRead("select name, length(name) from people order by id", 2), texts) << name;
    }
}

// Narrow text is read only from drivers that give it as the server holds it:
// not from the Unicode driver, which converts it through the process locale;
// the ANSI driver gives no wide text at all, and its narrow text is UTF-8 in
// every locale once the connection's client encoding is UTF8.
TEST_F(QuenraOdbcPostgresTest, NoPostgresDriverIsReadNarrowWhereTheLocaleWouldConvert)
{
    for (const char* name : { "C", "C.UTF-8" }) {
        const ProcessLocale locale(name);
        ASSERT_TRUE(locale.set()) << name;
        OdbcConnection unicode;
        ASSERT_TRUE(unicode.open(m_connect));
        EXPECT_FALSE(unicode.narrowTextIsUtf8()) << name;
        std::string ansiConnect = m_connect;
        const std::string unicodeDriver = "PostgreSQL Unicode";
        ansiConnect.replace(ansiConnect.find(unicodeDriver), unicodeDriver.size(), "PostgreSQL ANSI");
        OdbcConnection ansi;
        ASSERT_TRUE(ansi.open(ansiConnect));
        EXPECT_TRUE(ansi.narrowTextIsUtf8()) << name;
        EXPECT_FALSE(ansi.givesWideText()) << name;
        EXPECT_TRUE(unicode.givesWideText()) << name;
    }
}

// psqlODBC's two drivers over one database: the ANSI driver gives no wide
// text, so the library reads its texts narrow; both read the same rows.
TEST_F(QuenraOdbcPostgresTest, BothDriversReadTheSameRows)
{
    pgExecute("INSERT INTO people (name, age) VALUES ('caf' || chr(233) || ' ' || chr(8364) || ' ' || chr(128512), "
              "1), (repeat(chr(8364), 3000), 2), (NULL, 3)");
    const std::string euros = [] {
        std::string text;
        for (int n = 0; n < 3000; ++n)
            text += "\xE2\x82\xAC";
        return text;
    }();
    const std::string unicode = m_connect;
    for (const std::string& driver : { std::string("PostgreSQL Unicode"), std::string("PostgreSQL ANSI") }) {
        m_connect = unicode;
        m_connect.replace(m_connect.find("PostgreSQL Unicode"), std::string("PostgreSQL Unicode").size(), driver);
        EXPECT_EQ(pgRead("SELECT current_database()::text", 1), (Rows { { "postgres" } })) << driver;
        EXPECT_EQ(pgRead("select name, age from people order by id", 2),
            (Rows { { "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "1" }, { euros, "2" }, { "", "3" } }))
            << driver;
        EXPECT_EQ(pgRead("people", 6, "age = 3"), (Rows { { "3", "", "3", "", "", "" } })) << driver;
    }
}

// A database held in LATIN9 reads as the same characters through both
// drivers, from the first call on: the ANSI driver's narrow text is in the
// client encoding, which the library sets to UTF8 on connecting, not in the
// database's own.
TEST_F(QuenraOdbcPostgresTest, BothDriversReadALatin9DatabaseAsUtf8)
{
    pgExecute("DROP DATABASE IF EXISTS latin");
    pgExecute("CREATE DATABASE latin TEMPLATE template0 ENCODING 'LATIN9' LC_COLLATE 'C' LC_CTYPE 'C'");
    const std::string postgres = m_connect;
    m_connect.replace(m_connect.find("Database=postgres"), std::string("Database=postgres").size(), "Database=latin");
    pgExecute("CREATE TABLE \"\xE2\x82\xAC\" (word TEXT)");
    pgExecute("INSERT INTO \"\xE2\x82\xAC\" VALUES ('caf\xC3\xA9 \xC3\x9F \xE2\x82\xAC')");
    const std::string latin = m_connect;
    for (const std::string& driver : { std::string("PostgreSQL Unicode"), std::string("PostgreSQL ANSI") }) {
        m_connect = latin;
        m_connect.replace(m_connect.find("PostgreSQL Unicode"), std::string("PostgreSQL Unicode").size(), driver);
        Returned tables, types, qualifiers, owners, remarks;
        EXPECT_EQ(api().listAllTables("pg", m_connect.c_str(), tables.out(), types.out(), qualifiers.out(),
                      owners.out(), remarks.out(), m_error),
            1)
            << driver << ": " << m_error;
        EXPECT_EQ(tables.entries(1), (Texts { "\xE2\x82\xAC" })) << driver;
        EXPECT_EQ(pgRead("select word, length(word) from \"\xE2\x82\xAC\"", 2),
            (Rows { { "caf\xC3\xA9 \xC3\x9F \xE2\x82\xAC", "8" } }))
            << driver;
    }
    m_connect = postgres;
    pgExecute("DROP DATABASE latin");
}

// A database named beyond ASCII is the one the connection opens, whatever
// the process locale: the Unicode driver takes the connect string wide, the
// ANSI one, which has no wide functions, as UTF-8.
TEST_F(QuenraOdbcPostgresTest, OpensADatabaseNamedBeyondAsciiInEveryLocale)
{
    const std::string name = "donn\xC3\xA9"
                             "es \xE6\x95\xB0";
    pgExecute("DROP DATABASE IF EXISTS \"" + name + "\"");
    pgExecute("CREATE DATABASE \"" + name + "\"");
    // Fails by a division by zero in any other database; the statement stays
    // ASCII, as the ANSI driver gets statements through the driver manager's
    // narrow copy.
    const std::string check = "SELECT 1 / (CASE WHEN current_database() = "
                              "convert_from('\\x646f6e6ec3a9657320e695b0'::bytea, 'UTF8') THEN 1 ELSE 0 END)";
    const std::string unicode = "PostgreSQL Unicode";
    for (const char* driver : { "PostgreSQL Unicode", "PostgreSQL ANSI" }) {
        std::string connect = m_connect;
        connect.replace(connect.find(unicode), unicode.size(), driver);
        const std::string key = "Database=postgres;";
        connect.replace(connect.find(key), key.size(), "Database=" + name + ";");
        for (const char* locale : { "C", "C.UTF-8" }) {
            const ProcessLocale set(locale);
            ASSERT_TRUE(set.set()) << locale;
            OdbcConnection connection;
            const tw::Status opened = connection.open(connect);
            ASSERT_TRUE(opened) << driver << ", " << locale << ": " << opened.message();
            const tw::Status checked = connection.executeDirect(check);
            EXPECT_TRUE(checked) << driver << ", " << locale << ": " << checked.message();
        }
    }
    pgExecute("DROP DATABASE \"" + name + "\"");
}

TEST_F(QuenraOdbcPostgresTest, AddsUpdatesAndReadsRecords)
{
    ASSERT_EQ(add({ "name=Zo\xC3\xAB", "age=32484", "price=12.50", "born=1960-05-01 10:11:12", "data=hello", "@",
                  "NAME=B", "age=" }),
        1)
        << m_error;
    EXPECT_EQ(pgRead("select name, age, price, born, data from people order by id", 5),
        (Rows { { "Zo\xC3\xAB", "32484", "12.50", "1960-05-01 10:11:12", "hello" }, { "B", "", "", "", "" } }));
    const std::string record = multiString({ "age=7" });
    EXPECT_EQ(api().updateRecord("pg", m_connect.c_str(), "people", "name = 'B'", record.c_str(), m_error), 1)
        << m_error;
    EXPECT_EQ(api().updateRecords("pg", m_connect.c_str(), "people", "", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(pgRead("people", 6, "age = 7").size(), 2u);
    EXPECT_EQ(api().recordExists("pg", m_connect.c_str(), "people", "age = 8", m_error), 0);
    EXPECT_STREQ(m_error, "No records found");
}

// Records written through either driver hold the same values: texts beyond
// ASCII, long ones, NULLs and decimals.
TEST_F(QuenraOdbcPostgresTest, BothDriversWriteTheSameRecords)
{
    const std::string unicode = m_connect;
    const std::string longText(20000, 'l');
    for (const std::string& driver : { std::string("PostgreSQL Unicode"), std::string("PostgreSQL ANSI") }) {
        m_connect = unicode;
        m_connect.replace(m_connect.find("PostgreSQL Unicode"), std::string("PostgreSQL Unicode").size(), driver);
        pgExecute("DELETE FROM people");
        ASSERT_EQ(add({ "name=Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", "age=1", "price=12.50", "@",
                      "name=" + longText, "age=2", "@", "name=", "age=3" }),
            1)
            << driver << ": " << m_error;
        const std::string record = multiString({ "name=Stra\xC3\x9F"
                                                 "e",
            "price=-1.25" });
        ASSERT_EQ(api().updateRecord("pg", m_connect.c_str(), "people", "age = 3", record.c_str(), m_error), 1)
            << driver << ": " << m_error;
        EXPECT_EQ(pgRead("select name, length(name), price from people order by age", 3),
            (Rows { { "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", "7", "12.50" }, { longText, "20000", "" },
                { "Stra\xC3\x9F"
                  "e",
                    "6", "-1.25" } }))
            << driver;
        const std::string values = multiString({ "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80" });
        EXPECT_EQ(api().deleteByField("pg", m_connect.c_str(), "people", "name", values.c_str(), m_error), 1)
            << driver << ": " << m_error;
        EXPECT_EQ(pgRead("select age from people order by age", 1), (Rows { { "2" }, { "3" } })) << driver;
    }
}

TEST_F(QuenraOdbcPostgresTest, ChecksDecimalTextsAgainstPrecisionSignAndPoint)
{
    ASSERT_EQ(add({ "name=A" }), 1) << m_error;
    const std::string fits = multiString({ "price=-12345678.9" });
    EXPECT_EQ(api().updateRecord("pg", m_connect.c_str(), "people", "", fits.c_str(), m_error), 1) << m_error;
    const std::string tooLong = multiString({ "price=-12345678.901" });
    EXPECT_EQ(api().updateRecord("pg", m_connect.c_str(), "people", "", tooLong.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, "Text field [price] max. length = 12, value is too long (13 chars)");
    EXPECT_EQ(pgRead("select price from people", 1), (Rows { { "-12345678.90" } }));
}

TEST_F(QuenraOdbcPostgresTest, RefusesARealPastTheRangeOfSinglePrecision)
{
    pgExecute("DROP TABLE IF EXISTS ratios");
    pgExecute("CREATE TABLE ratios (ratio REAL)");
    const std::string fits = multiString({ "ratio=3e38" });
    ASSERT_EQ(api().addRecord("pg", m_connect.c_str(), "ratios", fits.c_str(), m_error), 1) << m_error;
    const std::string past = multiString({ "ratio=1e39" });
    EXPECT_EQ(api().updateRecord("pg", m_connect.c_str(), "ratios", "", past.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, "Value \"1e39\" out of range for field [ratio]");
    EXPECT_EQ(pgRead("select ratio from ratios", 1), (Rows { { "3e+38" } }));
}

TEST_F(QuenraOdbcPostgresTest, DeletesRecordsAndEndsTheCursor)
{
    ASSERT_EQ(add({ "name=A", "age=5", "@", "name=B", "age=5", "@", "name=C", "age=7", "@", "name=D", "age=9" }), 1);
    ASSERT_EQ(api().readPrepare("pg", m_connect.c_str(), "people", "", m_error), 1);
    const std::string values = multiString({ "5", "7" });
    EXPECT_EQ(api().deleteByField("pg", m_connect.c_str(), "people", "age", values.c_str(), m_error), 1) << m_error;
    Returned none;
    EXPECT_EQ(api().readNext(none.out(), m_error), 0);
    EXPECT_STREQ(m_error, "No more records - no recordset.");
    EXPECT_EQ(pgRead("select name from people order by name", 1), (Rows { { "B" }, { "D" } }));
    EXPECT_EQ(api().deleteAllRecords("pg", m_connect.c_str(), "people", " age > 8 ", m_error), 1) << m_error;
    EXPECT_EQ(pgRead("select name from people", 1), (Rows { { "B" } }));
}

TEST_F(QuenraOdbcPostgresTest, WithoutAKeyIdenticalRowsChangeTogether)
{
    pgExecute("DROP TABLE IF EXISTS plain");
    pgExecute("CREATE TABLE plain (name TEXT, age INTEGER)");
    pgExecute("INSERT INTO plain VALUES ('A', 1), ('A', 1), ('B', 1)");
    const std::string record = multiString({ "age=2" });
    EXPECT_EQ(api().updateRecord("pg", m_connect.c_str(), "plain", "name = 'A'", record.c_str(), m_error), 1);
    EXPECT_EQ(pgRead("select name, age from plain order by name, age", 2),
        (Rows { { "A", "2" }, { "A", "2" }, { "B", "1" } }));
}

TEST_F(QuenraOdbcPostgresTest, ListsColumnsWithNullScalesAsMinusOne)
{
    Returned names, remarks, owners, qualifiers, tableNames, typeNames;
    Returned dataTypes, lengths, precisions, nullables, scales, radixes;
    ASSERT_EQ(api().listAllColumns("pg", m_connect.c_str(), "people", names.out(), remarks.out(), owners.out(),
                  qualifiers.out(), tableNames.out(), typeNames.out(), dataTypes.out(), lengths.out(), precisions.out(),
                  nullables.out(), scales.out(), radixes.out(), m_error),
        6)
        << m_error;
    EXPECT_EQ(names.entries(6), (Texts { "id", "name", "age", "price", "born", "data" }));
    EXPECT_EQ(owners.entries(6)[0], "public");
    EXPECT_EQ(scales.entries(6)[1], "-1");
    EXPECT_EQ(radixes.entries(6)[1], "-1");
    EXPECT_EQ(scales.entries(6)[3], "2");
    EXPECT_EQ(radixes.entries(6)[3], "10");
}

// The catalogues read the same names through both drivers, names beyond
// ASCII included, and a result's column names are the same too.
TEST_F(QuenraOdbcPostgresTest, BothDriversListTheSameCatalogues)
{
    pgExecute("DROP TABLE IF EXISTS \"gr\xC3\xB6\xC3\x9F"
              "e\"");
    pgExecute("CREATE TABLE \"gr\xC3\xB6\xC3\x9F"
              "e\" (\"stra\xC3\x9F"
              "e\" TEXT, \"\xE2\x82\xAC\" INTEGER)");
    const std::string unicode = m_connect;
    const Texts columnNames = { "stra\xC3\x9F"
                                "e",
        "\xE2\x82\xAC" };
    for (const std::string& driver : { std::string("PostgreSQL Unicode"), std::string("PostgreSQL ANSI") }) {
        m_connect = unicode;
        m_connect.replace(m_connect.find("PostgreSQL Unicode"), std::string("PostgreSQL Unicode").size(), driver);
        const char* connect = m_connect.c_str();
        Returned tables, types, tableQualifiers, tableOwners, tableRemarks;
        const int count = api().listAllTables("pg", connect, tables.out(), types.out(), tableQualifiers.out(),
            tableOwners.out(), tableRemarks.out(), m_error);
        ASSERT_GT(count, 0) << driver << ": " << m_error;
        const Texts names = tables.entries(static_cast<size_t>(count));
        EXPECT_NE(std::find(names.begin(), names.end(),
                      "gr\xC3\xB6\xC3\x9F"
                      "e"),
            names.end())
            << driver;
        Returned columns, remarks, owners, qualifiers, tableNames, typeNames;
        Returned dataTypes, lengths, precisions, nullables, scales, radixes;
        ASSERT_EQ(api().listAllColumns("pg", connect,
                      "gr\xC3\xB6\xC3\x9F"
                      "e",
                      columns.out(), remarks.out(), owners.out(), qualifiers.out(), tableNames.out(), typeNames.out(),
                      dataTypes.out(), lengths.out(), precisions.out(), nullables.out(), scales.out(), radixes.out(),
                      m_error),
            2)
            << driver << ": " << m_error;
        EXPECT_EQ(columns.entries(2), columnNames) << driver;
        EXPECT_EQ(tableNames.entries(2),
            (Texts { "gr\xC3\xB6\xC3\x9F"
                     "e",
                "gr\xC3\xB6\xC3\x9F"
                "e" }))
            << driver;
        ASSERT_EQ(api().readPrepare("pg", connect,
                      "gr\xC3\xB6\xC3\x9F"
                      "e",
                      "", m_error),
            1)
            << driver << ": " << m_error;
        char columnCount[16] = {};
        Returned read;
        EXPECT_EQ(api().readColumns(columnCount, read.out()), 1) << driver;
        EXPECT_EQ(read.entries(2), (Texts { "[" + columnNames[0] + "]", "[" + columnNames[1] + "]" })) << driver;
        api().readEnd();
    }
}

TEST_F(QuenraOdbcPostgresTest, CreatesTablesWithEachDataSourcesOwnTypeNames)
{
    Returned sqlite;
    ASSERT_EQ(api().createTable(kDsn, "", "T", "Id=integer Notes=longvarchar", m_error, sqlite.out()), 1) << m_error;
    EXPECT_STREQ(sqlite.get(), "CREATE TABLE \"T\" (\"Id\" integer, \"Notes\" longvarchar)");
    pgExecute("DROP TABLE IF EXISTS t");
    Returned pg;
    ASSERT_EQ(api().createTable("pg", m_connect.c_str(), "t",
                  "id=integer notes=longvarchar name=varchar=40 "
                  "price=numeric=10,2 born=datetime",
                  m_error, pg.out()),
        1)
        << m_error;
    EXPECT_STREQ(pg.get(),
        "CREATE TABLE \"t\" (\"id\" int4, \"notes\" text, \"name\" varchar(40), "
        "\"price\" numeric(10,2), \"born\" timestamptz)");
}

// A table the library creates keeps the names a plain CREATE TABLE would
// give it: PostgreSQL folds unquoted names to lower case, so statements and
// filters that name the table and its columns without quotes find them. The
// names are still quoted, so a keyword is a name like any other.
TEST_F(QuenraOdbcPostgresTest, ACreatedTableIsFoundByItsUnquotedNames)
{
    pgExecute("DROP TABLE IF EXISTS customers");
    const char* connect = m_connect.c_str();
    Returned statement;
    ASSERT_EQ(
        api().createTable("pg", connect, "Customers", "Name=varchar=40 Order=integer", m_error, statement.out()), 1)
        << m_error;
    EXPECT_STREQ(statement.get(), "CREATE TABLE \"customers\" (\"name\" varchar(40), \"order\" int4)");
    pgExecute("INSERT INTO Customers (Name) VALUES ('Zoe')");
    const std::string record = multiString({ "Name=Ann", "Order=2" });
    ASSERT_EQ(api().addRecord("pg", connect, "Customers", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(pgRead("Customers", 2, "Name = 'Ann'"), (Rows { { "Ann", "2" } }));
    EXPECT_EQ(pgRead("select Name from Customers order by Name", 1), (Rows { { "Ann" }, { "Zoe" } }));
}

// PostgreSQL folds the names of a plain CREATE TABLE to lower case and holds
// quoted names in their case. The library quotes the names it is given, so
// it takes a table that differs only in case for the name, as SQLite matches
// names; a table that is named exactly comes first.
TEST_F(QuenraOdbcPostgresTest, FindsATableNamedInAnotherCase)
{
    pgExecute("DROP TABLE IF EXISTS stock");
    pgExecute("DROP TABLE IF EXISTS \"Twin\"");
    pgExecute("DROP TABLE IF EXISTS twin");
    pgExecute("CREATE TABLE Stock (Item TEXT, Amount INTEGER)");
    pgExecute("CREATE TABLE \"Twin\" (upper_one INTEGER)");
    pgExecute("CREATE TABLE twin (lower_one INTEGER)");
    const char* connect = m_connect.c_str();
    Returned statement;
    ASSERT_EQ(api().createTable("pg", connect, "Stock", "Item=varchar=10", m_error, statement.out()), 1) << m_error;
    EXPECT_EQ(statement.get(), nullptr) << "the table exists";
    const std::string records
        = multiString({ "item=A", "amount=5", "@", "item=B", "amount=5", "@", "item=C", "amount=6" });
    ASSERT_EQ(api().addRecord("pg", connect, "Stock", records.c_str(), m_error), 1) << m_error;
    const std::string record = multiString({ "amount=7" });
    EXPECT_EQ(api().updateRecord("pg", connect, "STOCK", "item = 'A'", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(api().updateRecords("pg", connect, "Stock", "item = 'C'", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(api().recordExists("pg", connect, "Stock", "amount = 7", m_error), 1) << m_error;
    EXPECT_EQ(pgRead("Stock", 2, "amount = 7"), (Rows { { "A", "7" }, { "C", "7" } }));
    Returned names, remarks, owners, qualifiers, tableNames, typeNames;
    Returned dataTypes, lengths, precisions, nullables, scales, radixes;
    EXPECT_EQ(api().listAllColumns("pg", connect, "Stock", names.out(), remarks.out(), owners.out(), qualifiers.out(),
                  tableNames.out(), typeNames.out(), dataTypes.out(), lengths.out(), precisions.out(), nullables.out(),
                  scales.out(), radixes.out(), m_error),
        2)
        << m_error;
    const std::string values = multiString({ "5" });
    EXPECT_EQ(api().deleteByField("pg", connect, "Stock", "amount", values.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(api().deleteAllRecords("pg", connect, "Stock", "amount = 7", m_error), 1) << m_error;
    EXPECT_EQ(pgRead("select item from stock", 1), (Rows {}));
    EXPECT_EQ(pgRead("Twin", 1).size(), 0u);
    const std::string twin = multiString({ "upper_one=1" });
    EXPECT_EQ(api().addRecord("pg", connect, "Twin", twin.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(pgRead("select upper_one from \"Twin\"", 1), (Rows { { "1" } }));
}

// psqlODBC gives TEXT columns a size of 8,190 that is only its default: the
// column holds texts of any length, which are written and read whole up to
// the 32,767 characters the library keeps of any text, as on SQLite.
TEST_F(QuenraOdbcPostgresTest, LongTextsAreNotCutToTheDriversDefaultSize)
{
    const std::string added(20000, 'a');
    ASSERT_EQ(add({ "name=" + added, "age=1" }), 1) << m_error;
    EXPECT_STREQ(m_error, "");
    EXPECT_EQ(pgRead("select length(name) from people", 1), (Rows { { "20000" } }));
    EXPECT_EQ(pgRead("people", 6), (Rows { { "1", added, "1", "", "", "" } }));
    const std::string updated(30000, 'u');
    const std::string record = multiString({ "name=" + updated });
    ASSERT_EQ(api().updateRecord("pg", m_connect.c_str(), "people", "age = 1", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(pgRead("select name from people", 1), (Rows { { updated } }));
    pgExecute("UPDATE people SET name = repeat('x', 40000)");
    EXPECT_EQ(pgRead("select name from people", 1), (Rows { { std::string(32767, 'x') } }));
}

// PostgreSQL counts a VARCHAR's size in characters: five emoji, ten UTF-16
// units, fit a VARCHAR(5) and are written and read back whole; a sixth is
// refused before the server would refuse it.
TEST_F(QuenraOdbcPostgresTest, AVarcharHoldsAsManyCharactersBeyondTheBasicPlaneAsItsSize)
{
    pgExecute("DROP TABLE IF EXISTS nick");
    pgExecute("CREATE TABLE nick (id INTEGER, name VARCHAR(5))");
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += "\xF0\x9F\x98\x80";
    const std::string records = multiString({ "id=1", "name=" + five, "@", "id=2", "name=" + five + "\xC3\xA9" });
    EXPECT_EQ(api().addRecord("pg", m_connect.c_str(), "nick", records.c_str(), m_error), 0);
    EXPECT_STREQ(m_error, "Field name not loaded - Text field [name] max. length = 5, value is too long (6 chars)");
    EXPECT_EQ(pgRead("select id, name from nick order by id", 2), (Rows { { "1", five } }));
    pgExecute("UPDATE nick SET name = '\xE6\x97\xA5\xF0\x9F\x98\x80\xE6\x97\xA5\xF0\x9F\x98\x80\xE6\x97\xA5'");
    EXPECT_EQ(
        pgRead("nick", 2), (Rows { { "1", "\xE6\x97\xA5\xF0\x9F\x98\x80\xE6\x97\xA5\xF0\x9F\x98\x80\xE6\x97\xA5" } }));
}

// psqlODBC describes BOOLEAN columns as texts of five characters ("1" and
// "0"); the library reads and writes them as the bit columns they are, in the
// same text forms as on SQLite.
TEST_F(QuenraOdbcPostgresTest, BooleanColumnsReadAndWriteAsBits)
{
    pgExecute("DROP TABLE IF EXISTS flags");
    pgExecute("CREATE TABLE flags (id INTEGER, flag BOOLEAN)");
    const std::string records
        = multiString({ "id=1", "flag=true", "@", "id=2", "flag=yes", "@", "id=3", "flag=", "@", "id=4", "flag=TRUE" });
    ASSERT_EQ(api().addRecord("pg", m_connect.c_str(), "flags", records.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(pgRead("select id, flag from flags order by id", 2),
        (Rows { { "1", "TRUE" }, { "2", "FALSE" }, { "3", "" }, { "4", "TRUE" } }));
    EXPECT_EQ(pgRead("select id, flag::text from flags order by id", 2),
        (Rows { { "1", "true" }, { "2", "false" }, { "3", "" }, { "4", "true" } }));
    const std::string record = multiString({ "flag=false" });
    ASSERT_EQ(api().updateRecords("pg", m_connect.c_str(), "flags", "flag", record.c_str(), m_error), 1) << m_error;
    EXPECT_EQ(pgRead("flags", 2, "id = 1"), (Rows { { "1", "FALSE" } }));
}

} // namespace quenra_odbc_postgres_test
} // namespace tw::odbc::test
