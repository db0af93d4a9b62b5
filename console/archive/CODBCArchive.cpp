/*
 * Defines the archive's tables and stores, lists, reads and deletes their rows over one shared
 * ODBC connection. A storing method takes the lock, leaves at once when the archive is closed,
 * gathers its values in a BoundParameters and inserts them under a list of column names in the
 * same order. A reading method builds its SELECT with selectFrom and takes the columns by position
 * from a RowReader. User files and report runs are found again by ENTRYINDEX, a number
 * MakeEntryIndex derives from time, user and title; since two entries can get the same number, the
 * storing methods look for one that is free.
 */
#include "console/archive/CODBCArchive.h"

#include "common/net/CompressedBuffer.h"
#include "common/text/NumberText.h"
#include "console/archive/ArchiveNotice.h"
#include "console/archive/BoundParameters.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/LineData.h"
#include "console/archive/RowReader.h"
#include "console/base/Clock.h"
#include "console/core/CalendarTime.h"
#include "console/core/TitleKey.h"
#include "platform/odbc/Statement.h"

#include <ctime>

namespace tw::archive {

namespace codbc_archive {

// The number after each name is the column's type code. The inserts bind Timestamp to type 9, Text
// to 12, Integer to 4 and Bytes to -4, and the unit limit they pass to Text equals the width given
// here, so a changed width has to be changed in both places.
constexpr ODBCColumnDef kAlarmColumns[] = {
    { "ALARMTIME", 9, nullptr, false },
    { "ALARMTITLE", 12, "255", false },
    { "ALARMLEVEL", 12, "255", false },
    { "ALARMDESCRIPTION", 12, "255", false },
    { "ENTRYTEXT", -4, nullptr, false },
};
constexpr ODBCColumnDef kBrowserColumns[] = {
    { "ARCHIVETIME", 9, nullptr, false },
    { "USERNAME", 12, "255", false },
    { "DESCRIPTION", -4, nullptr, false },
};
// ENTRYINDEX is the one column in these tables with the last flag set. ArchiveUserFile counts on
// the database refusing a second row with the same index and answers that refusal by trying the
// next number.
constexpr ODBCColumnDef kUserFileColumns[] = {
    { "ENTRYTIME", 9, nullptr, false },
    { "ENTRYINDEX", 4, nullptr, true },
    { "ENTRYFLAG", 4, nullptr, false },
    { "ENTRYUSER", 12, "100", false },
    { "ENTRYOWNER", 12, "255", false },
    { "ENTRYTITLE", 12, "255", false },
    { "ENTRYTEXT", -4, nullptr, false },
};
constexpr ODBCColumnDef kCustomActionColumns[] = {
    { "ARCHIVETIME", 9, nullptr, false },
    { "USERNAME", 12, "255", false },
    { "SERVERNAME", 12, "255", false },
    { "SERVERADDRESS", 12, "255", false },
    { "CUSTOMTITLE", 12, "255", false },
    { "CUSTOMOPTION", 12, "255", false },
    { "DATATYPE", 12, "255", false },
    { "DATACONTENTS", -4, nullptr, false },
};
// The chunks of one run share ENTRYINDEX and differ in ENTRYSEQUENCE, so the index must be allowed
// to repeat here. RECORDSIZE holds the number of bytes put into RECORDDATA, counted after
// compression.
constexpr ODBCColumnDef kReportColumns[] = {
    { "ENTRYTIME", 9, nullptr, false },
    { "ENTRYINDEX", 4, nullptr, false },
    { "ENTRYSEQUENCE", 4, nullptr, false },
    { "ENTRYFLAG", 4, nullptr, false },
    { "ENTRYUSER", 12, "100", false },
    { "ENTRYCOMPUTER", 12, "255", false },
    { "ENTRYPLATFORM", 12, "255", false },
    { "ENTRYSERVER", 12, "255", false },
    { "ENTRYDESCR", 12, "255", false },
    { "REPORTTITLE", 12, "255", false },
    { "RECORDTITLE", 12, "255", false },
    { "RECORDCODE", 12, "255", false },
    { "RECORDSIZE", 4, nullptr, false },
    { "RECORDDATA", -4, nullptr, false },
};
constexpr ODBCColumnDef kScriptActionColumns[] = {
    { "ARCHIVETIME", 9, nullptr, false },
    { "USERNAME", 12, "255", false },
    { "SERVERNAME", 12, "255", false },
    { "SERVERADDRESS", 12, "255", false },
    { "SCRIPTTITLE", 12, "255", false },
    { "DATATYPE", 12, "255", false },
    { "DATACONTENTS", -4, nullptr, false },
};
constexpr ODBCColumnDef kTrendingColumns[] = {
    { "TRENDINGDISPLAY", 12, "255", false },
    { "TRENDINGKEY", 12, "255", false },
    { "TRENDINGFLD", 12, "255", false },
    { "TRENDINGBASE", 9, nullptr, false },
    { "TRENDINGDATA", -4, nullptr, false },
};

// The count is deduced from the array itself, so a new column needs no second edit. The definition
// refers to the array and does not own it; the arrays above live as long as the program.
template <std::size_t N> constexpr ODBCTableDef table(const char* name, const ODBCColumnDef (&columns)[N])
{
    return { name, columns, static_cast<int>(N) };
}

constexpr ODBCTableDef kTables[] = {
    table("ALARMDATA_EX", kAlarmColumns),
    table("BROWSERDATA_EX", kBrowserColumns),
    table("USERFILES_EX", kUserFileColumns),
    table("CUSDSPACTION_EX", kCustomActionColumns),
    table("REPORTDATA_EX", kReportColumns),
    table("SCRIPTACTION_EX", kScriptActionColumns),
    table("TRENDING_EX", kTrendingColumns),
};

// A saved index that is taken is tried this many times, one higher each time.
constexpr int kIndexAttempts = 8;

// The C library's "%c" of a local time.
QString localeDateTime(const QDateTime& time)
{
    std::tm parts = CalendarTime(time.date().year(), time.date().month(), time.date().day(), time.time().hour(),
        time.time().minute(), time.time().second());
    // Qt numbers the days Monday 1 to Sunday 7, the C library Sunday 0 to Saturday 6; the
    // remainder turns Sunday's 7 into 0 and leaves the others as they are.
    parts.tm_wday = time.date().dayOfWeek() % 7;
    // Qt counts 1 January as day 1, tm_yday as day 0.
    parts.tm_yday = time.date().dayOfYear() - 1;
    char text[128] = {};
    // strftime does not work out the weekday itself but prints what the fields above hold. It
    // returns 0 when the text does not fit the buffer, and the result is then an empty string.
    const std::size_t length = std::strftime(text, sizeof(text), "%c", &parts);
    return QString::fromLocal8Bit(text, static_cast<qsizetype>(length));
}

} // namespace codbc_archive

using namespace codbc_archive;

CODBCArchive::CODBCArchive(
    CODBCLookup& lookup, CProgramFolders& folders, DatabaseServices services, ArchiveSources sources)
    : CODBCDatabaseBase(lookup, folders)
    , m_services(std::move(services))
    , m_sources(std::move(sources))
{
}

bool CODBCArchive::Open()
{
    return OpenConfigured(m_services.configuredName, QStringLiteral("Tarnwell Archive"), &CODBCLookup::SetArchiveDSN,
        QStringLiteral("Archive database"));
}

bool CODBCArchive::CheckTables()
{
    // The first table that fails ends the check, and those after it are not looked at.
    for (const ODBCTableDef& definition : kTables) {
        if (!CheckTable(QString::fromLatin1(definition.name), definition.columns, definition.count)) {
            return false;
        }
    }
    return true;
}

qint32 CODBCArchive::MakeEntryIndex(const QDateTime& time, const QString& user, const QString& title)
{
    // The three parts are joined without a separator and the time has whole seconds, so user "ab"
    // with title "c" and user "a" with title "bc" give the same key in the same second. A key is
    // therefore a starting point, and both storing methods that use it deal with one that is
    // taken.
    const QString text = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + user + title;
    // The upper half of the unsigned range becomes negative: 0xFFFFFFFF is stored as -1. Code that
    // prints or compares an index must allow for that.
    return static_cast<qint32>(ui::TitleKey(text));
}

// The order of `columns` is a contract with the caller, whose row callback reads them by number
// from 1: for { "A", "B" } the text is SELECT A, B, each name quoted, and B is column 2.
// Conditions and ordering are appended by the caller.
QString CODBCArchive::selectFrom(std::initializer_list<const char*> columns, const char* table)
{
    QString sql = QStringLiteral("SELECT ");
    bool first = true;
    for (const char* column : columns) {
        sql += (first ? QString() : QStringLiteral(", ")) + QuotedName(QString::fromLatin1(column));
        first = false;
    }
    return sql + QStringLiteral(" FROM ") + QuotedName(QString::fromLatin1(table));
}

QString CODBCArchive::consoleUser() const
{
    // A source that was not set counts as an empty name, since calling an empty std::function
    // would throw.
    const auto name = [](const std::function<QString()>& source) { return source ? source() : QString(); };
    // The three names go into one arg call, which fills all places at once; chained calls would
    // also replace a "%2" that happened to stand inside a user name.
    return QStringLiteral("%1 on %2 as %3")
        .arg(name(m_sources.processUser), name(m_sources.computerName), name(m_sources.accountName));
}

QString CODBCArchive::serverAddress(const QString& server) const
{
    // Without a source the address is stored empty and the action is still archived.
    return m_sources.serverAddress ? m_sources.serverAddress(server) : QString();
}

// Runs on the shared connection, so the caller must already hold the lock, as both callers do.
// False means that no row was seen, which includes a failed query; that failure is not reported
// here.
bool CODBCArchive::rowExists(const char* table, qint32 index)
{
    BoundParameters values;
    values.Integer(index);
    const QString sql = selectFrom({ "ENTRYINDEX" }, table) + QStringLiteral(" WHERE ")
        + QuotedName(QStringLiteral("ENTRYINDEX")) + QStringLiteral(" = ?");
    Status status;
    odbc::Statement* statement = RunPrepared(sql, values, status);
    if (!statement) {
        return false;
    }
    const auto fetched = statement->fetch();
    // The cursor is closed before returning, because the callers go on with another statement on
    // the same connection.
    statement->closeCursor();
    // Two questions in one: whether the fetch itself worked, and whether it delivered a row.
    return fetched && *fetched;
}

bool CODBCArchive::ArchiveAlarm(const QString& alarmTitle, const QString& levelName,
    const QStringList& descriptionLines, const QStringList& textLines)
{
    bool stored = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        // Markers are filled by position, so the values must stand in the order of the column
        // names passed to InsertReported. That order differs from kAlarmColumns: the time comes
        // first there and last here.
        BoundParameters values;
        values.Text(alarmTitle, 255)
            .Text(levelName, 255)
            .Text(descriptionLines.join(QChar(u' ')), 255)
            .Bytes(LinesToBytes(textLines, false))
            .Timestamp(ToTimestamp(m_services.clock.now(), false));
        stored = InsertReported(QStringLiteral("Archive Sent Alarm"), "ALARMDATA_EX",
            { "ALARMTITLE", "ALARMLEVEL", "ALARMDESCRIPTION", "ENTRYTEXT", "ALARMTIME" }, values);
    }
    return m_services.notice.PostIf(stored);
}

