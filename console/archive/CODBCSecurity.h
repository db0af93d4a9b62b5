#pragma once
// CODBCSecurity: the console's security database: a KOR_LOGINS row for
// every logon of the console, an NTEVENTLOG row for every event-log record
// the events display archives, and OPENVMSAUDITJOURNAL, created with them
// and never written.
//
// LOGINTEXT and EVENTTEXT hold the text as UTF-16LE bytes with a final NUL.
// They are long text columns, except where the driver's long text refuses a
// NUL (PostgreSQL): there they are created as its long binary type.
// Every operation holds the database's lock; values are bound. A closed
// database answers false at once.

#include "console/archive/CODBCDatabaseBase.h"
#include "console/archive/DatabaseServices.h"

#include <QStringList>

namespace tw::eventlog {
struct RecordView;
}

namespace tw::archive {

class CODBCSecurity : public CODBCDatabaseBase {
public:
    CODBCSecurity(CODBCLookup& lookup, CProgramFolders& folders, DatabaseServices services);

    // Opens the configured data source ("Tarnwell Security" when none is
    // set), defining it when missing, and checks the three tables.
    bool Open();
    bool CheckTables() override;

    // The message lines are joined with line feeds; number, generation time
    // and identifier come from the record.
    bool AddEventLogRecord(const QString& machineName, const QString& logFile, const QString& eventUserName,
        const QString& eventCategory, const QString& archivedBy, const QString& eventSource,
        const QString& eventComputer, const QString& eventType, const QStringList& messageLines,
        const eventlog::RecordView& record);
    // Every ", " of the text becomes a line feed.
    bool AddLogin(const QString& text);

private:
    bool longTextHoldsNul();

    DatabaseServices m_services;
};

} // namespace tw::archive
