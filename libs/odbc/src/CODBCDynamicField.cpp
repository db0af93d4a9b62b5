/*
 * Holds one column's description and current value, and converts between that value, the driver
 * and text. The SQL type fixes the kind when the field is built, and the kind then decides which
 * part of FieldValue is used by fetch, getText and setText. Both fetch and setText fill a local
 * value and store it only when it is complete, so a failed read or a refused text leaves the field
 * as it was. The changed flag is raised by setText and lowered by a successful fetch and by clear.
 */
#include "libs/odbc/src/CODBCDynamicField.h"

#include "libs/odbc/src/TimestampText.h"
#include "libs/odbc/src/ValueText.h"
#include "platform/codec/CharClass.h"
#include "platform/odbc/OdbcText.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace tw::odbc {

namespace {

// Longest text a text field reads.
constexpr SQLULEN kMaxTextUnits = 32767;
// Longest binary value a binary field reads.
constexpr size_t kMaxBinaryBytes = 255;
// Longest text read as a floating-point number.
constexpr size_t kMaxRealText = 64;

bool isNumericType(SQLSMALLINT sqlType)
{
    return sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL;
}

// The size a driver gives a long text column is no limit of the column but a
// default of the driver (psqlODBC says 8,190 for TEXT): such a column holds
// texts of any length, as one whose driver knows no size.
SQLULEN fieldSize(SQLSMALLINT sqlType, SQLULEN columnSize)
{
    if (sqlType == SQL_LONGVARCHAR || sqlType == SQL_WLONGVARCHAR) {
        return 0;
    }
    // The 2 extra characters are for sign and point: a DECIMAL(10,2) gets 12, the length of
    // "-12345678.90".
    return isNumericType(sqlType) ? columnSize + 2 : columnSize;
}

} // namespace

// 64-bit integers and decimals are kept as text, so their digits do not pass through a
// floating-point number. An unlisted type gets no kind: it is never read, and setText refuses it.
FieldKind kindFromSqlType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
        return FieldKind::Boolean;
    case SQL_TINYINT:
        return FieldKind::Byte;
    case SQL_SMALLINT:
        return FieldKind::Short;
    case SQL_INTEGER:
        return FieldKind::Long;
    case SQL_REAL:
        return FieldKind::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return FieldKind::Double;
    case SQL_BINARY:
    case SQL_VARBINARY:
        return FieldKind::Binary;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_BIGINT:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return FieldKind::Text;
    case SQL_LONGVARBINARY:
        return FieldKind::LongBinary;
    // The ODBC 2 codes and their ODBC 3 successors.
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return FieldKind::Timestamp;
    default:
        return FieldKind::None;
    }
}

CODBCDynamicField::CODBCDynamicField(
    std::string columnName, SQLSMALLINT sqlType, SQLULEN columnSize, SQLSMALLINT scale, SQLSMALLINT nullable)
    : m_columnName(std::move(columnName))
    , m_name("[" + m_columnName + "]")
    , m_sqlType(sqlType)
    , m_columnSize(fieldSize(sqlType, columnSize))
    , m_scale(scale)
    , m_nullable(nullable)
    , m_kind(kindFromSqlType(sqlType))
{
}

void CODBCDynamicField::clear()
{
    // A default FieldValue is NULL.
    m_value = FieldValue();
    m_changed = false;
}

