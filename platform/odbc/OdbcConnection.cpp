#include "platform/odbc/OdbcConnection.h"

#include "platform/codec/CharClass.h"
#include "platform/odbc/ConnectText.h"
#include "platform/odbc/DriverLibrary.h"
#include "platform/odbc/OdbcDiagnostics.h"
#include "platform/odbc/OdbcText.h"
#include "platform/odbc/SqlIdentifier.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <string_view>

namespace tw::odbc {

namespace odbc_connection {

// é, € and 😀 in UTF-16 and in UTF-8.
constexpr char16_t kProbeText[] = u"\u00E9\u20AC\U0001F600";
constexpr char kProbeUtf8[] = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

// The file names of drivers whose SQL_C_CHAR text is the database's bytes,
// never converted through the process locale.
bool givesNarrowTextAsStored(std::string_view driver)
{
    const std::string_view file = driver.substr(driver.find_last_of('/') + 1);
    return file.starts_with("libsqlite3odbc") || file.starts_with("sqlite3odbc") || file == "psqlodbca.so";
}

// psqlODBC's ANSI driver takes and gives no wide text: its narrow text is in
// the connection's client encoding, whatever the database's own.
bool givesNoWideText(std::string_view driver)
{
    return driver.substr(driver.find_last_of('/') + 1) == "psqlodbca.so";
}

// The SQL that sets the client encoding of the ANSI driver's connection, so
// that the server converts every text to UTF-8 and takes UTF-8 from it.
constexpr char kSetUtf8ClientEncoding[] = "SET client_encoding TO 'UTF8'";

// Whether the server says the client encoding is UTF8.
bool hasUtf8ClientEncoding(OdbcConnection& connection)
{
    Statement statement(connection);
    char encoding[16] = {};
    SQLLEN encodingLength = 0;
    if (!statement.execDirect("SHOW client_encoding")
        || !statement.bindColumn(1, SQL_C_CHAR, encoding, sizeof(encoding), &encodingLength)) {
        return false;
    }
    const auto row = statement.fetch();
    return row && *row && std::string_view(encoding) == "UTF8";
}

bool readsProbeAsUtf8(OdbcConnection& connection)
{
    if (!connection.givesWideText()) {
        return hasUtf8ClientEncoding(connection);
    }
    Statement statement(connection);
    std::u16string probe = kProbeText;
    SQLLEN probeBytes = static_cast<SQLLEN>(probe.size() * sizeof(char16_t));
    char narrow[2 * sizeof(kProbeUtf8)] = {};
    SQLLEN narrowLength = 0;
    if (!statement.bindParameter(1, SQL_C_WCHAR, SQL_WVARCHAR, probe.size(), 0, sqlw(probe), probeBytes, &probeBytes)
        || !statement.execDirect("SELECT ?")
        || !statement.bindColumn(1, SQL_C_CHAR, narrow, sizeof(narrow), &narrowLength)) {
        return false;
    }
    const auto row = statement.fetch();
    return row && *row && narrowLength == static_cast<SQLLEN>(sizeof(kProbeUtf8) - 1)
        && std::memcmp(narrow, kProbeUtf8, sizeof(kProbeUtf8) - 1) == 0;
}

// Whether `connect` goes to the driver manager narrow, as UTF-8. It makes a
// narrow copy of a wide connect string with loss beyond ASCII, which it
// looks a data source up by, and which a driver without wide functions
// gets: a data source named beyond ASCII is found only narrow, and a driver
// that takes narrow text as stored (SQLite's) opens a database file named
// beyond ASCII only when it gets it narrow. Other drivers (psqlODBC's
// Unicode one, which converts narrow text through the process locale) get
// the rest wide.
bool connectsNarrow(std::string_view connect)
{
    return !isAscii(connect)
        && (!isAscii(connectValue(connect, "DSN").value_or(""))
            || givesNarrowTextAsStored(driverLibrary(connect).value_or("")));
}

} // namespace odbc_connection

OdbcConnection::~OdbcConnection()
{
    close();
}

Status OdbcConnection::open(std::string_view connect, CursorLibrary cursorLibrary)
{
    close();
    m_environment = OdbcEnvironment::shared();
    if (!m_environment) {
        return Status::error("Cannot allocate an ODBC environment\n");
    }
    if (SQLAllocHandle(SQL_HANDLE_DBC, m_environment->handle(), &m_dbc) != SQL_SUCCESS) {
        m_dbc = nullptr;
        return databaseError(SQL_ERROR, SQL_HANDLE_ENV, m_environment->handle());
    }
    SQLSetConnectAttr(m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN { m_loginTimeout }), 0);
    if (cursorLibrary != CursorLibrary::Never) {
        const SQLULEN use = cursorLibrary == CursorLibrary::Always ? SQL_CUR_USE_ODBC : SQL_CUR_USE_IF_NEEDED;
        SQLSetConnectAttr(m_dbc, SQL_ATTR_ODBC_CURSORS, reinterpret_cast<SQLPOINTER>(use), 0);
    }
    if (connect.size() >= 5 && text::EqualsNoCaseAscii(connect.substr(0, 5), "ODBC;")) {
        connect.remove_prefix(5);
    }
    SQLRETURN rc;
    if (odbc_connection::connectsNarrow(connect)) {
        std::string narrow(connect);
        rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(narrow.data()), SQL_NTS, nullptr, 0, nullptr,
            SQL_DRIVER_NOPROMPT);
    } else {
        std::u16string wide = toWide(connect);
        SQLWCHAR completed[1024];
        SQLSMALLINT completedLength = 0;
        rc = SQLDriverConnectW(
            m_dbc, nullptr, sqlw(wide), SQL_NTS, completed, 1024, &completedLength, SQL_DRIVER_NOPROMPT);
    }
    if (!succeeded(rc)) {
        Status status = rc == SQL_NO_DATA ? Status::error("", SQL_NO_DATA)
                                          : databaseError(rc, SQL_HANDLE_DBC, m_dbc, &m_lastErrorState);
        close();
        return status;
    }
    m_connected = true;
    // Asked here, without a statement: a driver's file name is ASCII, which
    // the wide call gives alike from every driver.
    SQLWCHAR driver[1024] = {};
    if (succeeded(SQLGetInfoW(m_dbc, SQL_DRIVER_NAME, driver, sizeof(driver), nullptr)))
        m_driver = fromWide(driver);
    m_givesWideText = !odbc_connection::givesNoWideText(m_driver);
    m_connect = connect;
    m_cursorLibrary = cursorLibrary;
    if (!m_givesWideText) {
        // Where this fails, narrowTextIsUtf8 says so and narrow texts read as Latin-1.
        (void)executeDirect(odbc_connection::kSetUtf8ClientEncoding);
    }
    return Status::ok();
}

