/*
 * Checks how column values become typed fields, and how those fields turn into text and bytes and
 * back. The first tests work on bare fields without a database: the field's kind, derived from the
 * SQL type, selects which member holds the value. The others run queries through a recordset on an
 * open connection, first on SQLite and at the end on PostgreSQL. There the query, filter and sort
 * are set first, Open applies them, and the fields then hold the current row until the next move.
 */
#include "console/archive/CODBCDynamicRecordset.h"
#include "console/archive/CODBCDynamicCount.h"
#include "console/archive/FieldConversions.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "testing/EnvironmentOverride.h"
#include "testing/PostgresServer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_dynamic_recordset_test {

TEST(CODBCDynamicFieldTest, KindsFollowTheSqlTypes)
{
    // Pairs of SQL type and expected kind. Big integers (-5) and exact numerics (2 and 3) share
    // kind 10 with the character types, so they are carried as text and lose no digits. The last
    // four types have no kind and give 0.
    const std::pair<int, int> cases[] = { { -7, 1 }, { -6, 2 }, { 5, 3 }, { 4, 4 }, { 7, 6 }, { 6, 7 }, { 8, 7 },
        { -2, 9 }, { -3, 9 }, { -11, 10 }, { -9, 10 }, { -8, 10 }, { -5, 10 }, { 1, 10 }, { 2, 10 }, { 3, 10 },
        { 12, 10 }, { -10, 11 }, { -4, 11 }, { -1, 11 }, { 9, 15 }, { 10, 15 }, { 11, 15 }, { 91, 15 }, { 93, 15 },
        { 0, 0 }, { -12, 0 }, { 13, 0 }, { 94, 0 } };
    for (const auto& [sqlType, kind] : cases) {
        EXPECT_EQ(CODBCDynamicField::KindOf(sqlType), kind) << sqlType;
    }
}

TEST(FieldConversionsTest, TextsAndBytesPerKind)
{
    struct Case {
        int kind;
        std::int64_t integer;
        double real;
        const char16_t* text;
        QByteArray bytes;
    };
    // Bytes come lowest first. 32484 is 0x7EE4 and gives E4 7E 00 00, four bytes even for kind 3,
    // while kinds 1 and 2 give a single byte. The real 1.5 takes four bytes as kind 6, and 0.1
    // takes eight as kind 7.
    const Case cases[] = {
        { 1, 1, 0, u"TRUE", QByteArray(1, '\1') },
        { 1, 0, 0, u"FALSE", QByteArray(1, '\0') },
        { 2, 255, 0, u"255", QByteArray(1, '\xFF') },
        { 3, 32484, 0, u"32484", QByteArray("\xE4\x7E\0\0", 4) },
        { 4, 1246576928, 0, u"1246576928", QByteArray("\x20\x41\x4D\x4A", 4) },
        { 7, 0, 0.1, u"0.1", QByteArray("\x9A\x99\x99\x99\x99\x99\xB9\x3F", 8) },
        { 6, 0, 1.5, u"1.5", QByteArray("\0\0\xC0\x3F", 4) },
    };
    for (const Case& c : cases) {
        CODBCDynamicField field;
        field.m_nKind = c.kind;
        field.m_bNull = false;
        // Both the integer and the real member are filled, and the kind decides which one is read:
        // kind 7 yields 0.1 although its integer is 0.
        field.m_nValue = c.integer;
        field.m_dValue = c.real;
        QString text;
        QByteArray bytes;
        EXPECT_TRUE(FieldValueToText(text, field, kLongDataNone));
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.kind;
        EXPECT_TRUE(FieldValueToBytes(bytes, field));
        EXPECT_EQ(bytes, c.bytes) << c.kind;
        // Text and bytes still hold the previous result here. A null field must empty them and
        // still report success, so the return value does not tell null from a value.
        field.m_bNull = true;
        EXPECT_TRUE(FieldValueToText(text, field, kLongDataNone));
        EXPECT_TRUE(text.isEmpty());
        EXPECT_TRUE(FieldValueToBytes(bytes, field));
        EXPECT_TRUE(bytes.isEmpty());
    }
    CODBCDynamicField binary;
    binary.m_nKind = 9;
    binary.m_bNull = false;
    binary.m_bytes = "ab";
    QString text;
    QByteArray bytes;
    // Kind 9 has no text form and is refused even when a size text is asked for. Its bytes are
    // still available unchanged.
    EXPECT_FALSE(FieldValueToText(text, binary, kLongDataSize));
    EXPECT_TRUE(FieldValueToBytes(bytes, binary));
    EXPECT_EQ(bytes, "ab");
    CODBCDynamicField wide;
    wide.m_nKind = 10;
    wide.m_bNull = false;
    wide.m_strValue = u"A\u00e9"_s;
    EXPECT_TRUE(FieldValueToBytes(bytes, wide));
    // Wide text is handed out as UTF-16 with the low byte first and no terminator, so two
    // characters make four bytes. The explicit length is needed because the literal contains zero
    // bytes.
    EXPECT_EQ(bytes, QByteArray("A\0\xE9\0", 4));
}

