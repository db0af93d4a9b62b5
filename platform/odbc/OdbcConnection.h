#pragma once
// One connection to a data source, standing in for the platform's database
// class: open by connect string without prompting, run statements directly,
// read driver information, quote identifiers the driver's way.
// Not thread-safe; one owner at a time.

#include "base/Result.h"
#include "platform/odbc/OdbcEnvironment.h"
#include "platform/odbc/SqlIdentifier.h"

#include <sqltypes.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tw::odbc {

class OdbcConnection {
public:
    OdbcConnection() = default;
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Whether the driver manager's cursor library sits between caller and
    // driver: never, always, or only for a driver without scrollable cursors.
    enum class CursorLibrary { Never, Always, IfNeeded };

    // Connects with `connect` (a leading "ODBC;" is dropped), never prompting.
    // A refused connection fails with code SQL_NO_DATA; driver errors carry
    // their diagnostics. A connect string beyond ASCII goes narrow, as UTF-8,
    // when it names a data source beyond ASCII or a driver (looked up before
    // connecting, see DriverLibrary.h) that takes narrow text as stored;
    // wide otherwise.
    Status open(std::string_view connect, CursorLibrary cursorLibrary = CursorLibrary::Never);
    Status open(std::string_view connect, bool cursorLibrary)
    {
        return open(connect, cursorLibrary ? CursorLibrary::Always : CursorLibrary::Never);
    }
    void close();
    bool isOpen() const { return m_dbc != nullptr && m_connected; }
    // Whether the driver knows the open connection to be lost (the server
    // went away or restarted): it stays open here, but no statement on it
    // can run again. False when closed or when the driver cannot tell.
    bool isLost() const;
    // The cursor-library choice of the last successful open.
    CursorLibrary cursorLibrary() const { return m_cursorLibrary; }
    // The connect string of the open connection as given to open (passwords
    // included: mask it before showing it); empty when closed.
    const std::string& connectString() const { return m_connect; }

    // Login time-out in seconds for the next open (15 unless set).
    void setLoginTimeout(unsigned seconds) { m_loginTimeout = seconds; }
    // Query time-out in seconds for statements created from now on (0: none).
    void setQueryTimeout(unsigned seconds) { m_queryTimeout = seconds; }
    unsigned queryTimeout() const { return m_queryTimeout; }

    // Runs one statement directly. "No rows affected" counts as success.
    Status executeDirect(std::string_view sql);

    // SQLGetInfo answers; nullopt when the driver gives none. Texts are read
    // narrow where narrowTextIsUtf8 says so (asked first, once).
    std::optional<std::string> infoText(SQLUSMALLINT infoType);
    std::optional<unsigned short> infoShort(SQLUSMALLINT infoType);
    std::optional<SQLUINTEGER> infoInteger(SQLUSMALLINT infoType);
    bool supportsFunction(SQLUSMALLINT function);
    // Whether the driver gives text read as SQL_C_CHAR in UTF-8, so that it
    // can be read narrow. Only a driver known to give narrow text as the
    // database holds it, whatever the process locale (SQLite's, psqlODBC's
    // ANSI driver), may; psqlODBC's Unicode driver converts narrow text
    // through the process locale at every call, so its narrow text is UTF-8
    // only while some locale happens to be set. Then characters of two,
    // three and four UTF-8 bytes sent as a wide parameter of "SELECT ?" must
    // come back narrow as their UTF-8; a driver that gives no wide text
    // (psqlODBC's ANSI one), whose client encoding open sets to UTF8, must
    // report that encoding instead. Asked once per connection; false where the driver cannot
    // answer the statement. Leaves lastErrorState as it was.
    bool narrowTextIsUtf8();
    // Whether the driver reads and writes SQL_C_WCHAR values; psqlODBC's
    // ANSI driver does not. Known from the open; true when closed.
    bool givesWideText() const { return m_givesWideText; }

    // `name` quoted with the driver's identifier quote character. Dotted
    // names quote each part; a part already in [brackets] or quotes is
    // unwrapped first. Drivers without a quote character get the name as is.
    std::string quoteIdentifier(std::string_view name);
    // `name` quoted for an object the system creates: parts written plain
    // are first folded as the database folds plain names
    // (SQL_IDENTIFIER_CASE), so that plain SQL naming the object finds it.
    std::string quoteNewIdentifier(std::string_view name);
    // `name` with the driver's search-pattern escape before "_" and "%", so
    // catalogue functions match it literally.
    std::string literalPattern(std::string_view name);

    SQLHDBC handle() const { return m_dbc; }
    // State text of the diagnostics of the last failed open, or of the last
    // failure reported through rememberState (see Statement).
    const std::string& lastErrorState() const { return m_lastErrorState; }
    void rememberState(std::string state) { m_lastErrorState = std::move(state); }

private:
    std::string quoted(std::string_view name, IdentifierCase folding);

    std::shared_ptr<OdbcEnvironment> m_environment;
    SQLHDBC m_dbc = nullptr;
    bool m_connected = false;
    CursorLibrary m_cursorLibrary = CursorLibrary::Never;
    unsigned m_loginTimeout = 15;
    unsigned m_queryTimeout = 0;
    std::optional<std::string> m_quote;
    std::optional<IdentifierCase> m_identifierCase;
    std::optional<std::string> m_escape;
    std::optional<bool> m_narrowTextIsUtf8;
    std::string m_driver; // the driver's file name, asked once at the connect
    bool m_givesWideText = true; // from m_driver, kept for the per-value reads
    std::string m_lastErrorState;
    std::string m_connect;
};

} // namespace tw::odbc