bool CODBCArchive::ArchiveBrowserData(const QDateTime& time, const QString& userName, const QString& message)
{
    bool stored = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        // The row carries the caller's time, not the clock's, so a message handed over late keeps
        // the moment it belongs to.
        values.Text(userName, 255).Bytes(LinesToBytes({ message }, false)).Timestamp(ToTimestamp(time, false));
        stored = InsertReported(QStringLiteral("Archive Browser Data"), "BROWSERDATA_EX",
            { "USERNAME", "DESCRIPTION", "ARCHIVETIME" }, values);
    }
    return m_services.notice.PostIf(stored);
}

bool CODBCArchive::ArchiveCustomDisplayAction(const QString& serverNames, const QString& displayTitle,
    const QString& optionTitle, const QString& dataType, const QStringList& lines)
{
    bool stored = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        // The sources behind consoleUser and serverAddress run while the lock is held, so a slow
        // address lookup keeps the other threads waiting for the archive.
        values.Text(consoleUser(), 255)
            .Text(serverNames, 255)
            .Text(serverAddress(serverNames), 255)
            .Text(displayTitle, 255)
            .Text(optionTitle, 255)
            .Text(dataType, 255)
            .Bytes(LinesToBytes(lines, true))
            .Timestamp(ToTimestamp(m_services.clock.now(), true));
        stored = InsertReported(QStringLiteral("Archive Custom Display Action"), "CUSDSPACTION_EX",
            { "USERNAME", "SERVERNAME", "SERVERADDRESS", "CUSTOMTITLE", "CUSTOMOPTION", "DATATYPE", "DATACONTENTS",
                "ARCHIVETIME" },
            values);
    }
    return m_services.notice.PostIf(stored);
}

