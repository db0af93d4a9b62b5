#pragma once
// The values of one statement's parameter markers, in marker order, kept
// where the driver can read them until the statement has run: texts as
// UTF-16 (as UTF-8 to a driver that takes no wide text, see
// OdbcConnection::givesWideText), integers as signed 32-bit values, doubles,
// timestamps and bytes.
// Not thread-safe; one statement at a time.

#include "base/Result.h"

#include <QByteArray>
#include <QString>

#include <sqltypes.h>

#include <deque>
#include <string>

namespace tw::odbc {
class Statement;
}

namespace tw::archive {

class BoundParameters {
public:
    BoundParameters& Text(const QString& value);
    // At most `maxUnits` UTF-16 units of `value`, the width of its column; a
    // surrogate pair that does not fit whole is left out.
    BoundParameters& Text(const QString& value, qsizetype maxUnits);
    BoundParameters& Integer(qint32 value);
    BoundParameters& Double(double value);
    BoundParameters& Timestamp(const SQL_TIMESTAMP_STRUCT& value);
    // A long binary value (also for long text columns that hold bytes).
    BoundParameters& Bytes(const QByteArray& value);

    // Replaces the statement's parameters with these values.
    Status Bind(odbc::Statement& statement);

private:
    enum class Kind { Text, Integer, Double, Timestamp, Bytes };
    struct Slot {
        Kind kind = Kind::Integer;
        std::u16string text;
        std::string narrowText;
        QByteArray bytes;
        SQLINTEGER integer = 0;
        double real = 0;
        SQL_TIMESTAMP_STRUCT timestamp {};
        SQLLEN indicator = 0;
    };

    std::deque<Slot> m_slots;
};

} // namespace tw::archive