// Berlin's clocks went from 02:00 to 03:00 on 29 March 2026. A date field
// stores 02:30 of that day as written; a time field stores the moment the C
// library makes of it, 02:30 at the offset before the change (01:30 UTC).
TEST(FieldConversionsTest, StoresATimeTheClockSkipped)
{
    {
        // The block ends the override before the tzset call after it, which makes the C library
        // read the restored zone again. Without that call, later tests would still run on Berlin
        // time.
        testsupport::EnvironmentOverride zone;
        zone.set("TZ", "Europe/Berlin");
        ::tzset();
        CODBCDynamicField timestamp;
        timestamp.m_nKind = 15;
        QString error;
        ASSERT_TRUE(TextToFieldValue(u"2026-03-29 02:30:00"_s, timestamp, &error, false)) << error.toStdString();
        // The date and time parts are stored one by one with no clock involved, so an hour that
        // never occurred survives as typed.
        EXPECT_EQ(timestamp.m_timestamp.day, 29);
        EXPECT_EQ(timestamp.m_timestamp.hour, 2);
        EXPECT_EQ(timestamp.m_timestamp.minute, 30);
        CODBCDynamicField time;
        time.m_nKind = 8;
        ASSERT_TRUE(TextToFieldValue(u"2026-03-29 02:30:00"_s, time, &error, false)) << error.toStdString();
        // 29 March 2026 begins at 20541 days * 86400 = 1774742400 seconds, and 01:30 UTC adds
        // 5400.
        EXPECT_EQ(time.m_time, 1774747800);
    }
    ::tzset();
}

TEST(FieldConversionsTest, StoredTextsAndTheirMessages)
{
    CODBCDynamicField boolean;
    boolean.m_nKind = 1;
    // The word for true is matched without regard to case. Other text such as "yes" is no error:
    // it stores 0 as a real value and marks the field as changed. A null string stores null
    // instead.
    EXPECT_TRUE(TextToFieldValue(u"tRuE"_s, boolean, nullptr, false));
    EXPECT_EQ(boolean.m_nValue, 1);
    EXPECT_TRUE(TextToFieldValue(u"yes"_s, boolean, nullptr, false));
    EXPECT_EQ(boolean.m_nValue, 0);
    EXPECT_FALSE(boolean.m_bNull);
    EXPECT_TRUE(boolean.m_bDirty);
    EXPECT_TRUE(TextToFieldValue(QString(), boolean, nullptr, false));
    EXPECT_TRUE(boolean.m_bNull);

    CODBCDynamicField timestamp;
    timestamp.m_nKind = 15;
    // The year is preset so that the test can see a refused text leave the old value alone. The
    // field must not be marked as changed either.
    timestamp.m_timestamp.year = 2001;
    QString error;
    EXPECT_FALSE(TextToFieldValue(u"abc"_s, timestamp, &error, false));
    EXPECT_EQ(error, u"abc is not a valid date"_s);
    EXPECT_EQ(timestamp.m_timestamp.year, 2001);
    EXPECT_FALSE(timestamp.m_bDirty);
    ASSERT_TRUE(TextToFieldValue(u"2024-03-05 14:03:09"_s, timestamp, &error, false));
    EXPECT_EQ(timestamp.m_timestamp.month, 3);
    EXPECT_EQ(timestamp.m_timestamp.second, 9);
    QString text;
    EXPECT_TRUE(FieldValueToText(text, timestamp, kLongDataNone));
    // The day is padded with a blank to two places, hence the two spaces before the 5.
    EXPECT_EQ(text, u"Tue Mar  5 14:03:09 2024"_s) << "%c of the C locale";

    CODBCDynamicField time;
    time.m_nKind = 8;
    // Kind 8 words its refusal differently from kind 15 above, so the two messages cannot be
    // swapped.
    EXPECT_FALSE(TextToFieldValue(u"abc"_s, time, &error, false));
    EXPECT_EQ(error, u"abc is an invalid date."_s);

    struct Refused {
        int kind;
        bool allowLongData;
    };
    // Kind 9 is refused even when long data is allowed. Kind 11 is refused here with long data not
    // allowed.
    for (const Refused& refused : { Refused { 9, true }, Refused { 11, false } }) {
        CODBCDynamicField field;
        field.m_nKind = refused.kind;
        EXPECT_FALSE(TextToFieldValue(u"x"_s, field, &error, refused.allowLongData));
        EXPECT_EQ(error, u"Trying to store unsupported field type to data source"_s);
    }
    CODBCDynamicField number;
    number.m_nKind = 7;
    EXPECT_TRUE(TextToFieldValue(u"2.5"_s, number, nullptr, false));
    EXPECT_EQ(number.m_dValue, 2.5);
}

class DynamicRecordsetFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The source has to be written before the connection opens it by name. The database is
        // fresh for every test, so creating T cannot meet an older table.
        test::addDataSource(test::systemDataSourcesFile(), "dynamic_test",
            "Driver=SQLite3\nDatabase=" + test::freshDatabase("dynamic_test") + "\n");
        ASSERT_TRUE(m_connection.open("DSN=dynamic_test;"));
        // The tests address these columns by position, from A at 0 to P at 8, and H at 7 is the
        // long one. A column added anywhere but at the end shifts their indexes, and any added
        // column changes the field count.
        ASSERT_TRUE(m_connection.executeDirect("CREATE TABLE T (A INTEGER, B VARCHAR(20), C SMALLINT, D TINYINT, E "
                                               "BIT, F DOUBLE, G TIMESTAMP, H LONGVARBINARY,"
                                               " P DECIMAL(10,2))"));
    }

    // Recordsets are locals of the tests built on this connection, so they are gone before it
    // closes.
    odbc::OdbcConnection m_connection;
};

TEST_F(DynamicRecordsetFixture, CountsRowsAndSaysWhenThereIsNone)
{
    CODBCDynamicRecordset records(m_connection);
    records.SetSqlQuery(u"SELECT * FROM T"_s);
    ASSERT_TRUE(records.Open());
    QString error;
    // An empty result gives -1 and a message, not 0.
    EXPECT_EQ(records.CountRecords(error), -1);
    EXPECT_EQ(error, u"Attempt to scroll past end or before beginning of data."_s);
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(m_connection.executeDirect("INSERT INTO T (A) VALUES (" + std::to_string(row) + ")"));
    }
    records.m_strFilter = u"A = 2"_s;
    // A changed filter takes effect with the next Open, so the recordset is opened again after
    // each change.
    ASSERT_TRUE(records.Open());
    EXPECT_EQ(records.CountRecords(error), 1);
    // The count succeeded and yet the text reads as it did after the failure. Callers must go by
    // the returned number, not by the error text.
    EXPECT_EQ(error, u"Attempt to scroll past end or before beginning of data."_s);
    records.m_strFilter.clear();
    ASSERT_TRUE(records.Open());
    EXPECT_EQ(records.CountRecords(error), 3);
    ASSERT_TRUE(records.MoveFirst());
    QString text;
    EXPECT_TRUE(records.GetFieldText(0, text, kLongDataNone));
    EXPECT_EQ(text, u"1"_s) << "back at the first row after counting";

    // Counts through a query of its own instead of walking the rows. Of the rows 1, 2 and 3 the
    // filter leaves two. Table and column names are put in square brackets.
    CODBCDynamicCount count(m_connection, u"T"_s, u"A"_s);
    count.m_strFilter = u"A > 1"_s;
    ASSERT_TRUE(count.Open());
    EXPECT_EQ(count.m_dCount, 2);
    EXPECT_EQ(count.GetDefaultSQL(), u"[T]"_s);
    EXPECT_EQ(count.m_strCountExpression, u"count([A])"_s);
}

