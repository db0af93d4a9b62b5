#pragma once
// Reads the values of a statement's current row by column number (from 1),
// keeping the first failure: after one, every read gives an empty value and
// status() tells what went wrong. NULL reads as the empty value. Long values
// are read whole. Not thread-safe.

#include "base/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sqltypes.h>

#include <cstdint>
#include <optional>

namespace tw::odbc {
class Statement;
}

namespace tw::archive {

class RowReader {
public:
    explicit RowReader(odbc::Statement& statement)
        : m_statement(statement)
    {
    }

    QString Text(SQLUSMALLINT column);
    qint32 Integer(SQLUSMALLINT column);
    QByteArray Bytes(SQLUSMALLINT column);
    SQL_TIMESTAMP_STRUCT Timestamp(SQLUSMALLINT column);
    // The timestamp as a local time, whole seconds.
    QDateTime LocalTime(SQLUSMALLINT column);

    const Status& status() const { return m_status; }

private:
    odbc::Statement& m_statement;
    Status m_status;
};

// The text of column `column` of the current row, at most `maxUnits` UTF-16
// units of it; nullopt for NULL. Read wide, or narrow as UTF-8 from a driver
// that gives no wide text (OdbcConnection::givesWideText).
Result<std::optional<QString>> ReadText(odbc::Statement& statement, SQLUSMALLINT column, size_t maxUnits = SIZE_MAX);

// The local date and time as a timestamp, fraction 0 unless `withMilliseconds`.
SQL_TIMESTAMP_STRUCT ToTimestamp(const QDateTime& time, bool withMilliseconds);
// Whole seconds of a local timestamp; the fraction is dropped.
QDateTime FromTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp);

} // namespace tw::archive
