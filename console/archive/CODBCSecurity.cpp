/*
 * Sets up the tables of the security database and adds rows to two of them. The column arrays
 * describe the tables to CheckTable, with the two written text columns switched to long binary on
 * PostgreSQL. Both add operations take the lock, refuse a closed database, bind their values in
 * the order of the column names passed to InsertReported, and return its outcome, which for an
 * event record goes through the notice first.
 */
#include "console/archive/CODBCSecurity.h"

#include "console/archive/ArchiveNotice.h"
#include "console/archive/BoundParameters.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/LineData.h"
#include "console/archive/RowReader.h"
#include "console/base/Clock.h"
#include "platform/eventlog/EventRecordLayout.h"

#include <sql.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace tw::archive {

namespace codbc_security {

// LOGINTEXT is declared as long text; CheckTables swaps its type through withTextType when the
// driver's long text cannot hold the final NUL.
constexpr ODBCColumnDef kLoginColumns[] = {
    { "LOGINTIME", 9, nullptr, false },
    { "LOGINTEXT", -1, nullptr, false },
};
// The width "255" matches the limit that AddEventLogRecord passes to Text(), so change both
// together. The names are repeated in its insert list and must stay the same there.
constexpr ODBCColumnDef kEventColumns[] = {
    { "ARCHIVETIME", 9, nullptr, false },
    { "ARCHIVEDBY", 12, "255", false },
    { "MACHINENAME", 12, "255", false },
    { "LOGFILE", 12, "255", false },
    { "RECORDNUMBER", 4, nullptr, false },
    { "EVENTTYPE", 12, "255", false },
    { "EVENTGENERATED", 9, nullptr, false },
    { "EVENTSOURCE", 12, "255", false },
    { "EVENTCATEGORY", 12, "255", false },
    { "EVENTID", 4, nullptr, false },
    { "EVENTUSERNAME", 12, "255", false },
    { "EVENTCOMPUTER", 12, "255", false },
    { "EVENTTEXT", -1, nullptr, false },
};
// Goes to CheckTable unchanged: RECORDTEXT stays long text on every driver, as no row with a NUL
// is written to it here.
constexpr ODBCColumnDef kAuditColumns[] = {
    { "ARCHIVETIME", 9, nullptr, false },
    { "ARCHIVEDBY", 12, "255", false },
    { "MACHINENAME", 12, "255", false },
    { "RECORDGENERATED", 9, nullptr, false },
    { "RECORDTYPE", 12, "255", false },
    { "RECORDSUBTYPE", 12, "255", false },
    { "RECORDNODE", 12, "255", false },
    { "RECORDUSERNAME", 12, "255", false },
    { "RECORDID", 4, nullptr, false },
    { "RECORDTEXT", -1, nullptr, false },
};

// The columns with `textColumn` made long binary when `binary` is set.
template <std::size_t N>
std::array<ODBCColumnDef, N> withTextType(const ODBCColumnDef (&columns)[N], const char* textColumn, bool binary)
{
    // Works on a copy because the column arrays are constexpr and shared by every call.
    std::array<ODBCColumnDef, N> copy {};
    std::copy(std::begin(columns), std::end(columns), copy.begin());
    for (ODBCColumnDef& column : copy) {
        // The string_view makes this a comparison of characters; == on two plain char pointers
        // would compare addresses. With `binary` false the copy equals its source.
        if (binary && std::string_view(column.name) == textColumn) {
            column.sqlType = -4;
        }
    }
    return copy;
}

} // namespace codbc_security

using namespace codbc_security;

CODBCSecurity::CODBCSecurity(CODBCLookup& lookup, CProgramFolders& folders, DatabaseServices services)
    : CODBCDatabaseBase(lookup, folders)
    , m_services(std::move(services))
{
}

bool CODBCSecurity::Open()
{
    return OpenConfigured(m_services.configuredName, QStringLiteral("Tarnwell Security"), &CODBCLookup::SetSecurityDSN,
        QStringLiteral("Security Logs - Windows NT Event Log, UNIX Syslog, VMS Audit Journal"));
}