bool OdbcConnection::isLost() const
{
    if (!isOpen()) {
        return false;
    }
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return succeeded(rc) && dead == SQL_CD_TRUE;
}

void OdbcConnection::close()
{
    if (m_dbc) {
        if (m_connected) {
            SQLDisconnect(m_dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    m_dbc = nullptr;
    m_connected = false;
    m_connect.clear();
    m_quote.reset();
    m_identifierCase.reset();
    m_escape.reset();
    m_narrowTextIsUtf8.reset();
    m_driver.clear();
    m_givesWideText = true;
    m_environment.reset();
}

Status OdbcConnection::executeDirect(std::string_view sql)
{
    Statement statement(*this);
    return statement.execDirect(sql);
}

std::optional<std::string> OdbcConnection::infoText(SQLUSMALLINT infoType)
{
    // A driver without wide functions gives its texts (database and server
    // names, which may be file paths) narrow; the driver manager would widen
    // each of their bytes, UTF-8 read as Latin-1.
    if (narrowTextIsUtf8()) {
        char narrow[1024] = {};
        if (!succeeded(SQLGetInfo(m_dbc, infoType, narrow, sizeof(narrow), nullptr))) {
            return std::nullopt;
        }
        std::string text;
        assignFromNarrow(text, narrow, sizeof(narrow));
        return text;
    }
    SQLWCHAR buffer[1024] = {};
    SQLSMALLINT length = 0;
    if (!succeeded(SQLGetInfoW(m_dbc, infoType, buffer, sizeof(buffer), &length))) {
        return std::nullopt;
    }
    return fromWide(buffer);
}

std::optional<unsigned short> OdbcConnection::infoShort(SQLUSMALLINT infoType)
{
    SQLUSMALLINT value = 0;
    if (!succeeded(SQLGetInfoW(m_dbc, infoType, &value, sizeof(value), nullptr))) {
        return std::nullopt;
    }
    return value;
}

std::optional<SQLUINTEGER> OdbcConnection::infoInteger(SQLUSMALLINT infoType)
{
    SQLUINTEGER value = 0;
    if (!succeeded(SQLGetInfoW(m_dbc, infoType, &value, sizeof(value), nullptr))) {
        return std::nullopt;
    }
    return value;
}

bool OdbcConnection::supportsFunction(SQLUSMALLINT function)
{
    SQLUSMALLINT supported = SQL_FALSE;
    return succeeded(SQLGetFunctions(m_dbc, function, &supported)) && supported == SQL_TRUE;
}

bool OdbcConnection::narrowTextIsUtf8()
{
    if (!m_narrowTextIsUtf8) {
        std::string state = m_lastErrorState;
        // A failure of the probe's own statement asks again while it runs.
        m_narrowTextIsUtf8 = false;
        m_narrowTextIsUtf8 = isOpen() && odbc_connection::givesNarrowTextAsStored(m_driver)
            && odbc_connection::readsProbeAsUtf8(*this);
        m_lastErrorState = std::move(state);
    }
    return *m_narrowTextIsUtf8;
}

std::string OdbcConnection::quoteIdentifier(std::string_view name)
{
    return quoted(name, IdentifierCase::AsWritten);
}

std::string OdbcConnection::quoteNewIdentifier(std::string_view name)
{
    if (!m_identifierCase) {
        const unsigned short folding = infoShort(SQL_IDENTIFIER_CASE).value_or(SQL_IC_MIXED);
        m_identifierCase = folding == SQL_IC_UPPER ? IdentifierCase::Upper
            : folding == SQL_IC_LOWER              ? IdentifierCase::Lower
                                                   : IdentifierCase::AsWritten;
    }
    return quoted(name, *m_identifierCase);
}

std::string OdbcConnection::quoted(std::string_view name, IdentifierCase folding)
{
    if (!m_quote) {
        m_quote = infoText(SQL_IDENTIFIER_QUOTE_CHAR).value_or("");
    }
    return tw::odbc::quoteIdentifier(name, *m_quote, folding);
}

std::string OdbcConnection::literalPattern(std::string_view name)
{
    if (!m_escape) {
        m_escape = infoText(SQL_SEARCH_PATTERN_ESCAPE).value_or("");
    }
    return escapePattern(name, *m_escape);
}

} // namespace tw::odbc
