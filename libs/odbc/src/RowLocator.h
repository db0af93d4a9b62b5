#pragma once
// How an updatable recordset finds the row it edits or deletes again: by the
// table's primary key, else by the driver's best row identifier (pseudo
// columns such as SQLite's _ROWID_ are added to the select list), else by
// the values of every comparable column (then identical rows change
// together, as with the driver manager's cursor library).

#include "base/Result.h"
#include "libs/odbc/src/CODBCDynamicField.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

class OdbcConnection;

class RowLocator {
public:
    // Asks the catalogue of `connection` about `table`.
    static Result<RowLocator> find(OdbcConnection& connection, std::string_view table);

    // Columns the select list must add after "*", in order; the recordset
    // keeps them as hidden fields.
    const std::vector<std::string>& pseudoColumns() const { return m_pseudoColumns; }

    // The fields whose values identify the current row: key columns among
    // `fields` and the hidden fields (one per pseudo column, in order), or
    // every comparable field (also when a key column holds NULL).
    std::vector<const CODBCDynamicField*> keyOf(
        const std::vector<CODBCDynamicField>& fields, const std::vector<CODBCDynamicField>& hidden) const;

private:
    std::vector<std::string> m_keyColumns; // real columns, found in the result by name
    std::vector<std::string> m_pseudoColumns;
};

} // namespace tw::odbc
