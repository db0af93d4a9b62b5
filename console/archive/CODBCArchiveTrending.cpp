// CODBCArchive, trending: one TRENDING_EX row per display, key, field and
// day, its samples in 12-byte slots (seconds since local midnight as an
// unsigned 32-bit value, then the value as a double, both little-endian).

#include "console/archive/BoundParameters.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/RowReader.h"
#include "console/base/Clock.h"
#include "platform/odbc/Statement.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tw::archive {

namespace codbc_archive_trending {

constexpr qsizetype kSlotSize = 12;
constexpr qsizetype kRowGrowth = 24 * kSlotSize;
constexpr quint32 kMinimumSpacing = 60;
// TRENDINGDISPLAY, TRENDINGKEY and TRENDINGFLD hold this many UTF-16 units.
constexpr qsizetype kSeriesNameUnits = 255;

// Adds the names of a series cut as they are stored, for every row written
// and every lookup alike: a name longer than its column is found again by
// its full text.
BoundParameters& addSeriesNames(
    BoundParameters& values, const QString& display, const QString& key, const QString& field)
{
    return values.Text(display, kSeriesNameUnits).Text(key, kSeriesNameUnits).Text(field, kSeriesNameUnits);
}

struct Slot {
    quint32 seconds = 0;
    double value = 0;
};

Slot slotAt(const QByteArray& data, qsizetype offset)
{
    const QByteArrayView bytes = QByteArrayView(data).sliced(offset, kSlotSize);
    Slot slot;
    slot.seconds = qFromLittleEndian<quint32>(bytes.data());
    slot.value = qFromLittleEndian<double>(bytes.data() + 4);
    return slot;
}

void storeSlot(QByteArray& data, qsizetype offset, const Slot& slot)
{
    qToLittleEndian<quint32>(slot.seconds, data.data() + offset);
    qToLittleEndian<double>(slot.value, data.data() + offset + 4);
}

bool isFree(const QByteArray& data, qsizetype offset)
{
    for (qsizetype index = 0; index < kSlotSize; ++index) {
        if (data.at(offset + index) != 0) {
            return false;
        }
    }
    return true;
}

// The day's samples with the new one added: dropped (false) when it comes
// less than a minute after the last of at least two, merged into the last
// when the last two and it hold the same value, else in the first free slot.
// A row with no free slot ends with its last sample as well: the new one is
// weighed against it before the row grows.
bool addSample(QByteArray& data, const Slot& sample)
{
    qsizetype free = -1;
    if (data.size() >= 24) {
        for (qsizetype offset = 0; offset + kSlotSize <= data.size(); offset += kSlotSize) {
            if (isFree(data, offset)) {
                free = offset;
                break;
            }
        }
    }
    const qsizetype slotsEnd = data.size() - data.size() % kSlotSize;
    const qsizetype end = free >= 0 ? free : slotsEnd;
    if (end >= 2 * kSlotSize) {
        const Slot older = slotAt(data, end - 2 * kSlotSize);
        const Slot newer = slotAt(data, end - kSlotSize);
        // In 64 bits: a damaged last time near the slot's largest would wrap.
        if (qint64 { sample.seconds } < qint64 { newer.seconds } + kMinimumSpacing) {
            return false;
        }
        if (older.value == newer.value && newer.value == sample.value) {
            storeSlot(data, end - kSlotSize, { sample.seconds, newer.value });
            return true;
        }
    }
    if (free < 0) {
        free = slotsEnd;
        data.resize(free);
        data.append(QByteArray(kRowGrowth, '\0'));
    }
    storeSlot(data, free, sample);
    return true;
}

SQL_TIMESTAMP_STRUCT dayStamp(const QDate& day)
{
    return { static_cast<SQLSMALLINT>(day.year()), static_cast<SQLUSMALLINT>(day.month()),
        static_cast<SQLUSMALLINT>(day.day()), 0, 0, 0, 0 };
}

// "%f", or, where its six decimals would read back as another number, the
// shortest fixed-point text that reads back as this one.
QString valueText(double value)
{
    const QString text = QString::asprintf("%f", value);
    if (text.toDouble() == value) {
        return text;
    }
    char exact[400];
    const auto [end, error] = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed);
    return error == std::errc() ? QString::fromLatin1(exact, end - exact) : text;
}

struct SeriesDay {
    QString display;
    QString key;
    QString field;
    qint64 day = 0;
};

// The rows by display, key, field and day, the names compared by their
// characters' numbers as SQLite compares texts: a database server's ORDER BY
// follows its own collation, which for most servers is a language's.
std::vector<SeriesDay> sortedByCharacters(const std::vector<SeriesDay>& rows)
{
    using Order = std::tuple<QByteArray, QByteArray, QByteArray, qint64>;
    std::vector<std::pair<Order, const SeriesDay*>> keyed;
    keyed.reserve(rows.size());
    for (const SeriesDay& row : rows) {
        keyed.emplace_back(Order(row.display.toUtf8(), row.key.toUtf8(), row.field.toUtf8(), row.day), &row);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SeriesDay> sorted;
    sorted.reserve(rows.size());
    for (const auto& [order, row] : keyed) {
        sorted.push_back(*row);
    }
    return sorted;
}

} // namespace codbc_archive_trending