Status CODBCDynamicField::fetch(Statement& statement, SQLUSMALLINT column)
{
    FieldValue value;
    Status status;
    // Reads the column into a C variable of the binding's type and keeps it in `target`.
    const auto readNumber = [&](auto number, SQLSMALLINT cType, auto& target) {
        status = statement.getFixed(column, cType, &number, sizeof(number), value.isNull);
        target = number;
    };
    switch (m_kind) {
    case FieldKind::None:
        // Not read: such a field has no text form, NULL or not.
        value.isNull = false;
        break;
    case FieldKind::Boolean:
        readNumber(SQLINTEGER {}, SQL_C_SLONG, value.integer);
        break;
    case FieldKind::Long:
        // SQLite's INTEGER holds 64 bits where its driver reports SQL_INTEGER.
        readNumber(SQLBIGINT {}, SQL_C_SBIGINT, value.integer);
        break;
    case FieldKind::Byte:
        readNumber(SQLCHAR {}, SQL_C_UTINYINT, value.integer);
        break;
    case FieldKind::Short:
        readNumber(SQLSMALLINT {}, SQL_C_SSHORT, value.integer);
        break;
    case FieldKind::Single:
        readNumber(SQLREAL {}, SQL_C_FLOAT, value.real);
        break;
    case FieldKind::Double:
        readNumber(SQLDOUBLE {}, SQL_C_DOUBLE, value.real);
        break;
    case FieldKind::Timestamp:
        status
            = statement.getFixed(column, SQL_C_TYPE_TIMESTAMP, &value.timestamp, sizeof(value.timestamp), value.isNull);
        break;
    case FieldKind::Text:
    case FieldKind::Binary:
    case FieldKind::LongBinary: {
        // A successful read without a value is NULL and leaves `value` at its default. Binary
        // values are limited to 255 bytes, long binary ones have no limit here.
        auto read = m_kind == FieldKind::Text
            ? statement.getText(column, textUnits())
            : statement.getBytes(column, m_kind == FieldKind::Binary ? kMaxBinaryBytes : SIZE_MAX);
        if (!read) {
            status = read.status();
        } else if (read->has_value()) {
            value.isNull = false;
            value.bytes = std::move(**read);
            // The units read allow for pairs, so this second cut is needed: for a column of 10
            // characters up to 20 units arrive, which can be 20 plain letters, and 10 are kept.
            if (m_kind == FieldKind::Text && m_columnSize != 0)
                cutToCharacters(value.bytes, m_columnSize);
        }
        break;
    }
    }
    // After a failure the previous value and its changed flag stay.
    if (status) {
        m_value = std::move(value);
        m_changed = false;
    }
    return status;
}

// A size of 100 gives 200 and one of 20,000 gives 32,767. The inner limit is applied before
// doubling, so a huge size reported by a driver cannot overflow.
size_t CODBCDynamicField::textUnits() const
{
    // A character of the column takes one or two UTF-16 units.
    return m_columnSize == 0 ? kMaxTextUnits : std::min(2 * std::min(m_columnSize, kMaxTextUnits), kMaxTextUnits);
}

int CODBCDynamicField::getText(std::string& text, bool longBinary) const
{
    text.clear();
    if (m_kind == FieldKind::None) {
        return 0;
    }
    // NULL counts as a text form, so the caller gets 1 and an empty text; a 0 means that the kind
    // has none. The kind is therefore tested first.
    if (m_value.isNull) {
        return 1;
    }
    switch (m_kind) {
    case FieldKind::Boolean:
        text = m_value.integer != 0 ? "TRUE" : "FALSE";
        return 1;
    case FieldKind::Byte:
    case FieldKind::Short:
    case FieldKind::Long: {
        // Written in place: the text is often an entry of a list being built.
        char digits[24];
        // A 64-bit integer takes at most 20 characters with its sign, so 24 are enough and
        // to_chars cannot run out of room.
        text.assign(digits, std::to_chars(digits, digits + sizeof(digits), m_value.integer).ptr);
        return 1;
    }
    case FieldKind::Single:
        text = generalNumber(m_value.real, 6);
        return 1;
    case FieldKind::Double:
        text = generalNumber(m_value.real, 13);
        return 1;
    case FieldKind::Text:
        text = m_value.bytes;
        return 1;
    case FieldKind::LongBinary:
        if (!longBinary) {
            return 0;
        }
        text = cleanText(m_value.bytes);
        return 1;
    case FieldKind::Timestamp:
        text = formatTimestamp(m_value.timestamp);
        return 1;
    case FieldKind::Binary:
    case FieldKind::None:
        break;
    }
    return 0;
}

