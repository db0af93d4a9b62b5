#pragma once
// The ODBC proxy: kind 2 of opcode 1000. Runs one export of the ODBC access
// library (QUENRA_ODBC) chosen by the request's op, with the request's data
// items as its parameters, and answers with its outputs as data items and its
// result as the status (record layout in RawRequestLayout.h).
//
//   op  export                      parameters              outputs
//   0   (none; result 0)            -                       -
//   1   ODBCAddRecord               dsn, connect, table, record
//   2   ODBCCopyDatabase            source, destination, overwrite (decimal)
//   3   ODBCCreateAccessSystemDSN   name, description, file
//   4   ODBCCreateTable             dsn, connect, table, columns   SQL text
//   5   ODBCDeleteAllRecords        dsn, connect, table, filter
//   6   ODBCDeleteByField           dsn, connect, table, field, values
//   7   ODBCExecuteSQL              dsn, connect, statement
//   9   ODBCGetDSNInfo              dsn, cursor library     labels, values
//   10  ODBCGetPersonalFolder       company, product        folder
//   11  ODBCListAllColumns          dsn, connect, table     12 lists
//   12  ODBCListAllDataSources      "user" or "system"      names, descriptions
//   13  ODBCListAllTables           dsn, connect            5 lists
//   14  ODBCRecordExists            dsn, connect, table, filter
//   15  ODBCSQLGetTypeInfo          dsn, connect            report lines
//   16  ODBCUpdateRecord            dsn, connect, table, filter, record
//   17  ODBCxReadColumns            (needs the read-loop lock)  count, names
//   18  ODBCxReadEnd                (needs the read-loop lock; releases it)
//   19  ODBCxReadNext               (needs the read-loop lock)  values
//   20  ODBCxReadPrepare            dsn, connect, source, filter (takes the lock)
//   21  ODBCxReadNextEx             (needs the read-loop lock)  values, row count
//   22  ODBCUpdateRecords           dsn, connect, table, filter, record
//   8 and above 22: result 0, "Unsupported operation."
// Ops 5 and 6 end the library's read cursor: they wait, as op 20 does, until
// no other connection's read loop is open.
//
// Outputs: a text travels with two NUL bytes after it; a list as its entries,
// each with its NUL, and one more NUL (an empty list is two NUL bytes). Lists
// of rows and columns are measured by the entry counts the library reports,
// so empty entries (NULL values, empty remarks) arrive whole.
//
// The ops that open a data source (OpensDataSource in OdbcCall.h) run in the
// ODBC worker (OdbcWorker.h), whose writes are confined to the registered
// databases; without Landlock they are refused (OdbcWorker::kNoLandlockText).
// Ops 2, 3, 10 and 12 load no driver and run here.
//
// Refused without calling the library (result 0 and a text): data sources and
// connection strings that OdbcSourcePolicy.h refuses; paths of ops 2 and 3
// outside the base directory (the parent of the server folder) or inside the
// server folder itself (the texts name neither folder); company and product
// names holding "/", "\" or ".."; read ops without the read-loop lock ("Read
// lock not held; call sequence error.").
//
// Called by HandleRawRequest under the request lock; op 20 leaves the request
// lock while it waits for the read-loop lock.

#include <cstdint>
#include <span>

namespace tw::authserver {

struct RequestContext;

void HandleOdbcRequest(RequestContext& request, std::span<const std::uint8_t> image);

} // namespace tw::authserver
