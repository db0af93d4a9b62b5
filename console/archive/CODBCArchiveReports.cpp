// CODBCArchive, report runs: one REPORTDATA_EX row per chunk of a run's
// record lines (UTF-16LE, each line ended by a NUL, an empty line as two
// NULs), compressed when that makes the chunk shorter.

#include "common/net/CompressedBuffer.h"
#include "console/archive/ArchiveNotice.h"
#include "console/archive/BoundParameters.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/RowReader.h"
#include "console/base/Clock.h"
#include "platform/odbc/Statement.h"

#include <QSet>
#include <QtEndian>

#include <vector>

namespace tw::archive {

namespace codbc_archive_reports {

// Inflating more than a column can hold is refused.
constexpr std::size_t kMaxReportBytes = 256u * 1024u * 1024u;

// The record lines of a chunk: at a NUL an empty line, stepping two
// characters; otherwise the text up to the next NUL.
void splitRecordLines(const std::uint8_t* data, std::size_t length, QStringList& lines)
{
    // Whole UTF-16 units only: 7 bytes give 3 units, and the odd last byte is left out.
    const std::size_t units = length / 2;
    // Reads through bytes, so neither the machine's byte order nor the alignment of the buffer
    // matters.
    const auto unitAt = [data](std::size_t index) { return qFromLittleEndian<quint16>(data + index * 2); };
    std::size_t index = 0;
    while (index < units) {
        // For the units A, 0, 0, 0, B, 0 the text "A" ends at unit 1 and the index moves to 2. The
        // NUL there means an empty line and takes units 2 and 3, and reading goes on at 4 with
        // "B": three lines, "A", "" and "B".
        if (unitAt(index) == 0) {
            lines.append(QString());
            index += 2;
            continue;
        }
        QString line;
        // The length is tested before the unit is read, so a last line without its NUL ends with
        // the data and is still kept.
        while (index < units && unitAt(index) != 0) {
            line.append(QChar(unitAt(index)));
            ++index;
        }
        lines.append(line);
        // Steps over the NUL that ended the text. After a line without one the index only moves
        // further past the end, which stops the loop.
        ++index;
    }
}

} // namespace codbc_archive_reports

using namespace codbc_archive_reports;

// `entryIndex` goes both ways: the call for a run's first chunk passes 0 and gets the new index
// back, and later calls pass that index with their own `sequence`, so that the rows belong
// together. An index other than 0 is used as given, without looking in the table.
bool CODBCArchive::ArchiveReportData(const QDateTime& runTime, qint32& entryIndex, int sequence, const QString& user,
    const QString& computer, const QString& platform, const QString& server, const QString& reportTitle,
    const QString& recordCode, const QString& recordTitle, const QString& description, const QByteArray& data)
{
    bool stored = false;
    {
        // One lock covers both the search for a free index and the insert. If it were released in
        // between, another thread's run could find the same index free, and the chunks of two runs
        // would mix.
        const auto lock = Lock();
        if (entryIndex == 0) {
            // The key comes from the clock's present time, while ENTRYTIME stores `runTime`, so
            // the index cannot be worked out again from a stored row.
            entryIndex = MakeEntryIndex(m_services.clock.now(), user, reportTitle);
            // A run of the same user and title in the same second takes the next free index.
            // 0 asks for a new index: it is never handed out.
            while (entryIndex == 0 || (IsOpen() && rowExists("REPORTDATA_EX", entryIndex))) {
                // An index can be negative, so the search may pass through 0: with -1 taken it
                // steps to 0, which the condition turns down, and then tries 1.
                ++entryIndex;
            }
        }
        if (!IsOpen()) {
            return false;
        }
        // CompressBuffer works in place, so it gets a copy and the caller's data stays as it was.
        std::vector<std::uint8_t> bytes(data.begin(), data.end());
        std::size_t length = bytes.size();
        // `length` is passed by reference and from here on tells how many bytes count. RECORDSIZE
        // and RECORDDATA both use it, not the size of the vector.
        const bool compressed = net::CompressBuffer(bytes.data(), length);
        BoundParameters values;
        // Fourteen values for the fourteen names below, matched by position alone. Eight texts
        // stand in a row, so two of them swapped would still be accepted and would end up in each
        // other's columns.
        values.Integer(compressed ? 1 : 0)
            .Integer(entryIndex)
            .Integer(sequence)
            .Text(computer, 255)
            .Text(platform, 255)
            .Text(description, 255)
            .Text(server, 255)
            .Text(user, 100)
            .Text(reportTitle, 255)
            .Text(recordTitle, 255)
            .Text(recordCode, 255)
            .Integer(static_cast<qint32>(length))
            .Bytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(length)))
            .Timestamp(ToTimestamp(runTime, true));
        stored = InsertReported(QStringLiteral("Archive Report Data"), "REPORTDATA_EX",
            { "ENTRYFLAG", "ENTRYINDEX", "ENTRYSEQUENCE", "ENTRYCOMPUTER", "ENTRYPLATFORM", "ENTRYDESCR", "ENTRYSERVER",
                "ENTRYUSER", "REPORTTITLE", "RECORDTITLE", "RECORDCODE", "RECORDSIZE", "RECORDDATA", "ENTRYTIME" },
            values);
    }
    return m_services.notice.PostIf(stored);
}

