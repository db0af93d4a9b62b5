/*
 * Runs SQL and catalogue calls on one ODBC statement handle and reads back their results. A text
 * first passes sendsNarrow(), which picks the narrow or the wide entry point, then CallText, which
 * holds it in that form while run() makes the call. check() turns return codes into Status values
 * and leaves the state text with the connection. After fetch(), long values are gathered by
 * getPieces() and fixed-size ones by getFixed(). A handle that could not be allocated stays null,
 * and the first call made through run() reports it.
 */
#include "platform/odbc/Statement.h"

#include "common/text/StringUtilities.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcDiagnostics.h"
#include "platform/odbc/OdbcText.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

namespace tw::odbc {

namespace {

// These bound a single SQLGetData call, not the value: longer values arrive in several pieces.
constexpr size_t kTextChunkUnits = 8192;
constexpr size_t kByteChunk = 65536;

// A text handed to the driver for the length of one call: UTF-8 for the
// narrow entry point, UTF-16 for the wide one; a null pointer for an absent
// name of a catalogue call.
class CallText {
public:
    // Fills just the form that `narrow` selects; the other string stays empty. Callers must
    // therefore use the accessor matching the flag they passed here.
    CallText(const std::optional<std::string_view>& text, bool narrow)
        : m_present(text.has_value())
        , m_narrow(narrow && text ? std::string(*text) : std::string())
        , m_wide(!narrow && text ? toWide(*text) : std::u16string())
    {
    }
    CallText(const std::optional<std::string>& text, bool narrow)
        : CallText(text ? std::optional<std::string_view>(*text) : std::nullopt, narrow)
    {
    }

    // The pointer leads into this object, so it has to outlive the call, repeats by run()
    // included.
    SQLCHAR* narrow() { return m_present ? reinterpret_cast<SQLCHAR*>(m_narrow.data()) : nullptr; }
    SQLWCHAR* wide() { return m_present ? sqlw(m_wide) : nullptr; }
    // SQL_NTS lets the driver find the end itself, so one length serves both bytes and UTF-16
    // units.
    SQLSMALLINT length() const { return m_present ? SQL_NTS : 0; }

private:
    bool m_present;
    std::string m_narrow;
    std::u16string m_wide;
};

} // namespace

Statement::Statement(OdbcConnection& connection)
    : m_connection(connection)
{
    // A constructor has no Status to return, so the failure is kept as a null handle; its
    // diagnostics remain on the connection, where check() looks for them.
    if (SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &m_handle) != SQL_SUCCESS) {
        m_handle = nullptr;
        return;
    }
    // Drivers without time-outs refuse this; the statement runs without one then.
    SQLSetStmtAttr(
        m_handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN { connection.queryTimeout() }), 0);
}

Statement::~Statement()
{
    if (m_handle) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
}

Status Statement::check(SQLRETURN rc)
{
    if (succeeded(rc)) {
        return Status::ok();
    }
    // Without a statement handle the diagnostics of the failed allocation can come only from the
    // connection.
    if (!m_handle) {
        return databaseError(SQL_ERROR, SQL_HANDLE_DBC, m_connection.handle());
    }
    std::string state;
    const DiagnosticText form = m_connection.narrowTextIsUtf8() ? DiagnosticText::NarrowUtf8 : DiagnosticText::Wide;
    Status status = databaseError(rc, SQL_HANDLE_STMT, m_handle, &state, form);
    m_connection.rememberState(std::move(state));
    return status;
}

// One answer covers all texts of a call, because a single entry point takes them together: one
// non-ASCII table name sends a plain owner name narrow as well. Absent names count as ASCII.
bool Statement::sendsNarrow(std::initializer_list<std::optional<std::string_view>> texts)
{
    const bool allAscii = std::all_of(texts.begin(), texts.end(),
        [](const std::optional<std::string_view>& text) { return !text || isAscii(*text); });
    return !allAscii && m_connection.narrowTextIsUtf8();
}

