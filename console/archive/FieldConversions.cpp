/*
 * Turns the value of a dynamic-recordset field into text or bytes and stores a text back into it.
 * The field's m_nKind decides which member holds the value, and the three switches must agree on
 * it: m_nValue for 1 to 4, m_dValue for 6 and 7, m_time for 8, m_strValue for 10, m_bytes for 9
 * and 11, m_timestamp for 15. Kind 8 passes through the C library in both directions, so its texts
 * follow the time zone of the process.
 */
#include "console/archive/FieldConversions.h"

#include "console/core/CalendarTime.h"
#include "console/core/VariantDate.h"

#include "common/text/NumberText.h"
#include "platform/codec/TextCodec.h"

#include <QDateTime>
#include <QLocale>
#include <QStringDecoder>
#include <QtEndian>

#include <ctime>
#include <optional>

namespace tw::archive {

namespace {

// Local calendar time as the C library sees it; nullopt when it cannot convert it.
std::optional<std::time_t> localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts = CalendarTime(year, month, day, hour, minute, second);
    const std::time_t seconds = std::mktime(&parts);
    // mktime returns -1 both for a failure and for the second before the epoch. In UTC that second
    // is 1969-12-31 23:59:59, so on that date -1 is taken as a real time.
    if (seconds == static_cast<std::time_t>(-1) && !(year == 1969 && month == 12 && day == 31)) {
        return std::nullopt;
    }
    return seconds;
}

QString textOfBytes(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder runs when its result is turned into a QString; hasError is meaningful only after
    // that.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return QString::fromStdString(codec::windows1252ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

// The type of the value sets the length, so callers cast first: the std::int32_t 1 gives 01 00 00
// 00, a char16_t gives two bytes.
template <typename Value> QByteArray littleEndian(Value value)
{
    QByteArray bytes(sizeof(Value), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

void setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

void FormatFieldTime(QString& text, std::int64_t time)
{
    text.clear();
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm parts {};
    char buffer[128] = {};
    // strftime returns 0 when the text does not fit, and the buffer is then undefined; the text
    // stays empty in that case.
    if (localtime_r(&seconds, &parts) && std::strftime(buffer, sizeof(buffer), "%c", &parts) > 0) {
        text = QString::fromLocal8Bit(buffer);
    }
}

void FormatFieldTimestamp(QString& text, const SQL_TIMESTAMP_STRUCT& timestamp)
{
    text.clear();
    // The way through seconds lets localtime_r work out the weekday, which "%c" can print and the
    // timestamp does not hold. The fraction is lost.
    if (const auto seconds = localSeconds(
            timestamp.year, timestamp.month, timestamp.day, timestamp.hour, timestamp.minute, timestamp.second)) {
        FormatFieldTime(text, *seconds);
    }
}

double TextToDouble(const QString& text)
{
    bool ok = false;
    // The whole text must be a number: "12 kg" gives 0, not 12.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

bool FieldValueToText(QString& text, const CODBCDynamicField& field, int longDataMode)
{
    text.clear();
    // Must come before the switch: storing an empty text into a date field sets m_bNull but leaves
    // the old m_time or m_timestamp, which would otherwise be shown.
    if (field.m_bNull) {
        return field.m_nKind != 9 && field.m_nKind != 0;
    }
    switch (field.m_nKind) {
    case 1:
        text = field.m_nValue != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return true;
    case 2:
    case 3:
    case 4:
        text = QString::number(field.m_nValue);
        return true;
    case 6:
        // Six significant digits: 1234567 prints as 1.23457e+06.
        text = QString::number(field.m_dValue, 'g', 6);
        return true;
    case 7:
        text = QString::number(field.m_dValue, 'g', 13);
        return true;
    case 8:
        // A time of 0 shows as empty text, not as the start of 1970, though the field is not NULL.
        if (field.m_time != 0) {
            FormatFieldTime(text, field.m_time);
        }
        return true;
    case 10:
        text = field.m_strValue;
        return true;
    case 11:
        if (longDataMode == kLongDataSize) {
            text = QStringLiteral("Bytes : ")
                + QString::fromStdString(text::FormatNumber(static_cast<std::uint32_t>(field.m_bytes.size())));
        } else if (longDataMode == kLongDataText) {
            text = textOfBytes(field.m_bytes);
        }
        return true;
    case 15:
        FormatFieldTimestamp(text, field.m_timestamp);
        return true;
    default:
        return false;
    }
}

bool FieldValueToBytes(QByteArray& bytes, const CODBCDynamicField& field)
{
    bytes.clear();
    // Tested before NULL, so an unknown kind fails even when the field is NULL. Kind 9 is accepted
    // here although it has no text form.
    const bool known = (field.m_nKind >= 1 && field.m_nKind <= 11 && field.m_nKind != 5) || field.m_nKind == 15;
    if (!known) {
        return false;
    }
    if (field.m_bNull) {
        return true;
    }
    switch (field.m_nKind) {
    case 1:
        bytes = QByteArray(1, field.m_nValue != 0 ? '\1' : '\0');
        break;
    case 2:
        bytes = QByteArray(1, static_cast<char>(field.m_nValue));
        break;
    case 3:
    case 4:
        bytes = littleEndian(static_cast<std::int32_t>(field.m_nValue));
        break;
    case 6:
        bytes = littleEndian(static_cast<float>(field.m_dValue));
        break;
    case 7:
        bytes = littleEndian(field.m_dValue);
        break;
    case 8:
        bytes = littleEndian(static_cast<std::int32_t>(field.m_time));
        break;
    case 9:
    case 11:
        bytes = field.m_bytes;
        break;
    case 10:
        for (const QChar unit : field.m_strValue) {
            // Two bytes for each UTF-16 unit and no terminator: "ab" gives 61 00 62 00.
            bytes += littleEndian(unit.unicode());
        }
        break;
    case 15:
        bytes = QByteArray(reinterpret_cast<const char*>(&field.m_timestamp), sizeof(field.m_timestamp));
        break;
    }
    return true;
}

bool TextToFieldValue(const QString& text, CODBCDynamicField& field, QString* error, bool allowLongData)
{
    const bool empty = text.isEmpty();
    switch (field.m_nKind) {
    case 1:
        // Just the word FieldValueToText prints for true counts, in any case; "1" or "yes" stores
        // 0.
        field.m_nValue = text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        break;
    case 2:
        // Keeps the low byte: 300 is stored as 44.
        field.m_nValue = text::ParseInteger(text.toStdString()) & 0xFF;
        break;
    case 3:
    case 4:
        field.m_nValue = text::ParseInteger(text.toStdString());
        break;
    case 6:
        // Rounded to float now, so the field holds the same value that FieldValueToBytes writes.
        field.m_dValue = static_cast<float>(TextToDouble(text));
        break;
    case 7:
        field.m_dValue = TextToDouble(text);
        break;
    case 8:
    case 15:
        // An empty text skips the parser, which could refuse it; m_bNull below then hides the
        // value left over.
        if (!empty) {
            const std::optional<WrittenDateTime> parsed = ParseWrittenDate(text);
            if (!parsed) {
                setError(error,
                    field.m_nKind == 8 ? QStringLiteral("%1 is an invalid date.").arg(text)
                                       : QStringLiteral("%1 is not a valid date").arg(text));
                return false;
            }
            const QDate date = parsed->date;
            const QTime time = parsed->time;
            // Kind 8 holds seconds, so the date must get through mktime; kind 15 keeps the
            // calendar fields as parsed, without a time zone.
            if (field.m_nKind == 8) {
                const auto seconds
                    = localSeconds(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
                if (!seconds) {
                    setError(error,
                        QStringLiteral("Date '%1' out of range (it is either before 1970 or after 2037)!").arg(text));
                    return false;
                }
                field.m_time = *seconds;
            } else {
                field.m_timestamp = { static_cast<SQLSMALLINT>(date.year()), static_cast<SQLUSMALLINT>(date.month()),
                    static_cast<SQLUSMALLINT>(date.day()), static_cast<SQLUSMALLINT>(time.hour()),
                    static_cast<SQLUSMALLINT>(time.minute()), static_cast<SQLUSMALLINT>(time.second()), 0 };
            }
        }
        break;
    case 10:
        field.m_strValue = text;
        break;
    case 11:
        if (!allowLongData) {
            setError(error, QStringLiteral("Trying to store unsupported field type to data source"));
            return false;
        }
        field.m_bytes = text.toUtf8();
        break;
    case 9:
        setError(error, QStringLiteral("Trying to store unsupported field type to data source"));
        return false;
    default:
        return false;
    }
    // Reached only after the switch accepted the text, so a refusal leaves value, NULL flag and
    // dirty flag as they were.
    field.m_bNull = empty;
    field.m_bDirty = true;
    return true;
}

} // namespace tw::archive
