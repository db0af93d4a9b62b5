/*
 * Stores snapshots of a display's text lines in the table PLAYBACK_V1, under user, display and
 * time, and finds them again. AddRecord() packs the lines into one binary value and
 * GetRecordData() unpacks them. The methods between them look up times only, so that a viewer can
 * step through days and records before it loads any lines. Public methods reach the table under
 * Lock() and return false while the database is closed. Queries begin with the same two conditions
 * from whereUserAndDisplay(), except in ListDisplays(), so their bound values must begin with
 * addUserAndDisplay().
 */
#include "console/archive/CODBCPlayback.h"

#include "common/net/CompressedBuffer.h"
#include "console/archive/ArchiveNotice.h"
#include "console/archive/BoundParameters.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/RowReader.h"
#include "console/core/LogFunctions.h"

#include <QTimeZone>
#include <QtEndian>

#include <vector>

namespace tw::archive {
using namespace Qt::StringLiterals;

namespace codbc_playback {

// The text length "255" and kUserAndDisplayUnits belong together: a change to one needs the same
// change to the other. CheckTables() passes the number of entries as a literal 4, which must
// follow when a column is added.
constexpr ODBCColumnDef kPlaybackColumns[] = {
    { "DATA_TIME", 9, nullptr, false },
    { "DATA_USER", 12, "255", false },
    { "DATA_DISPLAY", 12, "255", false },
    { "DATA_DATA", -4, nullptr, false },
};

// DATA_USER and DATA_DISPLAY hold this many UTF-16 units.
constexpr qsizetype kUserAndDisplayUnits = 255;

// Adds the user and the display cut as they are stored, for every row
// written and every lookup alike: a name longer than its column is found
// again by its full text.
BoundParameters& addUserAndDisplay(BoundParameters& values, const QString& user, const QString& display)
{
    return values.Text(user, kUserAndDisplayUnits).Text(display, kUserAndDisplayUnits);
}

// Handed to DecompressBuffer() as the limit for the unpacked size: 256 MiB, or 134217728 UTF-16
// units.
constexpr std::size_t kMaxSnapshotBytes = 256u * 1024u * 1024u;

// Writes two header bytes, the packing (1 compressed, 0 plain) and the payload format (1), then
// the lines as UTF-16, low byte first, each closed by a zero unit. Left plain, the single line
// "Hi" takes 8 bytes: 00 01, 48 00, 69 00, 00 00. A line must hold no zero unit itself, as reading
// would split it there.
QByteArray packLines(const QStringList& lines)
{
    std::vector<std::uint8_t> buffer;
    for (const QString& line : lines) {
        for (const QChar unit : line) {
            buffer.push_back(static_cast<std::uint8_t>(unit.unicode() & 0xFF));
            buffer.push_back(static_cast<std::uint8_t>(unit.unicode() >> 8));
        }
        buffer.push_back(0);
        buffer.push_back(0);
    }
    // CompressBuffer() takes the length by reference, so only the first `length` bytes of the
    // buffer are appended afterwards.
    std::size_t length = buffer.size();
    const bool compressed = net::CompressBuffer(buffer.data(), length);
    QByteArray packed;
    packed.append(static_cast<char>(compressed ? 1 : 0));
    packed.append(static_cast<char>(1));
    packed.append(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(length));
    return packed;
}

// Adds the snapshot's lines; why it cannot be read when it cannot, such as
// a packing or payload format of a later version, or compressed lines that
// do not unpack.
QString unpackLines(const QByteArray& packed, QStringList& lines)
{
    // The size test comes first because both header bytes are read. The cast matters where char is
    // signed: a packing byte of 0x80 would otherwise be negative and pass as not above 1.
    if (packed.size() >= 2 && (std::uint8_t(packed.at(0)) > 1 || packed.at(1) != 1)) {
        return QStringLiteral("it is packed in a form of a later version (packing %1, payload format %2)")
            .arg(std::uint8_t(packed.at(0)))
            .arg(std::uint8_t(packed.at(1)));
    }
    // A header without payload is what packLines() makes of an empty list, so it counts as read,
    // with no lines.
    if (packed.size() < 3) {
        return {};
    }
    const auto* payload = reinterpret_cast<const std::uint8_t*>(packed.constData()) + 2;
    std::size_t length = static_cast<std::size_t>(packed.size()) - 2;
    std::vector<std::uint8_t> inflated;
    if (packed.at(0) != 0) {
        auto result = net::DecompressBuffer(payload, length, kMaxSnapshotBytes);
        if (!result) {
            return QStringLiteral("its compressed lines cannot be unpacked");
        }
        // `inflated` has to outlive the loop below, since payload points into it from here on.
        inflated = std::move(*result);
        payload = inflated.data();
        length = inflated.size();
    }
    QString line;
    // Steps by whole units, so an odd last byte is ignored. Only a zero unit completes a line,
    // which lets an empty line survive as a zero directly after another zero.
    for (std::size_t offset = 0; offset + 1 < length; offset += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(payload + offset);
        if (unit == 0) {
            lines.append(line);
            line.clear();
        } else {
            line.append(QChar(unit));
        }
    }
    return {};
}

SQL_TIMESTAMP_STRUCT midnightOf(const QDate& day)
{
    return ToTimestamp(QDateTime(day, QTime(0, 0)), false);
}

// The local clock's next second: the stored times are the clock's, and a
// second added in real time goes back an hour when the clock does.
QDateTime clockSecondAfter(const QDateTime& time)
{
    // UTC has no clock changes, so this is plain arithmetic on the clock reading: 02:59:59 gives
    // 03:00:00 even in a night when the clock then goes back to 02:00. The result is still a local
    // reading, so its seconds since 1970 would be wrong.
    return QDateTime(time.date(), time.time(), QTimeZone::utc()).addSecs(1);
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace codbc_playback

using namespace codbc_playback;

CODBCPlayback::CODBCPlayback(CODBCLookup& lookup, CProgramFolders& folders, DatabaseServices services)
    : CODBCDatabaseBase(lookup, folders)
    , m_services(std::move(services))
{
}

bool CODBCPlayback::Open()
{
    // The setter is passed along so that the base class can record the name in the playback slot
    // of the lookup.
    return OpenConfigured(m_services.configuredName, QStringLiteral("Tarnwell Playback"), &CODBCLookup::SetPlaybackDSN,
        QStringLiteral("Playback database"));
}

bool CODBCPlayback::CheckTables()
{
    return CheckTable(QStringLiteral("PLAYBACK_V1"), kPlaybackColumns, 4);
}

bool CODBCPlayback::AddRecord(
    const QString& user, const QString& display, const QDateTime& time, const QStringList& lines)
{
    bool stored = false;
    {
        // The inner block ends the lock before PostIf() runs, so the notice is not posted while
        // the database is held.
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        // The values are bound by position: user, display, data and time must keep the order of
        // the column names given to InsertRow().
        addUserAndDisplay(values, user, display).Bytes(packLines(lines)).Timestamp(ToTimestamp(time, false));
        const Status inserted
            = InsertRow("PLAYBACK_V1", { "DATA_USER", "DATA_DISPLAY", "DATA_DATA", "DATA_TIME" }, values);
        if (!inserted) {
            ReportFailure(QStringLiteral("Display Playback:"), QString(), inserted);
        }
        stored = inserted.isOk();
    }
    return m_services.notice.PostIf(stored);
}

// Opens with a space and ends after the second condition, so callers put the selected column
// before it and " AND ..." or " ORDER BY ..." after it. Its two question marks take the first two
// bound values.
QString CODBCPlayback::whereUserAndDisplay()
{
    return QStringLiteral(" FROM %1 WHERE %2 = ? AND %3 = ?")
        .arg(QuotedName(QStringLiteral("PLAYBACK_V1")), QuotedName(QStringLiteral("DATA_USER")),
            QuotedName(QStringLiteral("DATA_DISPLAY")));
}

// The lists run in parallel: users[i] owns displays[i], and a user with three displays appears
// three times. The result tells only that the database was open; a failing query leaves the lists
// as far as they got.
bool CODBCPlayback::ListDisplays(QStringList& users, QStringList& displays)
{
    users.clear();
    displays.clear();
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    const QString sql = QStringLiteral("SELECT DISTINCT %1, %2 FROM %3")
                            .arg(QuotedName(QStringLiteral("DATA_USER")), QuotedName(QStringLiteral("DATA_DISPLAY")),
                                QuotedName(QStringLiteral("PLAYBACK_V1")));
    BoundParameters none;
    QueryRows(sql, none, QStringLiteral("Display Playback: Failed to get entry"), QString(), [&](RowReader& row) {
        const QString user = row.Text(1);
        const QString display = row.Text(2);
        // Tested after both columns are read, so the lists grow together or not at all.
        if (row.status()) {
            users.append(user);
            displays.append(display);
        }
        return true;
    });
    return true;
}

// Reads the first row in the given order; the caller must hold the lock. Without a row it returns
// false and leaves `time` as it was. The SQL is built from `condition` and `order` alone, while
// `filter` spells out the same condition with its values and is passed beside it.
bool CODBCPlayback::firstTime(
    const QString& condition, BoundParameters& values, const QString& order, const QString& filter, qint64& time)
{
    const QString sql = QStringLiteral("SELECT %1").arg(QuotedName(QStringLiteral("DATA_TIME"))) + whereUserAndDisplay()
        + condition + order;
    bool found = false;
    QueryRows(sql, values, QStringLiteral("Display Playback: Failed to get entry"), filter, [&](RowReader& row) {
        const QDateTime stamp = row.LocalTime(1);
        if (row.status()) {
            time = stamp.toSecsSinceEpoch();
            found = true;
        }
        return false;
    });
    return found;
}

// Asks for the first row twice, once rising and once falling, under one lock. With no snapshots
// both times stay 0 and the result is still true, so callers have to test for 0.
bool CODBCPlayback::GetTimeRange(const QString& user, const QString& display, qint64& first, qint64& last)
{
    first = 0;
    last = 0;
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    const QString filter = QStringLiteral("(DATA_USER = '%1') AND (DATA_DISPLAY = '%2')").arg(user, display);
    const QString column = QuotedName(QStringLiteral("DATA_TIME"));
    BoundParameters values;
    addUserAndDisplay(values, user, display);
    firstTime(QString(), values, QStringLiteral(" ORDER BY %1 ASC").arg(column), filter, first);
    BoundParameters again;
    addUserAndDisplay(again, user, display);
    firstTime(QString(), again, QStringLiteral(" ORDER BY %1 DESC").arg(column), filter, last);
    return true;
}

bool CODBCPlayback::ListDayRecords(
    const QString& user, const QString& display, const QDate& day, int& count, QList<quint32>& times)
{
    count = 0;
    times.clear();
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    // The day runs up to the next day's midnight, so that a snapshot whose
    // time holds a fraction of the day's last second is the day's too.
    const QDate next = day.addDays(1);
    const QString column = QuotedName(QStringLiteral("DATA_TIME"));
    const QString sql = QStringLiteral("SELECT %1").arg(column) + whereUserAndDisplay()
        + QStringLiteral(" AND %1 >= ? AND %1 < ? ORDER BY %1 ASC").arg(column);
    const QString filter = QStringLiteral("(DATA_USER = '%1') AND (DATA_DISPLAY = '%2') AND (DATA_TIME >= { ts '%3 "
                                          "00:00:00' }) AND (DATA_TIME < { ts '%4 00:00:00' })")
                               .arg(user, display, dayText(day), dayText(next));
    BoundParameters values;
    addUserAndDisplay(values, user, display).Timestamp(midnightOf(day)).Timestamp(midnightOf(next));
    QueryRows(sql, values, QStringLiteral("Display Playback: Failed to get entry"), filter, [&](RowReader& row) {
        const QDateTime stamp = row.LocalTime(1);
        if (row.status()) {
            ++count;
            // Unsigned 32 bits hold seconds since 1970 until the year 2106.
            times.append(static_cast<quint32>(stamp.toSecsSinceEpoch()));
        }
        return true;
    });
    return true;
}

// Finds the snapshot closest to `bound` on one side by sorting away from it: ">" forms rise, the
// others fall. With snapshots at 10:00, 10:05 and 10:10 and a bound of 10:05, ">=" gives 10:05 and
// "<" gives 10:00. The comparison becomes part of the SQL, so it must be a fixed operator and
// never input. It takes the lock itself, so its callers do not.
bool CODBCPlayback::nearestTime(const QString& user, const QString& display, const char* comparison,
    const QDateTime& bound, const QString& boundText, qint64& time)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    const QString column = QuotedName(QStringLiteral("DATA_TIME"));
    const QString compare = QString::fromLatin1(comparison);
    BoundParameters values;
    addUserAndDisplay(values, user, display).Timestamp(ToTimestamp(bound, false));
    return firstTime(QStringLiteral(" AND %1 %2 ?").arg(column, compare), values,
        QStringLiteral(" ORDER BY %1 %2").arg(column, compare.startsWith(u'>') ? u"ASC"_s : u"DESC"_s),
        QStringLiteral("(DATA_USER = '%1') AND (DATA_DISPLAY = '%2') AND (DATA_TIME %3 { ts '%4' })")
            .arg(user, display, compare, boundText),
        time);
}

bool CODBCPlayback::GetFirstOfDay(const QString& user, const QString& display, const QDate& day, qint64& time)
{
    return nearestTime(user, display, ">=", QDateTime(day, QTime(0, 0)), dayText(day) + u" 00:00:00"_s, time);
}

// Days without snapshots are passed over: asked for Monday when the next snapshot is on Thursday,
// it gives the first of Thursday.
bool CODBCPlayback::GetNextDay(const QString& user, const QString& display, const QDate& day, qint64& time)
{
    // The day's own last second is the day's: the next day starts at its midnight.
    const QDate next = day.addDays(1);
    return nearestTime(user, display, ">=", QDateTime(next, QTime(0, 0)), dayText(next) + u" 00:00:00"_s, time);
}

// Gives the latest snapshot before the day's midnight, so the last one of the nearest earlier day,
// not its first.
bool CODBCPlayback::GetPreviousDay(const QString& user, const QString& display, const QDate& day, qint64& time)
{
    return nearestTime(user, display, "<", QDateTime(day, QTime(0, 0)), dayText(day) + u" 00:00:00"_s, time);
}

bool CODBCPlayback::GetNextRecord(const QString& user, const QString& display, const QDateTime& time, qint64& next)
{
    // From the start of the next second: a snapshot whose time holds a
    // fraction of `time`'s own second is the one at `time`.
    const QDateTime after = clockSecondAfter(time);
    return nearestTime(user, display, ">=", after, timeText(after), next);
}

bool CODBCPlayback::GetPreviousRecord(
    const QString& user, const QString& display, const QDateTime& time, qint64& previous)
{
    // Needs no step of a second: a snapshot at 10:00:05.3 is known as 10:00:05, and "<" with
    // 10:00:05 already leaves it out.
    return nearestTime(user, display, "<", time, timeText(time), previous);
}

// Returns true only when a snapshot was found and unpacked; an empty one gives true with no lines.
// Of several within the same second, the earliest is taken.
bool CODBCPlayback::GetRecordData(
    const QString& user, const QString& display, const QDateTime& time, QStringList& lines)
{
    lines.clear();
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    // The whole second, a time with a fraction of it included.
    const QString column = QuotedName(QStringLiteral("DATA_TIME"));
    const QString sql = QStringLiteral("SELECT %1").arg(QuotedName(QStringLiteral("DATA_DATA"))) + whereUserAndDisplay()
        + QStringLiteral(" AND %1 >= ? AND %1 < ? ORDER BY %1 ASC").arg(column);
    const QDateTime after = clockSecondAfter(time);
    BoundParameters values;
    addUserAndDisplay(values, user, display).Timestamp(ToTimestamp(time, false)).Timestamp(ToTimestamp(after, false));
    bool found = false;
    QueryRows(sql, values, QStringLiteral("Display Playback: Failed to get entry"),
        QStringLiteral("(DATA_USER = '%1') AND (DATA_DISPLAY = '%2') AND (DATA_TIME >= { ts '%3' }) AND (DATA_TIME < "
                       "{ ts '%4' })")
            .arg(user, display, timeText(time), timeText(after)),
        [&](RowReader& row) {
            const QByteArray packed = row.Bytes(1);
            if (row.status()) {
                // unpackLines() reports a problem before it adds anything, so `lines` stays empty
                // whenever the result is false.
                const QString problem = unpackLines(packed, lines);
                found = problem.isEmpty();
                if (!found) {
                    LogError(QStringLiteral("Display Playback"),
                        QStringLiteral("The snapshot of \"%1\" of %2 at %3 is not read: %4.")
                            .arg(display, user, timeText(time), problem));
                }
            }
            return false;
        });
    return found;
}

} // namespace tw::archive