template <typename Call> Status Statement::run(Call call)
{
    if (!m_handle) {
        return check(SQL_ERROR);
    }
    SQLRETURN rc;
    // The call is repeated with the same arguments, so whatever the callable refers to must stay
    // unchanged until the loop ends.
    do {
        rc = call();
    } while (rc == SQL_STILL_EXECUTING);
    // An UPDATE or DELETE that touches no row may answer SQL_NO_DATA, which is not a failure.
    return rc == SQL_NO_DATA ? Status::ok() : check(rc);
}

Status Statement::execDirect(std::string_view sql)
{
    const bool narrow = sendsNarrow({ sql });
    CallText text(sql, narrow);
    return run([&] {
        return narrow ? SQLExecDirect(m_handle, text.narrow(), SQL_NTS)
                      : SQLExecDirectW(m_handle, text.wide(), SQL_NTS);
    });
}

Status Statement::prepare(std::string_view sql)
{
    const bool narrow = sendsNarrow({ sql });
    CallText text(sql, narrow);
    return run([&] {
        // A cursor still open from an earlier run would make the driver refuse the new statement.
        // SQL_CLOSE does nothing where none is open and leaves parameter bindings alone.
        SQLFreeStmt(m_handle, SQL_CLOSE);
        return narrow ? SQLPrepare(m_handle, text.narrow(), SQL_NTS) : SQLPrepareW(m_handle, text.wide(), SQL_NTS);
    });
}

Status Statement::execute()
{
    return run([&] {
        // Closes the previous result so that a prepared statement can run repeatedly; the bound
        // buffers are read afresh at each execution.
        SQLFreeStmt(m_handle, SQL_CLOSE);
        return SQLExecute(m_handle);
    });
}

Status Statement::bindParameter(SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize,
    SQLSMALLINT decimalDigits, void* buffer, SQLLEN bufferLength, SQLLEN* indicator)
{
    return run([&] {
        // The driver keeps the addresses, not the values, so a caller can refill the buffers
        // between two execute() calls without binding again.
        return SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, cType, sqlType, columnSize, decimalDigits, buffer,
            bufferLength, indicator);
    });
}

void Statement::resetParameters()
{
    SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
}

Status Statement::tables(std::string_view tableTypes)
{
    // The empty CatalogueNames leaves qualifier, owner and table open. The types are passed as
    // present, so an empty text goes out as an empty string and not as a null pointer.
    return tables(CatalogueNames(), std::string(tableTypes));
}

Status Statement::columns(std::string_view tablePattern)
{
    CatalogueNames names;
    // The name acts as a search pattern: ORDER_ITEMS also matches ORDERXITEMS unless the caller
    // escapes the "_" first, as escapePattern() does.
    names.table = std::string(tablePattern);
    return columns(names);
}

// The table is a plain name here, not a pattern, so it must not be escaped. Qualifier and owner
// are left open.
Status Statement::primaryKeys(std::string_view table)
{
    const bool narrow = sendsNarrow({ table });
    CallText name(table, narrow);
    return run([&] {
        return narrow ? SQLPrimaryKeys(m_handle, nullptr, 0, nullptr, 0, name.narrow(), SQL_NTS)
                      : SQLPrimaryKeysW(m_handle, nullptr, 0, nullptr, 0, name.wide(), SQL_NTS);
    });
}

Status Statement::bestRowIdentifier(std::string_view table)
{
    const bool narrow = sendsNarrow({ table });
    CallText name(table, narrow);
    // SQL_SCOPE_CURROW asks for an identifier that need hold only while the cursor is on the row,
    // and SQL_NULLABLE admits columns that can be NULL. Callers can't count on more than that.
    return run([&] {
        return narrow ? SQLSpecialColumns(m_handle, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, name.narrow(), SQL_NTS,
                   SQL_SCOPE_CURROW, SQL_NULLABLE)
                      : SQLSpecialColumnsW(m_handle, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, name.wide(), SQL_NTS,
                          SQL_SCOPE_CURROW, SQL_NULLABLE);
    });
}