bool CODBCArchive::ArchiveScriptAction(
    const QString& serverName, const QString& scriptTitle, const QString& dataType, const QStringList& lines)
{
    bool stored = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        values.Text(consoleUser(), 255)
            .Text(serverName, 255)
            .Text(serverAddress(serverName), 255)
            .Text(scriptTitle, 255)
            .Text(dataType, 255)
            .Bytes(LinesToBytes(lines, true))
            .Timestamp(ToTimestamp(m_services.clock.now(), true));
        stored = InsertReported(QStringLiteral("Archive Script Action"), "SCRIPTACTION_EX",
            { "USERNAME", "SERVERNAME", "SERVERADDRESS", "SCRIPTTITLE", "DATATYPE", "DATACONTENTS", "ARCHIVETIME" },
            values);
    }
    return m_services.notice.PostIf(stored);
}

bool CODBCArchive::ArchiveUserFile(const QString& user, const QString& owner, const QString& title,
    const QStringList& lines, ArchiveProgress* progress)
{
    bool stored = false;
    {
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        QString message;
        if (progress) {
            message = progress->GetMessage() + QStringLiteral(" to ") + GetDataSourceName();
            progress->SetMessage(message);
        }
        const QByteArray bytes = LinesToBytes(lines, true);
        // Nothing is compressed here. The lines may already hold a compressed buffer, and
        // ENTRYFLAG only records whether their bytes look like one.
        const bool compressed = net::IsCompressedBuffer(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        // Taken once, so that the index and ENTRYTIME rest on the same moment on every attempt.
        const QDateTime now = m_services.clock.now();
        if (progress) {
            const auto count = static_cast<std::uint32_t>(bytes.size());
            progress->SetMessage(QStringLiteral("%1 (%2 bytes)")
                                     .arg(message.trimmed(), QString::fromStdString(text::FormatNumber(count))));
        }
        // With a first index of 100 already taken, the insert fails, rowExists finds row 100, and
        // the loop goes on with 101. The last number tried is 107. The lock stays held throughout,
        // so no other thread's statements come between an insert and its check.
        qint32 index = MakeEntryIndex(now, user, title);
        for (int attempt = 1; attempt <= kIndexAttempts && !stored; ++attempt, ++index) {
            BoundParameters values;
            values.Integer(compressed ? 1 : 0)
                .Integer(index)
                .Text(user, 100)
                .Text(title, 255)
                .Text(owner, 255)
                .Bytes(bytes)
                .Timestamp(ToTimestamp(now, true));
            // InsertRow hands back the status, where the other methods use InsertReported: a clash
            // that the next attempt may resolve must not leave an error entry.
            const Status inserted = InsertRow("USERFILES_EX",
                { "ENTRYFLAG", "ENTRYINDEX", "ENTRYUSER", "ENTRYTITLE", "ENTRYOWNER", "ENTRYTEXT", "ENTRYTIME" },
                values);
            stored = inserted.isOk();
            // A unique-key failure on a taken index tries the next one; any
            // other failure, or the last attempt, is reported.
            if (!stored && (attempt == kIndexAttempts || !rowExists("USERFILES_EX", index))) {
                ReportFailure(QStringLiteral("Archive User File"), QStringLiteral("1=2"), inserted);
                break;
            }
        }
    }
    return m_services.notice.PostIf(stored);
}

bool CODBCArchive::ListUserFiles(const QString& title, ArchiveUserFileList& list)
{
    // Emptied before the open check, so a closed archive does not leave the caller with an earlier
    // result.
    list = ArchiveUserFileList();
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    BoundParameters none;
    const QString sql
        = selectFrom({ "ENTRYINDEX", "ENTRYUSER", "ENTRYTITLE", "ENTRYOWNER", "ENTRYTIME" }, "USERFILES_EX")
        + QStringLiteral(" ORDER BY ") + QuotedName(QStringLiteral("ENTRYTIME")) + QStringLiteral(" DESC");
    const QString action = QStringLiteral("Failed to get list of user files");
    bool any = false;
    // The numbers passed to the row reader follow the column list in selectFrom above. One status
    // check after the five reads covers them all, and nothing is appended from a row that failed.
    const bool read = QueryRows(sql, none, action, QString(), [&](RowReader& row) {
        any = true;
        const qint32 index = row.Integer(1);
        const QString user = row.Text(2);
        const QString rowTitle = row.Text(3);
        const QString owner = row.Text(4);
        const QDateTime time = row.LocalTime(5);
        if (!row.status()) {
            return false;
        }
        // The title is compared here and not in the SQL, so every row is read and the match is
        // exact, including case, whatever collation the database uses.
        if (rowTitle == title) {
            list.times.append(localeDateTime(time));
            list.users.append(user);
            list.owners.append(owner);
            list.titles.append(rowTitle);
            list.indexes.append(index);
        }
        return true;
    });
    // A read that breaks off part way gives no entries at all, so the caller cannot take a partial
    // list for a complete one.
    if (!read) {
        list = ArchiveUserFileList();
    }
    // `any` counts rows before the title is compared: a table that holds only other titles gives
    // true with empty lists.
    return read && any;
}

bool CODBCArchive::GetUserFile(qint32 index, QStringList& lines)
{
    lines.clear();
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    BoundParameters values;
    values.Integer(index);
    const QString sql = selectFrom({ "ENTRYTEXT" }, "USERFILES_EX") + QStringLiteral(" WHERE ")
        + QuotedName(QStringLiteral("ENTRYINDEX")) + QStringLiteral(" = ?");
    const QString action = QStringLiteral("Failed to get user file");
    const QString filter = QStringLiteral("[ENTRYINDEX] = %1").arg(index);
    bool found = false;
    // The result of QueryRows is not needed, because `found` is set only after the bytes were read
    // without an error. An index that is not in the table leaves it false.
    QueryRows(sql, values, action, filter, [&](RowReader& row) {
        const QByteArray bytes = row.Bytes(1);
        if (row.status()) {
            BytesToLines(bytes, lines);
            found = true;
        }
        // One row is enough, so the callback asks for no more, whether the read succeeded or not.
        return false;
    });
    return found;
}

bool CODBCArchive::DeleteUserFile(qint32 index)
{
    return deleteEntry("USERFILES_EX", index, QStringLiteral("Failed to delete user file"));
}

// Takes the lock itself, so its callers do not. For a user file the index names one row; for a
// report run it names all chunks, and one statement removes them together.
bool CODBCArchive::deleteEntry(const char* table, qint32 index, const QString& action)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    BoundParameters values;
    values.Integer(index);
    // A marker can stand for a value but not for a table or column name, so the names are quoted
    // into the text and only the index is bound.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(QuotedName(QString::fromLatin1(table)), QuotedName(QStringLiteral("ENTRYINDEX")));
    return RunPrepared(sql, values, action, QStringLiteral("[ENTRYINDEX] = %1").arg(index)) != nullptr;
}

} // namespace tw::archive
