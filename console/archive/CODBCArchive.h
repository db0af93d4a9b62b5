#pragma once
// CODBCArchive: the console's archive database: sent alarms, file security
// explorer messages, custom menu and script results, archived definition
// stores (user files), trending samples and report runs, in seven tables.
//
// Every operation takes the database's lock for all its statements, so the
// user-interface thread, the trending thread and the thread of scheduled
// reports share one connection. Values are bound to prepared statements,
// never formatted into SQL. A closed archive answers false at once, without
// a log entry; a database failure becomes an "ODBC Error" entry titled with
// the operation and gives false. Stored rows light the main window's
// archive indicator (ArchiveNotice), posted after the lock is released.

#include "console/archive/CODBCDatabaseBase.h"
#include "console/archive/DatabaseServices.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tw::archive {

class BoundParameters;

// The archived definition stores of one title, newest first; parallel lists.
struct ArchiveUserFileList {
    QStringList times; // the locale's date and time ("%c")
    QStringList users;
    QStringList owners;
    QStringList titles;
    QList<qint32> indexes;
};

// One entry per report run and agent, newest first; parallel lists.
struct ArchiveReportList {
    QStringList times; // "%Y-%m-%d %H:%M:%S"
    QStringList users;
    QStringList servers;
    QStringList computers;
    QStringList platforms;
    QStringList titles;
    QStringList descriptions;
    QList<qint32> indexes;
};

class CODBCArchive : public CODBCDatabaseBase {
public:
    CODBCArchive(CODBCLookup& lookup, CProgramFolders& folders, DatabaseServices services, ArchiveSources sources);

    // Opens the configured data source ("Tarnwell Archive" when none is set),
    // defining it when missing, and checks the seven tables.
    bool Open();
    bool CheckTables() override;

    // The key of an archived entry: the CRC-32 register (no final inversion)
    // of "%Y-%m-%d %H:%M:%S" of `time`, the user and the title, as UTF-16LE.
    static qint32 MakeEntryIndex(const QDateTime& time, const QString& user, const QString& title);

    bool ArchiveAlarm(const QString& alarmTitle, const QString& levelName, const QStringList& descriptionLines,
        const QStringList& textLines);
    bool ArchiveBrowserData(const QDateTime& time, const QString& userName, const QString& message);
    bool ArchiveCustomDisplayAction(const QString& serverNames, const QString& displayTitle, const QString& optionTitle,
        const QString& dataType, const QStringList& lines);
    bool ArchiveScriptAction(
        const QString& serverName, const QString& scriptTitle, const QString& dataType, const QStringList& lines);

    // A definition store; an index that is taken steps on to the next free one.
    bool ArchiveUserFile(const QString& user, const QString& owner, const QString& title, const QStringList& lines,
        ArchiveProgress* progress);
    // False, with empty lists, for an empty table.
    bool ListUserFiles(const QString& title, ArchiveUserFileList& list);
    bool GetUserFile(qint32 index, QStringList& lines);
    // True when the statement ran, even when nothing was deleted.
    bool DeleteUserFile(qint32 index);

    // Trending samples, one row per value and day of 12-byte slots.
    // `replace` starts the day again with this sample, in one transaction:
    // a new row the database refuses, or a connection lost on every try,
    // leaves the day as it was, and a try again on a new connection leaves
    // the day one row.
    bool AddTrendingData(const QString& display, const QString& key, const QString& field, double value,
        const QDateTime& time, bool replace);
    // Modes: 0 every sample, 1 the day's mean, 2 its minimum, 3 its maximum.
    bool GetTrendingData(const QString& display, const QString& key, const QString& field, double upper, double lower,
        int mode, int dayMask, QList<qint64>& times, QStringList& values);
    // One element per day row, by display, key, field and day, the names
    // ordered by their characters' numbers on every database server.
    bool ListTrendingKeys(QStringList& displays, QStringList& keys, QStringList& fields, QList<qint64>& days);
    bool DeleteTrendingData(const QString& display, const QString& field, const QString& key);

    // One chunk of a report run. An `entryIndex` of 0 is replaced by a new
    // one (also while the archive is closed), free in the table when open.
    bool ArchiveReportData(const QDateTime& runTime, qint32& entryIndex, int sequence, const QString& user,
        const QString& computer, const QString& platform, const QString& server, const QString& reportTitle,
        const QString& recordCode, const QString& recordTitle, const QString& description, const QByteArray& data);
    bool ListReports(const QString& titleFilter, ArchiveReportList& list);
    bool SetReportDescription(qint32 index, const QString& description);
    bool GetReportEntry(
        qint32 index, QString& time, QString& platform, QString& server, QString& computer, QString& description);
    bool GetReportData(qint32 index, int sequence, QString& recordCode, QString& recordTitle, QStringList& lines);
    bool DeleteReport(qint32 index);

private:
    // "SELECT ... FROM table" with quoted names.
    QString selectFrom(std::initializer_list<const char*> columns, const char* table);
    QString consoleUser() const;
    QString serverAddress(const QString& server) const;
    bool rowExists(const char* table, qint32 index);
    // Deletes the rows of an entry index; a failure is reported with `action`.
    bool deleteEntry(const char* table, qint32 index, const QString& action);

    DatabaseServices m_services;
    ArchiveSources m_sources;
};

} // namespace tw::archive
