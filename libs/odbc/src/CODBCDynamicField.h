#pragma once
// One bound column of the dynamic recordset: its description, the kind of
// value it holds and the value of the current row, readable and settable as
// text.
//
// Kinds and their text forms:
//   1 boolean    SQL_BIT                                   "TRUE" / "FALSE"
//   2 byte       SQL_TINYINT                               "%u" (0..255)
//   3 short      SQL_SMALLINT                              "%d" (-32768..32767)
//   4 long       SQL_INTEGER                               "%d" (32-bit)
//   6 single     SQL_REAL                                  "%g"
//   7 double     SQL_FLOAT, SQL_DOUBLE                     "%.13g"
//   9 binary     SQL_BINARY, SQL_VARBINARY                 no text form
//  10 text       character types, SQL_BIGINT, SQL_NUMERIC, SQL_DECIMAL (size + 2)
//  11 long binary SQL_LONGVARBINARY                        its bytes, only when asked for
//  15 timestamp  date, time and timestamp types            "%Y-%m-%d %H:%M:%S"
//   0 no kind    any other type                            no text form
// NULL is only what the driver reports as NULL; setting from the empty text
// stores NULL.

#include "base/Result.h"

#include <sqltypes.h>

#include <string>
#include <string_view>

namespace tw::odbc {

class Statement;

enum class FieldKind : int {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Short = 3,
    Long = 4,
    Single = 6,
    Double = 7,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Timestamp = 15,
};

// The kind of a result column of SQL type `sqlType`.
FieldKind kindFromSqlType(SQLSMALLINT sqlType);

struct FieldValue {
    bool isNull = true;
    long integer = 0; // kinds 1 to 4; 64 bits, as SQLite's INTEGER holds
    double real = 0; // kinds 6 and 7
    SQL_TIMESTAMP_STRUCT timestamp {};
    std::string bytes; // text (UTF-8) or binary bytes
};

class CODBCDynamicField {
public:
    // A field for a column; numeric and decimal columns get 2 more for sign and point.
    CODBCDynamicField(
        std::string columnName, SQLSMALLINT sqlType, SQLULEN columnSize, SQLSMALLINT scale, SQLSMALLINT nullable);

    FieldKind kind() const { return m_kind; }
    SQLSMALLINT sqlType() const { return m_sqlType; }
    SQLULEN columnSize() const { return m_columnSize; }
    SQLSMALLINT scale() const { return m_scale; }
    SQLSMALLINT nullable() const { return m_nullable; }
    // "[" + column name + "]"
    const std::string& name() const { return m_name; }
    const std::string& columnName() const { return m_columnName; }

    const FieldValue& value() const { return m_value; }
    void setValue(FieldValue value) { m_value = std::move(value); }
    // The value to be read anew in place, so that its text keeps its buffer;
    // the field reads unchanged.
    FieldValue& valueToRead()
    {
        m_changed = false;
        return m_value;
    }
    bool isChanged() const { return m_changed; }
    // Sets the value to NULL and unchanged (a new record).
    void clear();
    void setUnchanged() { m_changed = false; }

    // Reads the value of `column` of the statement's current row. Text is cut
    // to textUnits() UTF-16 units and to the column size in characters.
    Status fetch(Statement& statement, SQLUSMALLINT column);
    // Twice the column size (the units of as many characters beyond the basic
    // plane) or 32,767, whichever is smaller; 32,767 when the size is unknown (0).
    size_t textUnits() const;

    // 1 with the text form (empty for NULL), 0 for kinds without one; long
    // binary values have a text form only with `longBinary`.
    int getText(std::string& text, bool longBinary) const;
    // The same, but a text hands its value over: the field reads NULL then.
    int takeText(std::string& text, bool longBinary);
    // 1 when set (and marked changed), 0 with the reason in `message`.
    int setText(std::string_view text, std::string& message, bool longBinary);

private:
    std::string m_columnName;
    std::string m_name;
    SQLSMALLINT m_sqlType;
    SQLULEN m_columnSize;
    SQLSMALLINT m_scale;
    SQLSMALLINT m_nullable;
    FieldKind m_kind;
    FieldValue m_value;
    bool m_changed = false;
};

} // namespace tw::odbc