using namespace codbc_archive_trending;

bool CODBCArchive::AddTrendingData(
    const QString& display, const QString& key, const QString& field, double value, const QDateTime& time, bool replace)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    const QDate day = time.date();
    // The seconds elapsed since local midnight, which on a day the clocks
    // change differ from the clock's time of day: readers add them to midnight.
    const qint64 midnight = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    const auto seconds = static_cast<quint32>(time.toSecsSinceEpoch() - midnight);
    // A slot of all zero bytes is a free one: a 0 taken at midnight is
    // stored as -0, which every reader takes for 0, so that the next sample
    // does not overwrite it.
    const Slot sample { seconds, seconds == 0 && value == 0.0 ? -0.0 : value };
    const QString names
        = QStringLiteral(" WHERE %1 = ? AND %2 = ? AND %3 = ? AND %4 = ?")
              .arg(QuotedName(QStringLiteral("TRENDINGDISPLAY")), QuotedName(QStringLiteral("TRENDINGKEY")),
                  QuotedName(QStringLiteral("TRENDINGFLD")), QuotedName(QStringLiteral("TRENDINGBASE")));
    const auto dayValues
        = [&](BoundParameters& values) { addSeriesNames(values, display, key, field).Timestamp(dayStamp(day)); };
    const QString filter = QStringLiteral(
        "(TRENDINGDISPLAY = '%1') AND (TRENDINGKEY = '%2') AND (TRENDINGFLD = '%3') AND (TRENDINGBASE = { d '%4' })")
                               .arg(display, key, field, day.toString(QStringLiteral("yyyy-MM-dd")));
    const QString readAction = QStringLiteral("Trending Archive: Failed to get/update existing entry");

    BoundParameters lookup;
    dayValues(lookup);
    Status status;
    odbc::Statement* statement
        = RunPrepared(QStringLiteral("SELECT %1 FROM %2")
                          .arg(QuotedName(QStringLiteral("TRENDINGDATA")), QuotedName(QStringLiteral("TRENDING_EX")))
                + names,
            lookup, status);
    std::optional<QByteArray> existing;
    // A failed read is reported and the sample goes into a new row.
    if (statement) {
        const auto fetched = statement->fetch();
        if (!fetched) {
            status = fetched.status();
        } else if (*fetched) {
            RowReader row(*statement);
            existing = row.Bytes(1);
            status = row.status();
        }
        statement->closeCursor();
    }
    const auto insertDay = [&] {
        QByteArray data(kRowGrowth, '\0');
        storeSlot(data, 0, sample);
        BoundParameters values;
        addSeriesNames(values, display, key, field).Bytes(data).Timestamp(dayStamp(day));
        return InsertRow(
            "TRENDING_EX", { "TRENDINGDISPLAY", "TRENDINGKEY", "TRENDINGFLD", "TRENDINGDATA", "TRENDINGBASE" }, values);
    };
    if (!status) {
        ReportFailure(readAction, filter, status);
    } else if (existing && replace) {
        // The day starts again with this sample. The delete and the new row
        // stand or fall together, so that a refused row or a lost connection
        // leaves the day as it was, and a try again after a lost connection
        // leaves one row; a delete the database refuses is reported and the
        // sample still goes into a new row.
        bool deleteRefused = false;
        const Status replaced = RunTransaction([&] {
            BoundParameters values;
            dayValues(values);
            Status deleted;
            RunPrepared(QStringLiteral("DELETE FROM %1").arg(QuotedName(QStringLiteral("TRENDING_EX"))) + names, values,
                deleted);
            deleteRefused = !deleted && !Database()->isLost();
            return deleted ? insertDay() : deleted;
        });
        if (!deleteRefused) {
            if (!replaced) {
                ReportFailure(QStringLiteral("Trending Archive:"), QString(), replaced);
            }
            return replaced.isOk();
        }
        ReportFailure(readAction, filter, replaced);
    } else if (existing) {
        QByteArray data = *existing;
        if (!addSample(data, sample)) {
            return true;
        }
        BoundParameters values;
        values.Bytes(data);
        dayValues(values);
        Status updated;
        RunPrepared(QStringLiteral("UPDATE %1 SET %2 = ?")
                        .arg(QuotedName(QStringLiteral("TRENDING_EX")), QuotedName(QStringLiteral("TRENDINGDATA")))
                + names,
            values, updated);
        return updated.isOk();
    }

    const Status inserted = insertDay();
    if (!inserted) {
        ReportFailure(QStringLiteral("Trending Archive:"), QString(), inserted);
    }
    return inserted.isOk();
}