Status Statement::typeInfo(SQLSMALLINT sqlType)
{
    // No text is sent, so there is no narrow form to choose.
    return run([&] { return SQLGetTypeInfoW(m_handle, sqlType); });
}

Status Statement::tables(const CatalogueNames& names, const std::optional<std::string>& tableTypes)
{
    const bool narrow = sendsNarrow({ names.qualifier, names.owner, names.table, tableTypes });
    CallText qualifier(names.qualifier, narrow), owner(names.owner, narrow), table(names.table, narrow),
        types(tableTypes, narrow);
    // An absent name goes out as a null pointer with length 0, a present one as its text with
    // SQL_NTS.
    return run([&] {
        return narrow ? SQLTables(m_handle, qualifier.narrow(), qualifier.length(), owner.narrow(), owner.length(),
                   table.narrow(), table.length(), types.narrow(), types.length())
                      : SQLTablesW(m_handle, qualifier.wide(), qualifier.length(), owner.wide(), owner.length(),
                          table.wide(), table.length(), types.wide(), types.length());
    });
}

Status Statement::columns(const CatalogueNames& names)
{
    const bool narrow = sendsNarrow({ names.qualifier, names.owner, names.table, names.column });
    CallText qualifier(names.qualifier, narrow), owner(names.owner, narrow), table(names.table, narrow),
        column(names.column, narrow);
    return run([&] {
        return narrow ? SQLColumns(m_handle, qualifier.narrow(), qualifier.length(), owner.narrow(), owner.length(),
                   table.narrow(), table.length(), column.narrow(), column.length())
                      : SQLColumnsW(m_handle, qualifier.wide(), qualifier.length(), owner.wide(), owner.length(),
                          table.wide(), table.length(), column.wide(), column.length());
    });
}

// Unlike in columns(), the table is a plain name here, while the column is still a search pattern.
Status Statement::columnPrivileges(const CatalogueNames& names)
{
    const bool narrow = sendsNarrow({ names.qualifier, names.owner, names.table, names.column });
    CallText qualifier(names.qualifier, narrow), owner(names.owner, narrow), table(names.table, narrow),
        column(names.column, narrow);
    return run([&] {
        return narrow ? SQLColumnPrivileges(m_handle, qualifier.narrow(), qualifier.length(), owner.narrow(),
                   owner.length(), table.narrow(), table.length(), column.narrow(), column.length())
                      : SQLColumnPrivilegesW(m_handle, qualifier.wide(), qualifier.length(), owner.wide(),
                          owner.length(), table.wide(), table.length(), column.wide(), column.length());
    });
}

Status Statement::tablePrivileges(const CatalogueNames& names)
{
    // The function has no column argument, so names.column is ignored.
    const bool narrow = sendsNarrow({ names.qualifier, names.owner, names.table });
    CallText qualifier(names.qualifier, narrow), owner(names.owner, narrow), table(names.table, narrow);
    return run([&] {
        return narrow ? SQLTablePrivileges(m_handle, qualifier.narrow(), qualifier.length(), owner.narrow(),
                   owner.length(), table.narrow(), table.length())
                      : SQLTablePrivilegesW(m_handle, qualifier.wide(), qualifier.length(), owner.wide(),
                          owner.length(), table.wide(), table.length());
    });
}

// Gives 0 for a statement that returns no result set, such as an UPDATE.
Result<SQLSMALLINT> Statement::resultColumns()
{
    SQLSMALLINT count = 0;
    if (Status status = check(SQLNumResultCols(m_handle, &count)); !status) {
        return status;
    }
    return count;
}

