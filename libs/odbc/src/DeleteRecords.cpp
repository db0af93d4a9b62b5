/*
 * Deletes rows from one table, either by matching a field against a list of values or with a
 * single SQL DELETE. Both functions first end the shared read cursor, then open a connection of
 * their own that lasts until they return. The first walks a recordset and compares field texts
 * here, in the program, while the second leaves the choice of rows to the database through an
 * optional filter. Both return 1 on success and 0 on failure.
 */
#include "libs/odbc/src/CODBCDynamicRecordset.h"
#include "libs/odbc/src/CODBCTables.h"
#include "libs/odbc/src/MultiString.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "libs/odbc/src/ReadCursor.h"
#include "libs/odbc/src/RecordOperations.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcText.h"

#include <sql.h>
#include <sqlext.h>

#include "common/text/StringUtilities.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tw::odbc {

int deleteByField(
    const DataSource& source, std::string_view table, std::string_view field, const char* valueList, std::string& error)
{
    ReadCursor::instance().end();
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return 0;
    }
    // A list that starts with NUL holds one empty value.
    std::vector<std::string_view> values = readMultiString(valueList);
    // A null list is also read as no entries, so it too stands for one empty value.
    if (values.empty()) {
        values.emplace_back();
    }
    CODBCDynamicRecordset recordset(connection);
    recordset.SetTable(CODBCTables::spelling(connection, table));
    Status status = recordset.Open(CODBCDynamicRecordset::OpenType::Snapshot);
    if (!status) {
        error = FlattenErrorText(status.message());
        std::printf("# Error ..: %d %s\n", status.code(), error.c_str());
        std::fflush(stdout);
        return 0;
    }
    // A negative column keeps the loop from running, so nothing is deleted and the result is still
    // 1.
    const int column = recordset.FindField(field, false);
    while (column >= 0 && !recordset.IsEOF() && !values.empty()) {
        std::string text;
        recordset.GetFieldText(column, text, true);
        // The comparison is exact, byte for byte: "7" matches neither "07" nor "7 ".
        const auto match = std::find(values.begin(), values.end(), text);
        if (match != values.end()) {
            // Each list entry is used up by one row. With the list 7, 7 and three rows holding 7,
            // the first two rows go and the third stays. The walk ends early once the list is
            // empty.
            values.erase(match);
            auto deleted = recordset.Delete();
            if (!deleted) {
                status = deleted.status();
                // Leaving here skips MoveNext, which would overwrite the status of the failed
                // delete.
                break;
            }
        }
        status = recordset.MoveNext();
    }
    if (!status) {
        error = FlattenErrorText(status.message());
        std::printf("Exception: %d %s %s\n", status.code(), error.c_str(),
            FlattenErrorText(connection.lastErrorState()).c_str());
        std::fflush(stdout);
        return 0;
    }
    return 1;
}

int deleteAllRecords(
    const DataSource& source, std::string_view table, std::string_view filterArgument, std::string& error)
{
    ReadCursor::instance().end();
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return 0;
    }
    // The filter goes into the statement as it stands, so it has to be accepted before any SQL is
    // built.
    if (!acceptFilter(filterArgument, error)) {
        return 0;
    }
    const std::string filter(text::TrimAscii(filterArgument, " \t\r\n\v\f"));
    const std::string driver = connection.infoText(SQL_DRIVER_NAME).value_or("");
    // Oracle's own drivers want DELETE without FROM.
    const bool oracle = text::ContainsNoCase(driver, "sqora32") || text::ContainsNoCase(driver, "msorcl32");
    std::string sql
        = (oracle ? "DELETE " : "DELETE from ") + connection.quoteIdentifier(CODBCTables::spelling(connection, table));
    // A filter of nothing but white space is empty after trimming, so the statement has no WHERE
    // and covers the whole table. The filter " id=3 " ends the statement with " WHERE id=3".
    if (!filter.empty()) {
        sql += " WHERE " + filter;
    }
    const Status status = connection.executeDirect(sql);
    if (!status) {
        error = driver + ": " + sql + " - " + FlattenErrorText(status.message()) + " (" + std::to_string(status.code())
            + ")";
        return 0;
    }
    return 1;
}

} // namespace tw::odbc