// Moves a text out instead of copying it, for callers that read each value once. Other kinds and
// NULL go through getText and keep their value; a second call for a moved text gives an empty one.
int CODBCDynamicField::takeText(std::string& text, bool longBinary)
{
    if (m_kind != FieldKind::Text || m_value.isNull) {
        return getText(text, longBinary);
    }
    text = std::move(m_value.bytes);
    // A moved-from string has an unspecified content, so it is emptied explicitly.
    m_value.bytes.clear();
    m_value.isNull = true;
    return 1;
}

// Converts by kind into a local value, which replaces the old one only at the end. Each refusal
// returns 0 before that, with the reason in `message` and the field and its changed flag
// untouched.
int CODBCDynamicField::setText(std::string_view text, std::string& message, bool longBinary)
{
    FieldValue value;
    value.isNull = text.empty();
    const auto refuse = [&] { message = "Value \"" + std::string(text) + "\" out of range for field " + m_name; };
    const auto setInteger = [&](long long low, long long high) {
        // The range is checked on the wide number before it is stored: for a byte, 255 passes and
        // 300 is refused rather than wrapped to 44.
        const long long number = leadingInteger(text);
        if (number < low || number > high) {
            refuse();
            return false;
        }
        value.integer = static_cast<long>(number);
        return true;
    };
    switch (m_kind) {
    case FieldKind::Boolean:
        // Only "TRUE", in any letter case, gives 1; other texts, "1" among them, give 0.
        value.integer = text::EqualsNoCaseAscii(text, "TRUE") ? 1 : 0;
        break;
    case FieldKind::Byte:
        if (!value.isNull && !setInteger(0, UCHAR_MAX)) {
            return 0;
        }
        break;
    case FieldKind::Short:
        if (!value.isNull && !setInteger(SHRT_MIN, SHRT_MAX)) {
            return 0;
        }
        break;
    case FieldKind::Long:
        if (!value.isNull && !setInteger(INT_MIN, INT_MAX)) {
            return 0;
        }
        break;
    case FieldKind::Single:
    case FieldKind::Double: {
        // NaN and the infinities are no value a column keeps (SQLite stores
        // NaN as NULL), and a single holds no number past its own range.
        const std::optional<double> real = leadingReal(text.substr(0, kMaxRealText));
        const double most = m_kind == FieldKind::Single ? FLT_MAX : DBL_MAX;
        if (!real || std::fabs(*real) > most) {
            refuse();
            return 0;
        }
        value.real = *real;
        break;
    }
    case FieldKind::Text:
        // A column size of 0 means the driver does not know one.
        if (m_columnSize != 0 && characterCount(text) > m_columnSize) {
            message = "Text field " + m_name + " max. length = " + std::to_string(m_columnSize)
                + ", value is too long (" + std::to_string(characterCount(text)) + " chars)";
            return 0;
        }
        value.bytes = std::string(text);
        break;
    case FieldKind::LongBinary:
        // Long binary values are stored only for callers that ask for it, as in getText.
        if (!longBinary) {
            message = "Trying to store unsupported field type to data source";
            return 0;
        }
        value.bytes = std::string(text);
        break;
    case FieldKind::Binary:
        message = "Trying to store unsupported field type to data source";
        return 0;
    case FieldKind::Timestamp:
        if (!value.isNull) {
            const auto timestamp = parseTimestamp(text);
            if (!timestamp) {
                message = std::string(text) + " is not a valid date";
                return 0;
            }
            value.timestamp = *timestamp;
        }
        break;
    case FieldKind::None:
        message = "Invalid ODBC data type " + std::to_string(static_cast<int>(m_kind));
        return 0;
    }
    m_value = std::move(value);
    // Set even when the new value equals the old one; nothing is compared.
    m_changed = true;
    return 1;
}

} // namespace tw::odbc
