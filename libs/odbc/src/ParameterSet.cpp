/*
 * Binds field values to a statement's parameters, choosing the C type from the field's kind and
 * the SQL type from its column. Each value is first copied into a slot owned by the set, and the
 * driver is given the addresses of that slot's members. The driver reads them when the statement
 * runs, so the slots must stay in place and unchanged until then.
 */
#include "libs/odbc/src/ParameterSet.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcText.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

namespace tw::odbc {

namespace {

// Drivers are given the ODBC 3 date and time codes.
SQLSMALLINT parameterType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_DATE:
        return SQL_TYPE_DATE;
    case SQL_TIME:
        return SQL_TYPE_TIME;
    case SQL_TIMESTAMP:
        return SQL_TYPE_TIMESTAMP;
    default:
        return sqlType;
    }
}

// Expects a type that has already been through parameterType, as the older date and time codes
// would fall to the default. The sizes are the lengths of the text forms, for example 10 for
// "2024-01-31", and 19 leaves no room for fractions of a second.
SQLULEN timestampSize(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_TYPE_DATE:
        return 10;
    case SQL_TYPE_TIME:
        return 8;
    default:
        return 19;
    }
}

} // namespace

Status ParameterSet::add(Statement& statement, const CODBCDynamicField& field)
{
    // A deque doesn't move its elements when it grows at the end, so addresses bound by earlier
    // calls stay valid. A vector would break them.
    Slot& slot = m_slots.emplace_back();
    const FieldValue& value = field.value();
    // ODBC numbers parameters from 1, and the new slot is already counted: the third call binds
    // parameter 3. After clear() the numbering starts again at 1.
    const auto number = static_cast<SQLUSMALLINT>(m_slots.size());
    const SQLSMALLINT sqlType = parameterType(field.sqlType());
    // Zero is enough for the fixed-size types. The text and binary cases replace it with a byte
    // length, but not for a null value, whose SQL_NULL_DATA must survive.
    slot.indicator = value.isNull ? SQL_NULL_DATA : 0;
    switch (field.kind()) {
    case FieldKind::Boolean:
        slot.integer = static_cast<SQLINTEGER>(value.integer);
        return statement.bindParameter(number, SQL_C_SLONG, sqlType, 0, 0, &slot.integer, 0, &slot.indicator);
    case FieldKind::Long:
        // 64 bits: a key read from SQLite's INTEGER may need them.
        slot.bigInteger = value.integer;
        return statement.bindParameter(number, SQL_C_SBIGINT, sqlType, 0, 0, &slot.bigInteger, 0, &slot.indicator);
    case FieldKind::Short:
        slot.shortInteger = static_cast<short>(value.integer);
        return statement.bindParameter(number, SQL_C_SSHORT, sqlType, 0, 0, &slot.shortInteger, 0, &slot.indicator);
    case FieldKind::Byte:
        slot.byte = static_cast<unsigned char>(value.integer);
        return statement.bindParameter(number, SQL_C_UTINYINT, sqlType, 0, 0, &slot.byte, 0, &slot.indicator);
    case FieldKind::Single:
        slot.single = static_cast<float>(value.real);
        return statement.bindParameter(number, SQL_C_FLOAT, sqlType, 0, 0, &slot.single, 0, &slot.indicator);
    case FieldKind::Double:
        slot.real = value.real;
        return statement.bindParameter(number, SQL_C_DOUBLE, sqlType, 15, 0, &slot.real, 0, &slot.indicator);
    case FieldKind::Timestamp:
        slot.timestamp = value.timestamp;
        return statement.bindParameter(
            number, SQL_C_TYPE_TIMESTAMP, sqlType, timestampSize(sqlType), 0, &slot.timestamp, 0, &slot.indicator);
    case FieldKind::Text: {
        const bool numeric = field.sqlType() == SQL_NUMERIC || field.sqlType() == SQL_DECIMAL;
        if (!statement.connection().givesWideText()) {
            // The driver takes no wide text; its narrow text is UTF-8 (see OdbcConnection).
            slot.bytes = value.bytes;
            if (!value.isNull) {
                slot.indicator = static_cast<SQLLEN>(slot.bytes.size());
            }
            // The size counts UTF-16 units while the indicator counts bytes: a single "é" has size
            // 1 and indicator 2. Empty text still gets size 1.
            const SQLULEN size = numeric ? field.columnSize() - 2 : std::max<SQLULEN>(utf16Length(slot.bytes), 1);
            return statement.bindParameter(number, SQL_C_CHAR, sqlType, size, numeric ? field.scale() : 0,
                slot.bytes.data(), static_cast<SQLLEN>(slot.bytes.size()), &slot.indicator);
        }
        slot.text = toWide(value.bytes);
        // Buffer length and indicator are in bytes, the size below in units: "abc" gives 6 bytes
        // and size 3.
        const auto bytes = static_cast<SQLLEN>(slot.text.size() * sizeof(char16_t));
        if (!value.isNull) {
            slot.indicator = bytes;
        }
        const SQLULEN size = numeric ? field.columnSize() - 2 : std::max<SQLULEN>(slot.text.size(), 1);
        return statement.bindParameter(
            number, SQL_C_WCHAR, sqlType, size, numeric ? field.scale() : 0, slot.text.data(), bytes, &slot.indicator);
    }
    case FieldKind::Binary:
    case FieldKind::LongBinary:
    case FieldKind::None: {
        slot.bytes = value.bytes;
        if (!value.isNull) {
            slot.indicator = static_cast<SQLLEN>(slot.bytes.size());
        }
        // A field without an SQL type is sent as SQL_LONGVARBINARY.
        return statement.bindParameter(number, SQL_C_BINARY, sqlType == 0 ? SQL_LONGVARBINARY : sqlType,
            std::max<SQLULEN>(slot.bytes.size(), 1), 0, slot.bytes.data(), static_cast<SQLLEN>(slot.bytes.size()),
            &slot.indicator);
    }
    }
    return Status::error("Invalid ODBC data type " + std::to_string(static_cast<int>(field.kind())));
}

} // namespace tw::odbc
