/*
 * Opens the database asked for and passes the open's own result back, so the caller learns of a
 * failure from the return value alone.
 */
#include "console/shell/ui/StartupDatabases.h"

#include "console/archive/CODBCArchive.h"
#include "console/archive/CODBCPlayback.h"
#include "console/archive/CODBCSecurity.h"

namespace tw::shell {

bool StartupDatabases::OpenDatabase(Database database)
{
    switch (database) {
    case ArchiveDatabase:
        return m_archive.Open();
    case PlaybackDatabase:
        return m_playback.Open();
    case SecurityDatabase:
        return m_security.Open();
    }
    // Reached just for a value that is none of the three cases above.
    return false;
}

bool StartupDatabases::AddSecurityLogin(const QString& text)
{
    return m_security.AddLogin(text);
}

} // namespace tw::shell