bool CODBCArchive::GetTrendingData(const QString& display, const QString& key, const QString& field, double upper,
    double lower, int mode, int dayMask, QList<qint64>& times, QStringList& values)
{
    times.clear();
    values.clear();
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    BoundParameters names;
    addSeriesNames(names, display, key, field);
    const QString sql
        = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? AND %6 = ? ORDER BY %1 ASC")
              .arg(QuotedName(QStringLiteral("TRENDINGBASE")), QuotedName(QStringLiteral("TRENDINGDATA")),
                  QuotedName(QStringLiteral("TRENDING_EX")), QuotedName(QStringLiteral("TRENDINGDISPLAY")),
                  QuotedName(QStringLiteral("TRENDINGKEY")), QuotedName(QStringLiteral("TRENDINGFLD")));
    Status status;
    odbc::Statement* statement = RunPrepared(sql, names, status);
    if (!statement) {
        return false;
    }
    constexpr double kLargest = std::numeric_limits<double>::max();
    constexpr double kSmallestNormal = std::numeric_limits<double>::min();
    const int lastYear = m_services.clock.now().date().year() + 2;
    bool complete = false;
    for (;;) {
        const auto fetched = statement->fetch();
        if (!fetched) {
            break;
        }
        if (!*fetched) {
            complete = true;
            break;
        }
        RowReader row(*statement);
        const QDate day = row.LocalTime(1).date();
        const QByteArray data = row.Bytes(2);
        if (!row.status()) {
            break;
        }
        if (day.year() <= 1995 || day.year() > lastYear || (dayMask & (1 << (day.dayOfWeek() - 1))) == 0) {
            continue;
        }
        const qint64 dayStart = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
        double sum = 0;
        double minimum = kLargest;
        double maximum = std::numeric_limits<double>::lowest();
        int count = 0;
        for (qsizetype offset = 0; offset + kSlotSize <= data.size(); offset += kSlotSize) {
            if (isFree(data, offset)) {
                continue;
            }
            Slot slot = slotAt(data, offset);
            slot.value += 0.0; // -0, midnight's 0, reads as 0
            if ((upper != kLargest && !(slot.value < upper)) || (lower > kSmallestNormal && !(slot.value > lower))) {
                continue;
            }
            ++count;
            sum += slot.value;
            minimum = std::min(minimum, slot.value);
            maximum = std::max(maximum, slot.value);
            if (mode == 0) {
                times.append(dayStart + slot.seconds);
                values.append(valueText(slot.value));
            }
        }
        if (count > 0 && mode >= 1 && mode <= 3) {
            times.append(dayStart);
            values.append(valueText(mode == 1 ? sum / count : mode == 2 ? minimum : maximum));
        }
    }
    statement->closeCursor();
    if (!complete) {
        times.clear();
        values.clear();
    }
    return complete;
}

bool CODBCArchive::ListTrendingKeys(QStringList& displays, QStringList& keys, QStringList& fields, QList<qint64>& days)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    displays.clear();
    keys.clear();
    fields.clear();
    days.clear();
    BoundParameters none;
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                            .arg(QuotedName(QStringLiteral("TRENDINGDISPLAY")),
                                QuotedName(QStringLiteral("TRENDINGKEY")), QuotedName(QStringLiteral("TRENDINGFLD")),
                                QuotedName(QStringLiteral("TRENDINGBASE")), QuotedName(QStringLiteral("TRENDING_EX")));
    const QString action = QStringLiteral("Trending Archive: Failed to get entry");
    std::vector<SeriesDay> rows;
    QueryRows(sql, none, action, QString(), [&](RowReader& row) {
        SeriesDay read { row.Text(1), row.Text(2), row.Text(3), row.LocalTime(4).toSecsSinceEpoch() };
        if (!row.status()) {
            return false;
        }
        rows.push_back(std::move(read));
        return true;
    });
    for (const SeriesDay& row : sortedByCharacters(rows)) {
        displays.append(row.display);
        keys.append(row.key);
        fields.append(row.field);
        days.append(row.day);
    }
    return true;
}

bool CODBCArchive::DeleteTrendingData(const QString& display, const QString& field, const QString& key)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    BoundParameters values;
    addSeriesNames(values, display, key, field);
    const QString sql
        = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
              .arg(QuotedName(QStringLiteral("TRENDING_EX")), QuotedName(QStringLiteral("TRENDINGDISPLAY")),
                  QuotedName(QStringLiteral("TRENDINGKEY")), QuotedName(QStringLiteral("TRENDINGFLD")));
    const QString filter = QStringLiteral("(TRENDINGDISPLAY = '%1') AND (TRENDINGKEY = '%2') AND (TRENDINGFLD = '%3')")
                               .arg(display, key, field);
    return RunPrepared(sql, values, QStringLiteral("Failed to delete entry"), filter) != nullptr;
}

} // namespace tw::archive
