#pragma once
// The column list of table creation: blank-separated tokens
// name=type or name=type=size. Tokens without "=" are ignored.

#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

struct ColumnDefinition {
    std::string name;
    std::string type; // lower case
    std::string size; // may be empty
};

std::vector<ColumnDefinition> parseColumnList(std::string_view text);

// A size the statement may carry: digits, or digits "," digits.
bool isValidColumnSize(std::string_view size);

} // namespace tw::odbc
