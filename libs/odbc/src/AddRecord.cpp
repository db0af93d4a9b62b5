/*
 * Adds records to one table from a multi-string list of assignments, where an "@" entry ends a
 * record. The table's columns are loaded from the catalogue, an empty result is opened on them,
 * and each non-empty block then runs through AddNew, SetFieldTextByName and Update. The first
 * failure ends the run with 0 and a text in `error`.
 */
#include "libs/odbc/src/CODBCDynamicRecordset.h"
#include "libs/odbc/src/CODBCTables.h"
#include "libs/odbc/src/MultiString.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "libs/odbc/src/RecordList.h"
#include "libs/odbc/src/RecordOperations.h"
#include "platform/odbc/OdbcConnection.h"

#include <cstdio>
#include <vector>

namespace tw::odbc {

namespace {

constexpr size_t kMaxValueUnits = 32767;

std::string invalidSyntax(std::string_view entry)
{
    // An entry too long to convert is reported as the empty text it became.
    return "Invalid record syntax (" + std::string(entry.find('=') == std::string_view::npos ? entry : "") + ")";
}

} // namespace

int addRecord(const DataSource& source, std::string_view table, const char* recordList, std::string& error)
{
    if (!recordList || !*recordList) {
        error = "Record cannot be empty";
        return 0;
    }
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return 0;
    }
    CODBCDynamicRecordset recordset(connection);
    const std::string name = CODBCTables::spelling(connection, table);
    recordset.SetTable(name);
    auto loaded = recordset.LoadFieldsFromCatalogue(name);
    Status status = loaded.status();
    // A successful read without columns lands here, which includes a driver that does not offer
    // SQLColumns.
    if (loaded && !*loaded) {
        error = "No columns defined / loaded for table \"[" + std::string(table) + "]\"";
        return 0;
    }
    if (status) {
        // The filter matches no row: the statement is run for its column descriptions, not for
        // data.
        recordset.SetFilter("1=2");
        status = recordset.Open(CODBCDynamicRecordset::OpenType::Snapshot, CODBCDynamicRecordset::AppendOnly);
    }
    const std::vector<std::string_view> entries = readMultiString(recordList);
    int result = 0;
    for (size_t next = 0; status && next < entries.size();) {
        std::vector<FieldAssignment> record;
        for (; next < entries.size() && entries[next] != "@"; ++next) {
            const auto assignment = parseAssignment(entries[next]);
            if (!assignment) {
                error = invalidSyntax(entries[next]);
                return 0;
            }
            record.push_back(*assignment);
        }
        // When the list ends without "@", this steps to size() + 1, which the loop's "<" still
        // ends.
        ++next; // past the "@"
        // Two "@" in a row, or a leading one, store no empty record.
        if (record.empty()) {
            continue;
        }
        recordset.AddNew();
        for (const FieldAssignment& assignment : record) {
            const std::string_view value = cutToUnits(assignment.value, kMaxValueUnits);
            std::string message;
            if (!recordset.SetFieldTextByName(assignment.column, value, message, true)) {
                error = "Field " + std::string(assignment.column) + " not loaded - " + message;
                return 0;
            }
            // A cut value is still stored, so `error` can hold this notice while the function
            // returns 1.
            if (value.size() < assignment.value.size()) {
                error = "Field " + std::string(assignment.column) + " truncated to 32767 characters";
            }
        }
        auto stored = recordset.Update();
        status = stored.status();
        // Overwritten by each record, so the function returns the outcome of the last one stored.
        result = stored && *stored ? 1 : 0;
    }
    if (!status) {
        error = recordErrorText("adding record to", status, source, table);
        std::printf("%s\n", error.c_str());
        std::fflush(stdout);
        return 0;
    }
    return result;
}

} // namespace tw::odbc
