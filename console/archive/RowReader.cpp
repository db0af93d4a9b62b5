/*
 * Reads columns of the current row into Qt types through the statement's typed getters. A caller
 * can read a whole row with RowReader and test status() once at the end; a failure also sticks
 * across later rows, as nothing resets it. Text is built on ReadText, which callers can use
 * directly to tell NULL from an empty text. The timestamp functions convert between ODBC's
 * calendar fields and QDateTime.
 */
#include "console/archive/RowReader.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/Statement.h"

#include <sqlext.h>

namespace tw::archive {

Result<std::optional<QString>> ReadText(odbc::Statement& statement, SQLUSMALLINT column, size_t maxUnits)
{
    if (!statement.connection().givesWideText()) {
        // The driver gives no wide text; the layer reads it narrow as UTF-8.
        auto value = statement.getText(column, maxUnits);
        // Two layers: the outer result tells failure, the inner optional tells NULL.
        if (!value) {
            return value.status();
        }
        return value->has_value() ? std::optional<QString>(QString::fromStdString(value->value())) : std::nullopt;
    }
    auto value = statement.getWideText(column, maxUnits);
    if (!value) {
        return value.status();
    }
    return value->has_value() ? std::optional<QString>(
               QString::fromUtf16(value->value().data(), static_cast<qsizetype>(value->value().size())))
                              : std::nullopt;
}

QString RowReader::Text(SQLUSMALLINT column)
{
    // Without this check a later failure would replace the first one.
    if (!m_status) {
        return QString();
    }
    auto value = ReadText(m_statement, column);
    if (!value) {
        m_status = value.status();
        return QString();
    }
    return value->value_or(QString());
}

qint32 RowReader::Integer(SQLUSMALLINT column)
{
    if (!m_status) {
        return 0;
    }
    auto value = m_statement.getLong(column);
    if (!value) {
        m_status = value.status();
        return 0;
    }
    return static_cast<qint32>(value->value_or(0));
}

QByteArray RowReader::Bytes(SQLUSMALLINT column)
{
    if (!m_status) {
        return QByteArray();
    }
    auto value = m_statement.getBytes(column);
    if (!value) {
        m_status = value.status();
        return QByteArray();
    }
    return value->has_value() ? QByteArray(value->value().data(), static_cast<qsizetype>(value->value().size()))
                              : QByteArray();
}

SQL_TIMESTAMP_STRUCT RowReader::Timestamp(SQLUSMALLINT column)
{
    SQL_TIMESTAMP_STRUCT timestamp {};
    if (!m_status) {
        return timestamp;
    }
    bool isNull = false;
    // Assigning m_status directly is right only because an earlier failure has already returned
    // above.
    m_status = m_statement.getFixed(column, SQL_C_TYPE_TIMESTAMP, &timestamp, sizeof(timestamp), isNull);
    if (!m_status || isNull) {
        // A fresh zero structure, so nothing a failed read may have left in the buffer gets out.
        return SQL_TIMESTAMP_STRUCT {};
    }
    return timestamp;
}

QDateTime RowReader::LocalTime(SQLUSMALLINT column)
{
    // NULL and failure arrive as zeros; month 0 makes no valid QDate, so the result is an invalid
    // QDateTime.
    return FromTimestamp(Timestamp(column));
}

SQL_TIMESTAMP_STRUCT ToTimestamp(const QDateTime& time, bool withMilliseconds)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // The fraction counts nanoseconds: 250 ms becomes 250,000,000.
    return { static_cast<SQLSMALLINT>(date.year()), static_cast<SQLUSMALLINT>(date.month()),
        static_cast<SQLUSMALLINT>(date.day()), static_cast<SQLUSMALLINT>(clock.hour()),
        static_cast<SQLUSMALLINT>(clock.minute()), static_cast<SQLUSMALLINT>(clock.second()),
        withMilliseconds ? static_cast<SQLUINTEGER>(clock.msec()) * 1000000u : 0u };
}

QDateTime FromTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp)
{
    return QDateTime(QDate(timestamp.year, timestamp.month, timestamp.day),
        QTime(timestamp.hour, timestamp.minute, timestamp.second));
}

} // namespace tw::archive
