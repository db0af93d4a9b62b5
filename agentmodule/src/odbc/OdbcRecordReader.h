#pragma once
// Quenra::ODBCAllRecords and Quenra::ODBCAllRecordsEx: every record of a
// table or select statement into one hash, read through the library's
// single read cursor, which is opened and closed within the call.
//
// `table` is a table name or a statement beginning "select ". `keyField`
// names the column whose value keys a record (compared exactly with the
// names the cursor reports); a record without a key value is stored under
// its record number ("0", "1", ... counted over every record read). A later
// record with the same key replaces the earlier one. Keys are stored whole.
// Each record is a hash of every column under the column's name.
//
// `values` is emptied and `error` set to the open's text before anything
// else; false when the cursor cannot be opened, and false with the driver's
// message when a row cannot be fetched (`values` then holds the records read
// before it). The end-of-data text of the last batch is not stored. Callers
// serialise (the module lock).

#include "agentmodule/src/odbc/RecordHash.h"

#include <string>

namespace tw::quenra::odbc {

bool ODBCAllRecords(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const std::string& keyField, RecordHash& values, std::string& error);

// Stops after the record that brings the count to `max` (a decimal text,
// converted as the run-time library does): a max of 0 or less stores one
// record.
bool ODBCAllRecordsEx(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const std::string& keyField, const std::string& max, RecordHash& values,
    std::string& error);

} // namespace tw::quenra::odbc
