/*
 * Collects parameter values in order and binds them to an ODBC statement. Each adding method
 * appends one slot holding the value and returns the object, so calls can be chained. Bind passes
 * the addresses of the slots' buffers and indicators, which ODBC reads only when the statement is
 * executed. The object must therefore stay alive and unchanged from Bind until the statement has
 * run.
 */
#include "console/archive/BoundParameters.h"

#include "console/core/WholeCharacters.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

namespace tw::archive {

BoundParameters& BoundParameters::Text(const QString& value)
{
    Slot& slot = m_slots.emplace_back();
    slot.kind = Kind::Text;
    slot.text.assign(reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size()));
    return *this;
}

BoundParameters& BoundParameters::Text(const QString& value, qsizetype maxUnits)
{
    // Cut before it is stored, so the sizes Bind derives from the slot are those of the shortened
    // text.
    return Text(LeftWholeCharacters(value, maxUnits));
}

BoundParameters& BoundParameters::Integer(qint32 value)
{
    Slot& slot = m_slots.emplace_back();
    slot.kind = Kind::Integer;
    slot.integer = value;
    return *this;
}

BoundParameters& BoundParameters::Double(double value)
{
    Slot& slot = m_slots.emplace_back();
    slot.kind = Kind::Double;
    slot.real = value;
    return *this;
}

BoundParameters& BoundParameters::Timestamp(const SQL_TIMESTAMP_STRUCT& value)
{
    Slot& slot = m_slots.emplace_back();
    slot.kind = Kind::Timestamp;
    slot.timestamp = value;
    return *this;
}

BoundParameters& BoundParameters::Bytes(const QByteArray& value)
{
    Slot& slot = m_slots.emplace_back();
    slot.kind = Kind::Bytes;
    slot.bytes = value;
    return *this;
}

Status BoundParameters::Bind(odbc::Statement& statement)
{
    // Drops earlier bindings, so a reused statement keeps no pointers into another set of values.
    statement.resetParameters();
    const bool wide = statement.connection().givesWideText();
    SQLUSMALLINT number = 0;
    for (Slot& slot : m_slots) {
        // ODBC counts parameters from 1, so the number is raised before its first use.
        ++number;
        Status bound;
        switch (slot.kind) {
        case Kind::Text:
            if (!wide) {
                // The driver refuses wide values; its client encoding is UTF8.
                slot.narrowText = QString::fromUtf16(slot.text.data(), static_cast<qsizetype>(slot.text.size()))
                                      .toUtf8()
                                      .toStdString();
                slot.indicator = static_cast<SQLLEN>(slot.narrowText.size());
                // The column size counts UTF-16 units while the indicator counts bytes: "é" gives
                // size 1 and length 2. An empty text still gets size 1, with a length of 0.
                bound = statement.bindParameter(number, SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(slot.text.size(), 1),
                    0, slot.narrowText.data(), slot.indicator, &slot.indicator);
                break;
            }
            // A length in bytes, not units: "abc" gives 6.
            slot.indicator = static_cast<SQLLEN>(slot.text.size() * sizeof(char16_t));
            bound = statement.bindParameter(number, SQL_C_WCHAR, SQL_WVARCHAR, std::max<SQLULEN>(slot.text.size(), 1),
                0, slot.text.data(), slot.indicator, &slot.indicator);
            break;
        case Kind::Integer:
            bound = statement.bindParameter(number, SQL_C_SLONG, SQL_INTEGER, 0, 0, &slot.integer, 0, &slot.indicator);
            break;
        case Kind::Double:
            bound = statement.bindParameter(number, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &slot.real, 0, &slot.indicator);
            break;
        case Kind::Timestamp:
            // Size 19 with no decimal digits describes "yyyy-mm-dd hh:mm:ss", so whole seconds.
            bound = statement.bindParameter(
                number, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &slot.timestamp, 0, &slot.indicator);
            break;
        case Kind::Bytes:
            slot.indicator = slot.bytes.size();
            // data() on a non-const QByteArray detaches it, so the bound pointer leads to the
            // slot's own buffer and not to one shared with the caller.
            bound = statement.bindParameter(number, SQL_C_BINARY, SQL_LONGVARBINARY,
                std::max<SQLULEN>(static_cast<SQLULEN>(slot.bytes.size()), 1), 0, slot.bytes.data(), slot.indicator,
                &slot.indicator);
            break;
        }
        // The first failure ends the binding and is returned; later slots stay unbound, so the
        // statement must not be executed.
        if (!bound) {
            return bound;
        }
    }
    return Status::ok();
}

} // namespace tw::archive
