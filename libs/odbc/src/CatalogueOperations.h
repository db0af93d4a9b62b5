#pragma once
// The exports that read the catalogue and create tables. Each opens its own
// connection, returns the export's result and leaves its message in `error`.

#include "libs/odbc/src/CODBCColumns.h"
#include "libs/odbc/src/CODBCTables.h"
#include "libs/odbc/src/DataSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

int listAllTables(const DataSource& source, std::vector<CODBCTables::Row>& tables, std::string& error);
int listAllColumns(
    const DataSource& source, std::string_view table, std::vector<CODBCColumns::Row>& columns, std::string& error);

// The lines of the type-information report of `source`.
std::vector<std::string> typeInfoReport(const DataSource& source);

// `statement` receives the CREATE TABLE text when one was built.
int createTable(const DataSource& source, std::string_view table, std::string_view specification,
    std::string& statement, std::string& error);

} // namespace tw::odbc