// The table has a row for each chunk, and this folds them into one entry per index and server. The
// rows come newest first, so the first one met supplies the entry's fields. An empty `titleFilter`
// lets all titles through; otherwise the title must match exactly, including case.
bool CODBCArchive::ListReports(const QString& titleFilter, ArchiveReportList& list)
{
    list = ArchiveReportList();
    bool listed = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters none;
        const QString sql = selectFrom({ "ENTRYTIME", "ENTRYINDEX", "ENTRYSERVER", "ENTRYUSER", "ENTRYCOMPUTER",
                                           "ENTRYPLATFORM", "REPORTTITLE", "ENTRYDESCR" },
                                "REPORTDATA_EX")
            + QStringLiteral(" ORDER BY ") + QuotedName(QStringLiteral("ENTRYTIME")) + QStringLiteral(" DESC");
        const QString action = QStringLiteral("Failed to get list of reports");
        QSet<QString> seen;
        listed = QueryRows(sql, none, action, QString(), [&](RowReader& row) {
            const QDateTime time = row.LocalTime(1);
            const qint32 index = row.Integer(2);
            const QString server = row.Text(3);
            const QString user = row.Text(4);
            const QString computer = row.Text(5);
            const QString platform = row.Text(6);
            const QString title = row.Text(7);
            const QString description = row.Text(8);
            if (!row.status()) {
                return false;
            }
            // Eight hex digits and a space keep the two parts of the key apart: index 26 on server
            // "SRV" gives "0000001A SRV". The cast shows a negative index by its bits, -1 as
            // "FFFFFFFF".
            const QString key = QString::asprintf("%08X ", static_cast<quint32>(index)) + server;
            // A row that is skipped still returns true, because the reading has to go on to the
            // next one.
            if ((!titleFilter.isEmpty() && titleFilter != title) || seen.contains(key)) {
                return true;
            }
            seen.insert(key);
            list.times.append(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            list.users.append(user);
            list.servers.append(server);
            list.computers.append(computer);
            list.platforms.append(platform);
            list.titles.append(title);
            list.descriptions.append(description);
            list.indexes.append(index);
            return true;
        });
    }
    return m_services.notice.PostIf(listed);
}

// Every chunk of the run carries the description and all of them share the index, so one UPDATE
// changes them together. ListReports and GetReportEntry then show the same text whichever row they
// meet first.
bool CODBCArchive::SetReportDescription(qint32 index, const QString& description)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    BoundParameters values;
    // The description is bound first because its marker comes first in the SQL, in SET ahead of
    // WHERE.
    values.Text(description, 255).Integer(index);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                            .arg(QuotedName(QStringLiteral("REPORTDATA_EX")), QuotedName(QStringLiteral("ENTRYDESCR")),
                                QuotedName(QStringLiteral("ENTRYINDEX")));
    return RunPrepared(sql, values, QStringLiteral("Failed to modify description"),
               QStringLiteral("[ENTRYINDEX] = %1").arg(index))
        != nullptr;
}