Result<ColumnDescription> Statement::describe(SQLUSMALLINT column)
{
    // Counts the terminating NUL, so a name has at most 255 units.
    constexpr SQLSMALLINT kNameUnits = 256;
    SQLSMALLINT nameLength = 0;
    ColumnDescription description;
    // A driver without wide functions gives the names narrow; the driver
    // manager would widen each of their bytes, UTF-8 read as Latin-1.
    if (m_connection.narrowTextIsUtf8()) {
        // Room for as many characters as the wide form holds.
        SQLCHAR name[4 * kNameUnits] = {};
        if (Status status = check(SQLDescribeCol(m_handle, column, name, sizeof(name), &nameLength,
                &description.sqlType, &description.columnSize, &description.decimalDigits, &description.nullable));
            !status) {
            return status;
        }
        // Cut to the same 255 units as the wide read below, so both ways give names of the same
        // greatest length.
        assignFromNarrow(description.name, reinterpret_cast<const char*>(name), kNameUnits - 1);
        return description;
    }
    SQLWCHAR name[kNameUnits] = {};
    if (Status status = check(SQLDescribeColW(m_handle, column, name, kNameUnits, &nameLength, &description.sqlType,
            &description.columnSize, &description.decimalDigits, &description.nullable));
        !status) {
        return status;
    }
    // Read up to the NUL and not by nameLength, which gives the full length even where the driver
    // had to cut the name.
    description.name = fromWide(name);
    return description;
}

Result<bool> Statement::fetch()
{
    const SQLRETURN rc = SQLFetch(m_handle);
    // Tested before check(), since the end of the rows is an answer here and not an error.
    if (rc == SQL_NO_DATA) {
        return false;
    }
    if (Status status = check(rc); !status) {
        return status;
    }
    return true;
}

void Statement::closeCursor()
{
    if (m_handle) {
        // SQL_CLOSE is accepted without an open cursor, so closing twice does no harm; the
        // prepared statement and the bindings remain.
        SQLFreeStmt(m_handle, SQL_CLOSE);
    }
}

// The driver may give -1 where it doesn't know the count, and for a SELECT the number depends on
// the driver.
Result<SQLLEN> Statement::rowCount()
{
    SQLLEN count = 0;
    if (Status status = check(SQLRowCount(m_handle, &count)); !status) {
        return status;
    }
    return count;
}

// Calls SQLGetData until the value is complete or maxUnits is reached. A text of 20000 units read
// through a chunk of 8193 arrives as 8192, 8192 and 3616 units.
template <typename Unit>
Result<std::optional<std::basic_string<Unit>>> Statement::getPieces(
    SQLUSMALLINT column, SQLSMALLINT cType, size_t maxUnits, std::vector<Unit>& chunk)
{
    // Character data comes with a terminating NUL in each piece; binary data without.
    const size_t terminator = cType == SQL_C_BINARY ? 0 : 1;
    std::basic_string<Unit> value;
    while (value.size() < maxUnits) {
        // Leaves room for the NUL, which is not counted as part of the value.
        const size_t want = std::min(chunk.size() - terminator, maxUnits - value.size());
        SQLLEN indicator = 0;
        // The buffer length is in bytes, hence the factor sizeof(Unit).
        const SQLRETURN rc = SQLGetData(
            m_handle, column, cType, chunk.data(), static_cast<SQLLEN>((want + terminator) * sizeof(Unit)), &indicator);
        if (rc == SQL_NO_DATA) {
            break;
        }
        if (Status status = check(rc); !status) {
            return status;
        }
        if (indicator == SQL_NULL_DATA) {
            return std::optional<std::basic_string<Unit>>();
        }
        // The indicator gives the bytes that were left before this call, so it can exceed what
        // fitted into the chunk; `want` caps it. With SQL_NO_TOTAL the driver doesn't know the
        // rest, and the chunk counts as full.
        const size_t available = indicator == SQL_NO_TOTAL ? want : static_cast<size_t>(indicator) / sizeof(Unit);
        value.append(chunk.data(), std::min(want, available));
        // Plain success means the last piece has come; a cut piece returns SQL_SUCCESS_WITH_INFO
        // and the loop goes on.
        if (rc == SQL_SUCCESS) {
            break;
        }
    }
    return std::optional<std::basic_string<Unit>>(std::move(value));
}

