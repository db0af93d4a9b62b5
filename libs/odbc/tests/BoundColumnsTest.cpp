// Bound text columns against the private SQLite data source: UTF-8 buffers,
// UTF-8 buffers read again when a text outgrows them, and UTF-16 buffers,
// the form for drivers that do not give UTF-8, read the same texts.

#include "libs/odbc/src/BoundColumns.h"
#include "libs/odbc/src/CODBCDynamicField.h"
#include "libs/odbc/tests/QuenraOdbcFixture.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/Statement.h"

namespace tw::odbc::test {
namespace bound_columns_test {

using Texts = std::vector<std::string>;
using TextForm = BoundColumns::TextForm;

class BoundColumnsTest : public SqliteFixture {
protected:
    void SetUp() override
    {
        SqliteFixture::SetUp();
        ASSERT_TRUE(m_connection.open(std::string("DSN=") + kDsn)) << m_connection.lastErrorState();
    }

    // Runs SQL that must succeed on the test's own connection (wide, so any text passes as it is).
    void run(const std::string& sql)
    {
        const Status status = m_connection.executeDirect(sql);
        ASSERT_TRUE(status) << sql << ": " << status.message();
    }

    // The texts of every row of `sql`, every column bound with `form`.
    Texts readBound(const std::string& sql, TextForm form)
    {
        BoundColumns bound; // outlives the statement bound to it
        Statement statement(m_connection);
        Texts texts;
        EXPECT_TRUE(statement.execDirect(sql)) << sql;
        const auto count = statement.resultColumns();
        std::vector<CODBCDynamicField> fields;
        for (SQLUSMALLINT column = 1; count && column <= *count; ++column) {
            const auto description = statement.describe(column);
            EXPECT_TRUE(description);
            fields.emplace_back(description->name, description->sqlType, description->columnSize,
                description->decimalDigits, description->nullable);
        }
        std::vector<const CODBCDynamicField*> pointers;
        for (const CODBCDynamicField& field : fields) {
            pointers.push_back(&field);
        }
        EXPECT_TRUE(bound.bind(statement, pointers, form));
        EXPECT_EQ(bound.count(), fields.size());
        for (auto row = statement.fetch(); row && *row; row = statement.fetch()) {
            for (size_t n = 0; n < fields.size(); ++n) {
                const Status status = bound.take(n, fields[n], statement);
                EXPECT_TRUE(status) << status.message();
                std::string text;
                fields[n].getText(text, true);
                texts.push_back(fields[n].value().isNull ? "NULL" : text);
            }
        }
        return texts;
    }

    OdbcConnection m_connection;
};

TEST_F(BoundColumnsTest, TheSqliteDriverGivesUtf8AndLeavesNoErrorState)
{
    m_connection.rememberState("earlier");
    EXPECT_TRUE(m_connection.narrowTextIsUtf8());
    EXPECT_TRUE(m_connection.narrowTextIsUtf8());
    EXPECT_EQ(m_connection.lastErrorState(), "earlier");
}

TEST_F(BoundColumnsTest, EveryTextFormReadsNonAsciiTextsAlike)
{
    // Characters beyond ASCII are made in SQL: the driver stores those of a
    // statement's text as Latin-1 bytes (see Latin1TextsReadAsTheyAreStored).
    const std::string euro = "\xE2\x82\xAC";
    const std::string grin = "\xF0\x9F\x98\x80"; // U+1F600
    std::string euros; // 300 bytes, longer than a UTF-8 buffer
    for (int n = 0; n < 100; ++n) {
        euros += euro;
    }
    const std::string ueues = "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC";
    const std::string sqlEuros = "replace(hex(zeroblob(100)), '00', char(8364))";
    struct Column {
        const char* type;
        std::string value; // an SQL expression
        std::string text; // as read
    };
    const Column columns[] = {
        { "TEXT", "'caf' || char(233) || ' ' || char(8364) || ' ' || char(128512) || ' ' || char(252)",
            "caf\xC3\xA9 " + euro + " " + grin + " \xC3\xBC" },
        { "VARCHAR(3)", "char(233, 128512)", "\xC3\xA9" + grin },
        // Three characters, the last of them two UTF-16 units.
        { "VARCHAR(3)", "'ab' || char(128512)", "ab" + grin },
        { "VARCHAR(3)", "'abc' || char(128512)", "abc" },
        { "VARCHAR(10)", "replace(hex(zeroblob(5)), '0', char(252)) || char(252) || 'x'", ueues },
        { "VARCHAR(100)", sqlEuros, euros },
        { "TEXT", sqlEuros, euros },
        // 32,768 UTF-16 units, the last pair beyond a text's 32,767: left out whole.
        { "TEXT", "replace(hex(zeroblob(16383)), '0', 'a') || char(128512)", std::string(32766, 'a') },
        { "TEXT", "NULL", "NULL" },
        { "TEXT", "''", "" },
    };
    std::string create = "CREATE TABLE Texts (";
    std::string insert = "INSERT INTO Texts VALUES (";
    Texts expected;
    for (size_t n = 0; n < std::size(columns); ++n) {
        const char* separator = n == 0 ? "" : ", ";
        create += separator + ("C" + std::to_string(n)) + " " + columns[n].type;
        insert += separator + columns[n].value;
        expected.push_back(columns[n].text);
    }
    run(create + ")");
    run(insert + ")");
    for (const TextForm form : { TextForm::Utf16, TextForm::Utf8WhereItFits, TextForm::Utf8 }) {
        EXPECT_EQ(readBound("SELECT * FROM Texts", form), expected) << static_cast<int>(form);
    }
}

// Texts stored in Latin-1 (as this driver stores the characters of a
// statement's text) read the same in every form.
TEST_F(BoundColumnsTest, Latin1TextsReadAsTheyAreStored)
{
    run("CREATE TABLE Latin (Short TEXT, Cut VARCHAR(4))");
    run("INSERT INTO Latin VALUES ('caf\xC3\xA9 cr\xC3\xA8me', 'caf\xC3\xA9 cut')");
    const Texts expected { "caf\xC3\xA9 cr\xC3\xA8me", "caf\xC3\xA9" };
    for (const TextForm form : { TextForm::Utf16, TextForm::Utf8WhereItFits, TextForm::Utf8 }) {
        EXPECT_EQ(readBound("SELECT * FROM Latin", form), expected) << static_cast<int>(form);
    }
}

} // namespace bound_columns_test
} // namespace tw::odbc::test
