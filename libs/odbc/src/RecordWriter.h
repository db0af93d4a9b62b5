#pragma once
// The statements behind a recordset's AddNew, Edit and Delete: INSERT of the
// changed fields, UPDATE of the changed fields of one row and DELETE of one
// row, the row given by the values of its key fields. Table and column names
// are quoted, values bound. The INSERT statement is prepared once for each
// set of changed columns in a row.

#include "base/Result.h"
#include "libs/odbc/src/CODBCDynamicField.h"
#include "libs/odbc/src/ParameterSet.h"
#include "platform/odbc/Statement.h"

#include <memory>
#include <string>
#include <vector>

namespace tw::odbc {

class OdbcConnection;

class RecordWriter {
public:
    RecordWriter(OdbcConnection& connection, std::string table);

    // False when no field changed.
    Result<bool> insert(const std::vector<CODBCDynamicField>& fields);
    // False when no field changed or no row matched `key`.
    Result<bool> update(const std::vector<CODBCDynamicField>& fields, const std::vector<const CODBCDynamicField*>& key);
    // False when no row matched `key`.
    Result<bool> remove(const std::vector<const CODBCDynamicField*>& key);

private:
    // " WHERE a = ? AND b IS NULL" for `key`, binding its values to `statement`.
    Result<std::string> whereClause(const std::vector<const CODBCDynamicField*>& key);
    Status bindKey(Statement& statement, const std::vector<const CODBCDynamicField*>& key);
    Result<bool> runChanging(Statement& statement);

    OdbcConnection& m_connection;
    std::string m_quotedTable;
    ParameterSet m_parameters;
    std::unique_ptr<Statement> m_insert;
    std::vector<size_t> m_insertColumns;
};

} // namespace tw::odbc
