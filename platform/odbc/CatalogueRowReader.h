#pragma once
// Reads the rows of a catalogue result (SQLTables, SQLColumns,
// SQLGetTypeInfo) the way the catalogue recordsets bind their columns: texts
// of at most 255 characters with NULL as the empty text, integers with the
// NULL markers of their bindings. Columns must be read in increasing order.

#include "base/Result.h"
#include "platform/odbc/Statement.h"

#include <string>
#include <vector>

namespace tw::odbc {

// What a short or long integer binding holds for NULL.
constexpr long kShortNullMarker = 32484;
constexpr long kLongNullMarker = 1246576928;

class CatalogueRowReader {
public:
    explicit CatalogueRowReader(Statement& statement)
        : m_statement(statement)
    {
    }

    std::string text(SQLUSMALLINT column);
    long shortInteger(SQLUSMALLINT column, long nullValue = kShortNullMarker);
    long longInteger(SQLUSMALLINT column, long nullValue = kLongNullMarker);

    // The first failure of the reads so far.
    const Status& status() const { return m_status; }

private:
    template <typename Number> long number(SQLUSMALLINT column, SQLSMALLINT cType, long nullValue);

    Statement& m_statement;
    Status m_status;
};

// Hands every remaining row of the statement's result to `readRow(reader)`;
// the first failed fetch or read ends it.
template <typename ReadRow> Status forEachCatalogueRow(Statement& statement, ReadRow readRow)
{
    for (;;) {
        auto fetched = statement.fetch();
        if (!fetched) {
            return fetched.status();
        }
        if (!*fetched) {
            return Status::ok();
        }
        CatalogueRowReader reader(statement);
        readRow(reader);
        if (!reader.status()) {
            return reader.status();
        }
    }
}

// Every row of the statement's result, each made by `readRow(reader)`.
template <typename Row, typename ReadRow>
Result<std::vector<Row>> readCatalogueRows(Statement& statement, ReadRow readRow)
{
    std::vector<Row> rows;
    if (Status status
        = forEachCatalogueRow(statement, [&](CatalogueRowReader& reader) { rows.push_back(readRow(reader)); });
        !status) {
        return status;
    }
    return rows;
}

} // namespace tw::odbc
