#pragma once
// One statement handle on an open connection: direct and prepared execution,
// result description, reading the current row, the catalogue functions.
// Failures come back as Status values carrying the diagnostics (their state
// text is also left with the connection). Not thread-safe.

#include "base/Result.h"

#include <sqltypes.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

class OdbcConnection;

struct ColumnDescription {
    std::string name;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    SQLSMALLINT nullable = 0;
};

// The names a catalogue function is given; nullopt matches any value.
struct CatalogueNames {
    std::optional<std::string> qualifier;
    std::optional<std::string> owner;
    std::optional<std::string> table;
    std::optional<std::string> column;
};

class Statement {
public:
    // Allocates the handle and applies the connection's query time-out.
    explicit Statement(OdbcConnection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Both count "no rows affected" as success.
    Status execDirect(std::string_view sql);
    Status prepare(std::string_view sql);
    Status execute();
    // Binds parameter `number` (from 1); `buffer` and `indicator` must stay
    // valid until the statement has run.
    Status bindParameter(SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize,
        SQLSMALLINT decimalDigits, void* buffer, SQLLEN bufferLength, SQLLEN* indicator);
    void resetParameters();

    // Catalogue functions; the result is then read like a query.
    Status tables(std::string_view tableTypes);
    Status columns(std::string_view tablePattern);
    Status primaryKeys(std::string_view table);
    Status bestRowIdentifier(std::string_view table);
    Status typeInfo(SQLSMALLINT sqlType);
    Status tables(const CatalogueNames& names, const std::optional<std::string>& tableTypes);
    Status columns(const CatalogueNames& names);
    Status columnPrivileges(const CatalogueNames& names);
    Status tablePrivileges(const CatalogueNames& names);

    Result<SQLSMALLINT> resultColumns();
    Result<ColumnDescription> describe(SQLUSMALLINT column);
    // True with a row, false at the end.
    Result<bool> fetch();
    void closeCursor();
    Result<SQLLEN> rowCount();

    // Values of the current row, columns counted from 1, nullopt for NULL.
    // Text is read as UTF-16 (as UTF-8 from a driver that gives no wide
    // text) and cut after `maxUnits` units; a surrogate pair that does not
    // fit is left out whole.
    Result<std::optional<std::string>> getText(SQLUSMALLINT column, size_t maxUnits = SIZE_MAX);
    // The same text as the UTF-16 units the driver gave.
    Result<std::optional<std::u16string>> getWideText(SQLUSMALLINT column, size_t maxUnits = SIZE_MAX);
    Result<std::optional<std::string>> getBytes(SQLUSMALLINT column, size_t maxBytes = SIZE_MAX);
    Result<std::optional<long>> getLong(SQLUSMALLINT column);
    // Reads into a fixed-size C buffer; `isNull` tells whether the value is NULL.
    Status getFixed(SQLUSMALLINT column, SQLSMALLINT cType, void* buffer, SQLLEN size, bool& isNull);
    // Binds result column `column` (from 1) to `buffer` and `indicator`, which
    // every fetch then fills; both must stay valid while the statement lives.
    Status bindColumn(SQLUSMALLINT column, SQLSMALLINT cType, void* buffer, SQLLEN size, SQLLEN* indicator);

    SQLHSTMT handle() const { return m_handle; }
    OdbcConnection& connection() const { return m_connection; }

private:
    Status check(SQLRETURN rc);
    // Whether texts go to the narrow entry points as UTF-8: where one is not
    // ASCII and the driver takes narrow text as UTF-8. unixODBC hands wide
    // text to a driver without wide entry points (SQLite's) converted to
    // Latin-1, so other characters would be lost on the way.
    bool sendsNarrow(std::initializer_list<std::optional<std::string_view>> texts);
    // Runs `call` on the handle, again while the driver is still executing
    // it; "no data" counts as success.
    template <typename Call> Status run(Call call);
    // Reads a value piece by piece into `chunk`, at most `maxUnits` units.
    template <typename Unit>
    Result<std::optional<std::basic_string<Unit>>> getPieces(
        SQLUSMALLINT column, SQLSMALLINT cType, size_t maxUnits, std::vector<Unit>& chunk);

    OdbcConnection& m_connection;
    SQLHSTMT m_handle = nullptr;
    std::vector<char16_t> m_textChunk;
};

} // namespace tw::odbc
