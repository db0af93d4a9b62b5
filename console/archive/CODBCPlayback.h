#pragma once
// CODBCPlayback: the console's playback database: snapshots of displays,
// one PLAYBACK_V1 row per snapshot with the user, the display title, the
// time (whole seconds) and the display's lines, packed as a flag byte
// (1 when compressed), a format byte (1, text lines) and the lines as
// UTF-16LE, each followed by a NUL.
//
// Every operation holds the database's lock for all its statements; values
// are bound, never formatted into SQL. A closed database answers false at
// once. Times come back as seconds since 1970; days and times given are
// local. Day queries and GetFirstOfDay sort by DATA_TIME. A row whose time
// holds a fraction of a second (as another console may write it) belongs
// to its whole second: a day is [its midnight, the next midnight), and a
// time given is the whole of its second.

#include "console/archive/CODBCDatabaseBase.h"
#include "console/archive/DatabaseServices.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace tw::archive {

class BoundParameters;

class CODBCPlayback : public CODBCDatabaseBase {
public:
    CODBCPlayback(CODBCLookup& lookup, CProgramFolders& folders, DatabaseServices services);

    // Opens the configured data source ("Tarnwell Playback" when none is
    // set), defining it when missing, and checks PLAYBACK_V1.
    bool Open();
    bool CheckTables() override;

    bool AddRecord(const QString& user, const QString& display, const QDateTime& time, const QStringList& lines);
    bool ListDisplays(QStringList& users, QStringList& displays);
    // 0 and 0 when the display has no snapshots.
    bool GetTimeRange(const QString& user, const QString& display, qint64& first, qint64& last);
    bool ListDayRecords(
        const QString& user, const QString& display, const QDate& day, int& count, QList<quint32>& times);
    bool GetFirstOfDay(const QString& user, const QString& display, const QDate& day, qint64& time);
    bool GetNextDay(const QString& user, const QString& display, const QDate& day, qint64& time);
    bool GetPreviousDay(const QString& user, const QString& display, const QDate& day, qint64& time);
    bool GetNextRecord(const QString& user, const QString& display, const QDateTime& time, qint64& next);
    bool GetPreviousRecord(const QString& user, const QString& display, const QDateTime& time, qint64& previous);
    // The lines of the first snapshot of exactly that second; false, with an
    // error entry, for one packed in a form of a later version or damaged.
    bool GetRecordData(const QString& user, const QString& display, const QDateTime& time, QStringList& lines);

private:
    // The DATA_TIME of the first row of "WHERE user AND display" +
    // `condition` + `order`; `values` hold the user, the display and the
    // condition's values. A failure is reported with `filter`. Hold Lock().
    bool firstTime(
        const QString& condition, BoundParameters& values, const QString& order, const QString& filter, qint64& time);
    QString whereUserAndDisplay();
    // The time of the snapshot nearest `bound` on the side `comparison`
    // (">=", ">" ascending; "<" descending); `boundText` for the log.
    bool nearestTime(const QString& user, const QString& display, const char* comparison, const QDateTime& bound,
        const QString& boundText, qint64& time);

    DatabaseServices m_services;
};

} // namespace tw::archive
