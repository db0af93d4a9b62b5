/*
 * Changes the records a filter selects, or tells whether there are any. Both operations open their
 * recordset through one helper, which separates a refusal before the open, reported directly in
 * the error text, from the status of the open itself, which each caller words in its own way.
 * Updating then walks the recordset and stores the same assignments into each record, or into the
 * first alone. Results are 1 for success and 0 for failure with a reason.
 */
#include "libs/odbc/src/CODBCDynamicRecordset.h"
#include "libs/odbc/src/CODBCTables.h"
#include "libs/odbc/src/MultiString.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "libs/odbc/src/RecordList.h"
#include "libs/odbc/src/RecordOperations.h"
#include "platform/odbc/OdbcConnection.h"

#include <vector>

namespace tw::odbc {

namespace {

// Sets the assignments of `entries` into the current record of `recordset`
// and stores it; 0 with the reason in `error`.
int storeRecord(CODBCDynamicRecordset& recordset, std::string_view table, const std::vector<std::string_view>& entries,
    Status& status, std::string& error)
{
    // The record must be in edit mode before fields are set; the changes go to the data source
    // only with Update below. An early return on a bad entry therefore skips the store for this
    // record.
    recordset.Edit();
    for (const std::string_view entry : entries) {
        const auto assignment = parseAssignment(entry);
        if (!assignment) {
            error = "Invalid record syntax (" + std::string(entry) + ")";
            return 0;
        }
        const int field = recordset.FindField(assignment->column, false);
        if (field < 0) {
            error = "Field [" + std::string(assignment->column) + "] not found in table " + std::string(table);
            return 0;
        }
        if (!recordset.SetFieldText(field, assignment->value, error, true)) {
            return 0;
        }
    }
    auto stored = recordset.Update();
    // There are three outcomes: a failed status, which the caller turns into text; success with a
    // false value, meaning nothing was updated, which is reported here; and success with true.
    status = stored.status();
    if (stored && !*stored) {
        error = "Record not updated";
    }
    return stored && *stored ? 1 : 0;
}

// Opens `recordset` on the records of `table` that `filter` selects. False
// with `error` when the filter is refused or the data source cannot be
// opened; otherwise the recordset's open in `status`.
bool openSelection(const DataSource& source, std::string_view table, std::string_view filter,
    OdbcConnection& connection, CODBCDynamicRecordset& recordset, CODBCDynamicRecordset::OpenType type,
    unsigned options, Status& status, std::string& error)
{
    // The filter is judged first, so a refused one never causes a connection to be opened.
    if (!acceptFilter(filter, error) || !OpenDataSource(connection, source, error)) {
        return false;
    }
    // Looking up the table's spelling needs the open connection, so this cannot move above the
    // check.
    recordset.SetTable(CODBCTables::spelling(connection, table));
    recordset.SetFilter(std::string(filter));
    status = recordset.Open(type, options);
    return true;
}

} // namespace

int updateRecords(const DataSource& source, std::string_view table, std::string_view filter, const char* recordList,
    bool all, std::string& error)
{
    OdbcConnection connection;
    // Declared after the connection it refers to, so that it is destroyed first.
    CODBCDynamicRecordset recordset(connection);
    Status status;
    if (!openSelection(source, table, filter, connection, recordset, CODBCDynamicRecordset::OpenType::Snapshot,
            CODBCDynamicRecordset::None, status, error)) {
        return 0;
    }
    // Checked before the record list is read: with no matching record, a malformed list goes
    // unnoticed and the answer is "No records found".
    if (status && recordset.IsEOF()) {
        error = "No records found";
        return 0;
    }
    const std::vector<std::string_view> entries = readMultiString(recordList);
    int result = status ? 1 : 0;
    // Stops at the first record that fails. The status carries data source errors, while the
    // result also covers bad entries and records not updated.
    while (status && result && !recordset.IsEOF()) {
        result = storeRecord(recordset, table, entries, status, error);
        if (!all) {
            break;
        }
        // Moving on only after success keeps the status of a failed store from being overwritten.
        if (status && result) {
            status = recordset.MoveNext();
        }
    }
    // Reached by a failed open, store or move alike. Other failures have set their error text
    // already and leave through the result below.
    if (!status) {
        error = recordErrorText("modifying record in", status, source, table);
        return 0;
    }
    return result;
}

// 0 stands both for no match and for a failure; only the error text tells them apart.
int recordExists(const DataSource& source, std::string_view table, std::string_view filter, std::string& error)
{
    OdbcConnection connection;
    CODBCDynamicRecordset recordset(connection);
    Status status;
    // The first row answers the question; there is no need to read the others.
    if (!openSelection(source, table, filter, connection, recordset, CODBCDynamicRecordset::OpenType::ForwardOnly,
            CODBCDynamicRecordset::ReadOnly, status, error)) {
        return 0;
    }
    if (!status) {
        error = FlattenErrorText(status.message());
        return 0;
    }
    if (recordset.IsEOF()) {
        error = "No records found";
        return 0;
    }
    return 1;
}

} // namespace tw::odbc
