#pragma once
// The exports that change and test the records of one table. Each opens its
// own connection, returns the export's result and leaves its message in
// `error`. Record lists are multi-strings of "column=value" entries.

#include "libs/odbc/src/DataSource.h"

#include <string>
#include <string_view>

namespace tw::odbc {

int addRecord(const DataSource& source, std::string_view table, const char* recordList, std::string& error);

// The first selected record (`all` false) or every one.
int updateRecords(const DataSource& source, std::string_view table, std::string_view filter, const char* recordList,
    bool all, std::string& error);

int recordExists(const DataSource& source, std::string_view table, std::string_view filter, std::string& error);

// Both end the read cursor first.
int deleteByField(const DataSource& source, std::string_view table, std::string_view field, const char* valueList,
    std::string& error);
int deleteAllRecords(const DataSource& source, std::string_view table, std::string_view filter, std::string& error);

} // namespace tw::odbc