bool CODBCArchive::GetReportEntry(
    qint32 index, QString& time, QString& platform, QString& server, QString& computer, QString& description)
{
    bool found = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        values.Integer(index);
        // Ordering by ENTRYSEQUENCE makes the row with the lowest sequence the one that is read,
        // so the answer does not depend on how the database happens to return the chunks.
        const QString sql = selectFrom({ "ENTRYTIME", "ENTRYPLATFORM", "ENTRYSERVER", "ENTRYCOMPUTER", "ENTRYDESCR" },
                                "REPORTDATA_EX")
            + QStringLiteral(" WHERE %1 = ? ORDER BY %2")
                  .arg(QuotedName(QStringLiteral("ENTRYINDEX")), QuotedName(QStringLiteral("ENTRYSEQUENCE")));
        const QString action = QStringLiteral("Failed to get report entry information");
        const QString filter = QStringLiteral("[ENTRYINDEX] = %1").arg(index);
        QueryRows(sql, values, action, filter, [&](RowReader& row) {
            const QDateTime stamp = row.LocalTime(1);
            const QString rowPlatform = row.Text(2);
            const QString rowServer = row.Text(3);
            const QString rowComputer = row.Text(4);
            const QString rowDescription = row.Text(5);
            // The caller's five texts are assigned only after every column was read, so a run that
            // is missing or a read that fails leaves them unchanged.
            if (row.status()) {
                // The day comes first here, while ListReports puts the year first, so the two time
                // texts cannot be compared with each other.
                time = stamp.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
                platform = rowPlatform;
                server = rowServer;
                computer = rowComputer;
                description = rowDescription;
                found = true;
            }
            return false;
        });
    }
    return m_services.notice.PostIf(found);
}

bool CODBCArchive::GetReportData(
    qint32 index, int sequence, QString& recordCode, QString& recordTitle, QStringList& lines)
{
    lines.clear();
    bool found = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        // Bound in the order of the markers: the index picks the run, the sequence its chunk.
        values.Integer(index).Integer(sequence);
        const QString sql = selectFrom({ "RECORDCODE", "RECORDTITLE", "RECORDSIZE", "RECORDDATA" }, "REPORTDATA_EX")
            + QStringLiteral(" WHERE %1 = ? AND %2 = ?")
                  .arg(QuotedName(QStringLiteral("ENTRYINDEX")), QuotedName(QStringLiteral("ENTRYSEQUENCE")));
        const QString action = QStringLiteral("Failed to get report data");
        const QString filter
            = QStringLiteral("([ENTRYINDEX] = %1) AND ([ENTRYSEQUENCE] = %2)").arg(index).arg(sequence);
        QueryRows(sql, values, action, filter, [&](RowReader& row) {
            const QString code = row.Text(1);
            const QString title = row.Text(2);
            const qint32 size = row.Integer(3);
            QByteArray stored = row.Bytes(4);
            if (!row.status()) {
                return false;
            }
            // Bytes beyond RECORDSIZE are cut off before anything is decoded: with a size of 100
            // and 104 bytes read, 100 remain. Four extra zero bytes would otherwise show up in
            // uncompressed data as an empty line at the end. A negative size, or one larger than
            // the data, changes nothing.
            if (size >= 0 && size < stored.size()) {
                stored.truncate(size);
            }
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored.constData());
            const auto length = static_cast<std::size_t>(stored.size());
            // Whether to inflate is decided from the bytes themselves; ENTRYFLAG is not even
            // selected. The error status made here is never reported and only leads to the branch
            // for plain data, which a buffer that DecompressBuffer refuses takes as well.
            auto inflated = net::IsCompressedBuffer(bytes, length)
                ? net::DecompressBuffer(bytes, length, kMaxReportBytes)
                : Result<std::vector<std::uint8_t>>(Status::error("Not compressed"));
            if (inflated) {
                splitRecordLines(inflated->data(), inflated->size(), lines);
            } else {
                splitRecordLines(bytes, length, lines);
            }
            // Set only once a row was read, so a chunk that is not there leaves the code and title
            // as the caller had them, while `lines` was already emptied at the start.
            recordCode = code;
            recordTitle = title;
            found = true;
            return false;
        });
    }
    return m_services.notice.PostIf(found);
}

bool CODBCArchive::DeleteReport(qint32 index)
{
    return deleteEntry("REPORTDATA_EX", index, QStringLiteral("Failed to delete report record"));
}

} // namespace tw::archive
