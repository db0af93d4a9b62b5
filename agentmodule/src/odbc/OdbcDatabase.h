#pragma once
// The agent module's ODBC database functions (Quenra::ODBC...), between a
// script's arguments and one call of the QUENRA_ODBC library each.
//
// Common contract: `dsn` and `connect` go to the library unchanged (the
// connect text, when not empty, is the whole connect string). `error`
// receives the library's error text after the call whatever the result,
// also a notice left after a success, cut at kErrorTextLimit bytes. Arrays
// that are outputs are emptied first. Nothing is kept between calls. The
// library keeps process-wide state and takes no lock: callers serialise
// (the module lock). A text or array entry with a NUL byte: false with
// kNulInText, no library call (ODBCSQLGetTypeInfo aside, which has no error).

#include "agentmodule/src/odbc/LibraryArguments.h"
#include "agentmodule/src/odbc/RecordHash.h"

#include <string>

namespace tw::quenra::odbc {

// Which library function the update names reach: ODBCUpdateRecords (0) and
// ODBCUpdateFirstRecord (1) update the first selected record only,
// ODBCUpdateAllRecords (2) every selected record.
enum UpdateAlias : int {
    kUpdateRecordsAlias = 0,
    kUpdateFirstRecordAlias = 1,
    kUpdateAllRecordsAlias = 2,
};

// A system data source on the Access (here: SQLite) driver for `filename`.
bool ODBCDefineDSNAccess(
    const std::string& dsn, const std::string& description, const std::string& filename, std::string& error);

// `columns` joined with blanks as the column specification. `sql` receives
// the CREATE TABLE statement run, empty when none was (the table exists).
bool ODBCCreateTable(const std::string& dsn, const std::string& connect, const std::string& table, const Texts& columns,
    std::string& error, std::string& sql);

// One record per run of pairs; a pair of two empty texts separates records.
// Arrays of different lengths: false with kPairCountMismatch, no library call.
bool ODBCAddRecord(const std::string& dsn, const std::string& connect, const std::string& table, const Texts& fields,
    const Texts& values, std::string& error);

bool ODBCCopyDatabase(const std::string& source, const std::string& destination, int overwrite, std::string& error);

// Catalogue listings. On success `results` is emptied and refilled: per data
// source {"driver"}; per table {"type", "qualifier", "owner", "remark"}; per
// column {"remark", "table_owner", "table_qualifier", "table_name",
// "type_name", "data_type", "length", "column_size", "nullable",
// "decimal_digits", "radix"}. On failure `results` keeps what it held.
bool ODBCListDataSources(const std::string& type, RecordHash& results, std::string& error);
bool ODBCListTables(const std::string& dsn, const std::string& connect, RecordHash& results, std::string& error);
bool ODBCListColumns(const std::string& dsn, const std::string& connect, const std::string& table, RecordHash& results,
    std::string& error);

// The driver's type report, one element per line; failures show as lines.
// Always true.
bool ODBCSQLGetTypeInfo(const std::string& dsn, const std::string& connect, Texts& report);

bool ODBCExecuteSQL(const std::string& dsn, const std::string& connect, const std::string& sql, std::string& error);

// Deletes what `filter` selects, every record when it is empty.
bool ODBCDeleteAllRecordsFromTable(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, std::string& error);

// Each value deletes the first record, in reading order, whose `field` holds it.
bool ODBCDeleteFromTableByField(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& field, const Texts& values, std::string& error);

// The three update names, told apart by `alias`; another alias gives false
// with an internal-error text and no library call. Arrays of different
// lengths: false with kPairCountMismatch, no library call.
bool ODBCUpdateRecords(int alias, const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const Texts& fields, const Texts& values, std::string& error);

bool ODBCRecordExists(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, std::string& error);

// The nineteen labels and their values, element for element; false with
// both arrays empty when the data source cannot be opened.
bool ODBCGetDSNInfo(const std::string& dsn, Texts& fields, Texts& values, std::string& error);

} // namespace tw::quenra::odbc