TEST_F(DynamicRecordsetFixture, ReadsEveryKindAndKeepsMarkerValues)
{
    ASSERT_TRUE(m_connection.executeDirect("INSERT INTO T VALUES (1246576928, 'text', 32484, 255, 1, 0.25,"
                                           " '2024-03-05 14:03:09', x'0001', 12.5)"));
    // The second row is null in every column, to be read after a row in which every column had a
    // value.
    ASSERT_TRUE(m_connection.executeDirect("INSERT INTO T (A) VALUES (NULL)"));
    CODBCDynamicRecordset records(m_connection);
    records.SetSqlQuery(u"SELECT * FROM T"_s);
    ASSERT_TRUE(records.Open());
    ASSERT_EQ(records.GetFieldCount(), 9);
    EXPECT_EQ(records.GetField(0).m_strName, u"[A]"_s);
    // Expected kinds in column order. The decimal column P, the last one, has kind 10 and is read
    // as text, which keeps 12.5 as it stands.
    const int kinds[] = { 4, 10, 3, 2, 1, 7, 15, 11, 10 };
    const char16_t* texts[] = { u"1246576928", u"text", u"32484", u"255", u"TRUE", u"0.25", u"Tue Mar  5 14:03:09 2024",
        u"Bytes : 2", u"12.5" };
    for (int index = 0; index < 9; ++index) {
        EXPECT_EQ(records.GetField(index).m_nKind, kinds[index]) << index;
        QString text;
        records.GetFieldText(index, text, kLongDataSize);
        EXPECT_EQ(text, QString::fromUtf16(texts[index])) << index;
    }
    EXPECT_EQ(records.GetField(1).m_nColumnSize, 20u);
    // The size of the decimal column depends on the type the driver reports for it. As plain text
    // (12) it is the declared 10, otherwise it is 12, leaving room for a sign and a decimal point
    // beside the 10 digits.
    EXPECT_EQ(records.GetField(8).m_nColumnSize, records.GetField(8).m_nSqlType == 12 ? 10u : 12u);
    QByteArray bytes;
    EXPECT_TRUE(records.GetFieldBytes(7, bytes));
    EXPECT_EQ(bytes, QByteArray("\0\1", 2));
    ASSERT_TRUE(records.MoveNext());
    for (int index = 0; index < 9; ++index) {
        // Starting from "old" shows that reading a null clears the caller's text. The long column
        // at index 7 is exempt, as its size text may stand for null too.
        QString text = u"old"_s;
        records.GetFieldText(index, text, kLongDataSize);
        EXPECT_TRUE(text.isEmpty() || index == 7) << index;
    }
    // The move past the last row still reports success. Only IsEOF tells that there is no row any
    // more.
    ASSERT_TRUE(records.MoveNext());
    EXPECT_TRUE(records.IsEOF());
}

TEST_F(DynamicRecordsetFixture, LongColumnsAreReadWhole)
{
    // SQLite's zeroblob makes a value of exactly this many bytes, so a read that stops early shows
    // up as a smaller size.
    ASSERT_TRUE(m_connection.executeDirect("INSERT INTO T (A, H) VALUES (1, zeroblob(1234567))"));
    CODBCDynamicRecordset records(m_connection);
    records.SetSqlQuery(u"SELECT A, H FROM T"_s);
    ASSERT_TRUE(records.Open());
    QString text;
    EXPECT_TRUE(records.GetFieldText(1, text, kLongDataSize));
    EXPECT_EQ(text, u"Bytes : 1,234,567"_s);
    // The same long field can be shown as its size or left blank, and blank still counts as
    // success. The bytes below come whole in either case.
    EXPECT_TRUE(records.GetFieldText(1, text, kLongDataNone));
    EXPECT_TRUE(text.isEmpty());
    QByteArray bytes;
    EXPECT_TRUE(records.GetFieldBytes(1, bytes));
    EXPECT_EQ(bytes.size(), 1234567);
}

// A text longer than its column is cut to the column's 20 UTF-16 units; a
// character whose surrogate pair would straddle the cut is left out whole.
TEST_F(DynamicRecordsetFixture, ATextCutToItsColumnKeepsItsLastCharacterWhole)
{
    // SQLite does not enforce the 20 of VARCHAR(20), so longer texts can be stored. Row 1 has 19 +
    // 2 = 21 units and loses the emoji, row 2 has 18 + 2 + 1 = 21 and loses only the b. The b is a
    // separate literal because it would otherwise be read as part of the hex escape before it.
    ASSERT_TRUE(m_connection.executeDirect("INSERT INTO T (A, B) VALUES (1, '" + std::string(19, 'a')
        + "\xF0\x9F\x98\x80'), (2, '" + std::string(18, 'a')
        + "\xF0\x9F\x98\x80"
          "b')"));
    CODBCDynamicRecordset records(m_connection);
    records.SetSqlQuery(u"SELECT B FROM T"_s);
    // Sorting by A fixes which text comes first, although A is not among the selected columns.
    records.m_strSort = u"A"_s;
    ASSERT_TRUE(records.Open());
    QString text;
    EXPECT_TRUE(records.GetFieldText(0, text, kLongDataSize));
    EXPECT_EQ(text, QString(19, u'a'));
    ASSERT_TRUE(records.MoveNext());
    EXPECT_TRUE(records.GetFieldText(0, text, kLongDataSize));
    EXPECT_EQ(text, QString(18, u'a') + u"\U0001F600"_s);
}

