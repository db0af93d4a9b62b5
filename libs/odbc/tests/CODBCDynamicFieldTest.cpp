/*
 * Checks how a dynamic field picks its kind from the SQL type and converts text to a value and
 * back. Most cases go through one helper that sets a text and reads it again, giving the refusal
 * message in place of the text when the field rejects it, so a single table can hold accepted and
 * refused inputs. The remaining tests cover null, length limits and long binary data.
 */
#include "libs/odbc/src/CODBCDynamicField.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tw::odbc {
namespace codbc_dynamic_field_test {

// Passes true for the long binary flag both ways, so long binary fields can be tested too. Plain
// SQL_VARBINARY is refused even so.
std::string roundTrip(CODBCDynamicField& field, std::string_view text)
{
    std::string message;
    if (!field.setText(text, message, true)) {
        return "refused: " + message;
    }
    std::string read;
    field.getText(read, true);
    return read;
}

TEST(CODBCDynamicFieldTest, ChoosesTheKindFromTheSqlType)
{
    // SQL_BIGINT and SQL_DECIMAL are held as text, not as numbers. SQL_GUID and the unknown type 0
    // have no kind.
    const std::pair<SQLSMALLINT, FieldKind> cases[] = {
        { SQL_BIT, FieldKind::Boolean },
        { SQL_TINYINT, FieldKind::Byte },
        { SQL_SMALLINT, FieldKind::Short },
        { SQL_INTEGER, FieldKind::Long },
        { SQL_REAL, FieldKind::Single },
        { SQL_FLOAT, FieldKind::Double },
        { SQL_DOUBLE, FieldKind::Double },
        { SQL_VARBINARY, FieldKind::Binary },
        { SQL_BIGINT, FieldKind::Text },
        { SQL_WLONGVARCHAR, FieldKind::Text },
        { SQL_DECIMAL, FieldKind::Text },
        { SQL_LONGVARBINARY, FieldKind::LongBinary },
        { SQL_TIMESTAMP, FieldKind::Timestamp },
        { SQL_TYPE_DATE, FieldKind::Timestamp },
        { SQL_GUID, FieldKind::None },
        { 0, FieldKind::None },
    };
    for (const auto& [type, kind] : cases) {
        EXPECT_EQ(kindFromSqlType(type), kind) << type;
    }
}

TEST(CODBCDynamicFieldTest, ConvertsTextBothWays)
{
    struct Case {
        SQLSMALLINT type;
        const char* text;
        const char* read;
    };
    // Integers are read from the start of the text: " -32768" is accepted and "12abc" gives 12,
    // but values outside the type's range are refused instead of wrapped. Single values are
    // written with six significant digits, so 1234567.5 reads back as 1.23457e+06. Text that is no
    // number gives 0, while text that is no date is an error.
    const Case cases[] = {
        { SQL_BIT, "true", "TRUE" },
        { SQL_BIT, "yes", "FALSE" },
        { SQL_TINYINT, "255", "255" },
        { SQL_TINYINT, "256", "refused: Value \"256\" out of range for field [F]" },
        { SQL_TINYINT, "-1", "refused: Value \"-1\" out of range for field [F]" },
        { SQL_SMALLINT, "32484", "32484" },
        { SQL_SMALLINT, " -32768", "-32768" },
        { SQL_SMALLINT, "32768", "refused: Value \"32768\" out of range for field [F]" },
        { SQL_SMALLINT, "12abc", "12" },
        { SQL_INTEGER, "1246576928", "1246576928" },
        { SQL_INTEGER, "99999999999999999999", "refused: Value \"99999999999999999999\" out of range for field [F]" },
        { SQL_REAL, "0.1", "0.1" },
        { SQL_REAL, "1234567.5", "1.23457e+06" },
        { SQL_DOUBLE, "+2.5e3", "2500" },
        { SQL_DOUBLE, "0.1", "0.1" },
        { SQL_DOUBLE, "abc", "0" },
        { SQL_TYPE_TIMESTAMP, "1960-05-01", "1960-05-01 00:00:00" },
        { SQL_TYPE_TIMESTAMP, "never", "refused: never is not a valid date" },
        { SQL_VARBINARY, "ab", "refused: Trying to store unsupported field type to data source" },
        { SQL_GUID, "x", "refused: Invalid ODBC data type 0" },
    };
    for (const Case& c : cases) {
        CODBCDynamicField field("F", c.type, 10, 0, SQL_NULLABLE);
        EXPECT_EQ(roundTrip(field, c.text), c.read) << c.type << " " << c.text;
    }
}

TEST(CODBCDynamicFieldTest, TheEmptyTextIsNull)
{
    // Null has to win over each kind's own conversion: an empty text must not become FALSE for a
    // bit or 0 for a number. It also counts as a change.
    for (const SQLSMALLINT type :
        { SQL_BIT, SQL_SMALLINT, SQL_DOUBLE, SQL_VARCHAR, SQL_LONGVARBINARY, SQL_TIMESTAMP }) {
        CODBCDynamicField field("F", type, 10, 0, SQL_NULLABLE);
        EXPECT_EQ(roundTrip(field, ""), "") << type;
        EXPECT_TRUE(field.value().isNull) << type;
        EXPECT_TRUE(field.isChanged()) << type;
    }
}

TEST(CODBCDynamicFieldTest, LimitsTextToTheColumnSizeWithRoomForSignAndPointInDecimals)
{
    // Ten digits plus one place each for sign and point allow 12 characters. "-12345678.91" has
    // exactly 12; one more digit makes 13 and is refused.
    CODBCDynamicField decimal("Price", SQL_DECIMAL, 10, 2, SQL_NULLABLE);
    EXPECT_EQ(decimal.name(), "[Price]");
    EXPECT_EQ(roundTrip(decimal, "-12345678.91"), "-12345678.91");
    EXPECT_EQ(roundTrip(decimal, "-123456789.12"),
        "refused: Text field [Price] max. length = 12, value is too long (13 chars)");
    // Two characters of two bytes each: a limit counted in bytes would refuse these 4 bytes for a
    // size of 2.
    CODBCDynamicField text("Name", SQL_WVARCHAR, 2, 0, SQL_NULLABLE);
    EXPECT_EQ(roundTrip(text, "\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9") << "characters, not bytes";
}

TEST(CODBCDynamicFieldTest, LongBinaryHasATextFormOnlyWhenAskedFor)
{
    CODBCDynamicField field("Data", SQL_LONGVARBINARY, 0, 0, SQL_NULLABLE);
    std::string message;
    EXPECT_EQ(field.setText("abc", message, false), 0);
    EXPECT_EQ(message, "Trying to store unsupported field type to data source");
    ASSERT_EQ(field.setText("abc", message, true), 1);
    // The old content shows that a refused read still clears the output.
    std::string text = "stale";
    EXPECT_EQ(field.getText(text, false), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(field.getText(text, true), 1);
    EXPECT_EQ(text, "abc");
}

} // namespace codbc_dynamic_field_test
} // namespace tw::odbc