Result<std::optional<std::u16string>> Statement::getWideText(SQLUSMALLINT column, size_t maxUnits)
{
    // The member buffer is reused from call to call, which spares an allocation per value; the
    // extra unit holds the NUL.
    m_textChunk.resize(kTextChunkUnits + 1);
    // One unit past the limit shows whether the last one begins a pair that
    // the cut would split.
    auto text = getPieces<char16_t>(column, SQL_C_WCHAR, maxUnits == SIZE_MAX ? SIZE_MAX : maxUnits + 1, m_textChunk);
    if (text && text->has_value() && (*text)->size() > maxUnits) {
        **text = std::u16string(text::cutUtf16(**text, maxUnits));
    }
    return text;
}

Result<std::optional<std::string>> Statement::getText(SQLUSMALLINT column, size_t maxUnits)
{
    if (!m_connection.givesWideText()) {
        // A UTF-16 unit is at most three UTF-8 bytes; one byte more lets the
        // character that begins within the limit end within the bytes read,
        // where a four-byte one cut after three would read as Latin-1.
        const size_t maxBytes = maxUnits >= SIZE_MAX / 3 ? SIZE_MAX : 3 * maxUnits + 1;
        std::vector<char> chunk(kByteChunk);
        auto narrow = getPieces<char>(column, SQL_C_CHAR, maxBytes, chunk);
        if (!narrow || !narrow->has_value()) {
            return narrow;
        }
        std::string text;
        // The bytes read may hold more than the limit; the cut to maxUnits is made here.
        assignFromNarrow(text, **narrow, maxUnits);
        return std::optional<std::string>(std::move(text));
    }
    auto text = getWideText(column, maxUnits);
    if (!text) {
        return text.status();
    }
    if (!text->has_value()) {
        return std::optional<std::string>();
    }
    const std::u16string& units = **text;
    return std::optional<std::string>(
        fromWide(reinterpret_cast<const SQLWCHAR*>(units.data()), static_cast<SQLLEN>(units.size())));
}

Result<std::optional<std::string>> Statement::getBytes(SQLUSMALLINT column, size_t maxBytes)
{
    std::vector<char> chunk(kByteChunk);
    return getPieces<char>(column, SQL_C_BINARY, maxBytes, chunk);
}

Result<std::optional<long>> Statement::getLong(SQLUSMALLINT column)
{
    // SQL_C_SLONG writes 32 bits, while long can have 64, so the value is read into an SQLINTEGER
    // and widened afterwards.
    SQLINTEGER value = 0;
    bool isNull = false;
    if (Status status = getFixed(column, SQL_C_SLONG, &value, sizeof(value), isNull); !status) {
        return status;
    }
    return isNull ? std::optional<long>() : std::optional<long>(value);
}

// isNull is set only when the read succeeds; after a failure it keeps its former value.
Status Statement::getFixed(SQLUSMALLINT column, SQLSMALLINT cType, void* buffer, SQLLEN size, bool& isNull)
{
    SQLLEN indicator = 0;
    if (Status status = check(SQLGetData(m_handle, column, cType, buffer, size, &indicator)); !status) {
        return status;
    }
    isNull = indicator == SQL_NULL_DATA;
    return Status::ok();
}

// closeCursor() leaves the binding in place, so fetches from a later result on this handle write
// to the same buffer.
Status Statement::bindColumn(SQLUSMALLINT column, SQLSMALLINT cType, void* buffer, SQLLEN size, SQLLEN* indicator)
{
    return check(SQLBindCol(m_handle, column, cType, buffer, size, indicator));
}

} // namespace tw::odbc
