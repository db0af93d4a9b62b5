/*
 * Splits one list entry into a column and a value, and words a failed database call as a single
 * line; the views returned point into the entry's text, which must outlive them.
 */
#include "libs/odbc/src/RecordList.h"

#include "libs/odbc/src/OdbcErrorText.h"
#include "platform/odbc/OdbcText.h"

namespace tw::odbc {

namespace {

constexpr size_t kMaxEntryUnits = 16777215;

} // namespace

std::optional<FieldAssignment> parseAssignment(std::string_view entry)
{
    const size_t equals = entry.find('=');
    // "a=b=c" gives column "a" and value "b=c"; "=x" passes with an empty column.
    if (equals == std::string_view::npos || utf16Length(entry) > kMaxEntryUnits) {
        return std::nullopt;
    }
    return FieldAssignment { entry.substr(0, equals), entry.substr(equals + 1) };
}

std::string recordErrorText(
    std::string_view action, const Status& status, const DataSource& source, std::string_view table)
{
    return FlattenErrorText("Error " + std::to_string(status.code()) + " " + std::string(action) + " DSN \""
        + std::string(source.name) + "\" Table \"" + std::string(table) + "\" - " + status.message());
}

} // namespace tw::odbc