bool CODBCSecurity::longTextHoldsNul()
{
    const auto lock = Lock();
    // With no database the answer is true, so the columns keep their long text type. The product
    // name must match exactly, including case.
    return !Database() || GetInfoText(*Database(), SQL_DBMS_NAME) != QStringLiteral("PostgreSQL");
}

bool CODBCSecurity::CheckTables()
{
    // longTextHoldsNul() takes Lock() again while this one is held, so the lock must be one the
    // same thread can take twice.
    const auto lock = Lock();
    const bool binary = !longTextHoldsNul();
    const auto logins = withTextType(kLoginColumns, "LOGINTEXT", binary);
    const auto events = withTextType(kEventColumns, "EVENTTEXT", binary);
    // The checks run in this order and stop at the first failure: if KOR_LOGINS fails, neither of
    // the other tables is looked at.
    return CheckTable(QStringLiteral("KOR_LOGINS"), logins.data(), static_cast<int>(logins.size()))
        && CheckTable(QStringLiteral("NTEVENTLOG"), events.data(), static_cast<int>(events.size()))
        && CheckTable(QStringLiteral("OPENVMSAUDITJOURNAL"), kAuditColumns, static_cast<int>(std::size(kAuditColumns)));
}

bool CODBCSecurity::AddEventLogRecord(const QString& machineName, const QString& logFile, const QString& eventUserName,
    const QString& eventCategory, const QString& archivedBy, const QString& eventSource, const QString& eventComputer,
    const QString& eventType, const QStringList& messageLines, const eventlog::RecordView& record)
{
    bool stored = false;
    {
        // The inner block ends the lock's life before the notice is posted, so the database is not
        // held meanwhile. A closed database returns from inside it and posts nothing.
        const auto lock = Lock();
        if (!IsOpen()) {
            return false;
        }
        BoundParameters values;
        // The thirteen values follow the column list below, not the order of the parameters; a
        // value out of place would land in another column. Record number and identifier go into
        // signed columns, so from 2147483648 up they turn negative: 3221225472 is stored as
        // -1073741824. The generation time is taken as seconds since 1970 and becomes a local
        // QDateTime.
        values.Timestamp(ToTimestamp(m_services.clock.now(), false))
            .Text(archivedBy, 255)
            .Text(machineName, 255)
            .Text(logFile, 255)
            .Integer(static_cast<qint32>(record.recordNumber))
            .Text(eventType, 255)
            .Timestamp(ToTimestamp(QDateTime::fromSecsSinceEpoch(record.timeGenerated), false))
            .Text(eventSource, 255)
            .Text(eventCategory, 255)
            .Integer(static_cast<qint32>(record.eventId))
            .Text(eventUserName, 255)
            .Text(eventComputer, 255)
            .Bytes(LinesToBytes(messageLines, false));
        stored = InsertReported(QStringLiteral("Add event log record"), "NTEVENTLOG",
            { "ARCHIVETIME", "ARCHIVEDBY", "MACHINENAME", "LOGFILE", "RECORDNUMBER", "EVENTTYPE", "EVENTGENERATED",
                "EVENTSOURCE", "EVENTCATEGORY", "EVENTID", "EVENTUSERNAME", "EVENTCOMPUTER", "EVENTTEXT" },
            values);
    }
    return m_services.notice.PostIf(stored);
}

bool CODBCSecurity::AddLogin(const QString& text)
{
    const auto lock = Lock();
    if (!IsOpen()) {
        return false;
    }
    // Joined with line feeds: every ", " becomes one.
    BoundParameters values;
    // The text "a, b" is split into the lines "a" and "b", while "a,b" without the space stays one
    // line. Empty text still gives one empty line, so a row is added for it too.
    values.Timestamp(ToTimestamp(m_services.clock.now(), false))
        .Bytes(LinesToBytes(text.split(QStringLiteral(", ")), false));
    return InsertReported(QStringLiteral("Add KOR Login information to Security database)"), "KOR_LOGINS",
        { "LOGINTIME", "LOGINTEXT" }, values);
}

} // namespace tw::archive