TEST_F(DynamicRecordsetFixture, AllTextHasTheFieldNamesFirst)
{
    ASSERT_TRUE(m_connection.executeDirect("INSERT INTO T (A, B) VALUES (1, 'x'), (2, 'y')"));
    CODBCDynamicRecordset records(m_connection);
    records.SetSqlQuery(u"SELECT A, B FROM T"_s);
    // Descending order makes the rows differ from the order of insertion, so the text is seen to
    // follow the recordset's sort.
    records.m_strSort = u"A DESC"_s;
    ASSERT_TRUE(records.Open());
    QString text;
    ASSERT_TRUE(records.GetAllText(text, true));
    // Tabs separate the fields and each row ends with a line break, the last one too. The heading
    // has the plain names, without the brackets that a field's own name carries.
    EXPECT_EQ(text, u"A\tB\n2\ty\n1\tx\n"_s);
    ASSERT_TRUE(records.GetAllText(text, false));
    EXPECT_EQ(text, u"2\ty\n1\tx\n"_s);
}

TEST_F(DynamicRecordsetFixture, TheConnectStringIsShownMasked)
{
    CODBCDynamicRecordset records(m_connection);
    EXPECT_EQ(records.GetDefaultConnect(), u"DSN=dynamic_test;"_s);
    records.SetConnectString(u"DSN=x;PWD=secret"_s);
    EXPECT_EQ(records.GetDefaultConnect(), u"DSN=x;PWD=********"_s);
    // GetConnectString returns the real password, which a caller needs to connect, but also prints
    // the string. Standard output is captured to show that the printed copy is masked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(records.GetConnectString(), u"DSN=x;PWD=secret"_s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetConnectString: DSN=x;PWD=********\n");
}

// Both psqlODBC drivers give the same texts, characters beyond ASCII
// included, and the same column sizes; the ANSI one gives no wide text.
TEST(DynamicRecordsetPostgresTest, BothDriversReadTheSameTexts)
{
    // There is no fixture here to set up the ODBC folder, so the test calls for it directly and
    // ignores the result.
    test::sharedOdbcFolder();
    testsupport::PostgresServer server;
    std::string error;
    if (testsupport::PostgresServer::findPrograms().empty() || !server.start(error)) {
        GTEST_SKIP() << "No PostgreSQL server for this test: " << error;
    }
    const std::string unicodeConnect = server.connectString();
    const std::string unicodeDriver = "PostgreSQL Unicode";
    std::string ansiConnect = unicodeConnect;
    // Only the driver name changes, so both connections reach the same server and the same rows.
    ansiConnect.replace(ansiConnect.find(unicodeDriver), unicodeDriver.size(), "PostgreSQL ANSI");
    {
        // The block closes this connection once the table is filled, before the two drivers under
        // comparison connect.
        odbc::OdbcConnection connection;
        ASSERT_TRUE(connection.open(unicodeConnect));
        ASSERT_TRUE(connection.executeDirect("CREATE TABLE T (A INTEGER, B VARCHAR(20))"));
        ASSERT_TRUE(connection.executeDirect("INSERT INTO T VALUES (7, 'Grüße 文 😀')"));
        // Twenty characters in twenty-one UTF-16 units: the last does not fit.
        std::string euros;
        for (int i = 0; i < 19; ++i)
            euros += "€";
        // PostgreSQL counts the length of a VARCHAR in characters, so it accepts these twenty. The
        // cut happens only when the text is read into 20 UTF-16 units.
        ASSERT_TRUE(connection.executeDirect("INSERT INTO T VALUES (8, '" + euros + "😀')"));
    }
    for (const std::string& connect : { unicodeConnect, ansiConnect }) {
        odbc::OdbcConnection connection;
        ASSERT_TRUE(connection.open(connect)) << connect;
        CODBCDynamicRecordset records(connection);
        records.SetSqlQuery(u"SELECT A, B FROM T"_s);
        records.m_strSort = u"A"_s;
        ASSERT_TRUE(records.Open()) << connect;
        QString text;
        EXPECT_TRUE(records.GetFieldText(1, text, kLongDataSize)) << connect;
        EXPECT_EQ(text, u"Grüße 文 😀"_s) << connect;
        EXPECT_EQ(records.GetField(1).m_nColumnSize, 20u) << connect;
        ASSERT_TRUE(records.MoveNext()) << connect;
        EXPECT_TRUE(records.GetFieldText(1, text, kLongDataSize)) << connect;
        // The second half of the emoji would be unit 21, so the whole character is dropped and the
        // 19 euro signs remain, with either driver.
        EXPECT_EQ(text, QString(19, u'€')) << connect;
    }
    // Both connections have ended with their round of the loop, so none is open when the server
    // stops.
    server.stop();
}

} // namespace codbc_dynamic_recordset_test
} // namespace tw::archive
