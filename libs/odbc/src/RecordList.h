#pragma once
// Reading record lists (entries "column=value", split at the first "=") and
// reporting the database errors of the exports that store them.

#include "base/Result.h"
#include "libs/odbc/src/DataSource.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::odbc {

struct FieldAssignment {
    std::string_view column;
    std::string_view value;
};

// The assignment of `entry`, nullopt without "=" (and for an entry longer
// than the 16,777,215 UTF-16 units an entry may hold). The message for a
// refused entry is "Invalid record syntax (%s)".
std::optional<FieldAssignment> parseAssignment(std::string_view entry);

// "Error %d <action> DSN "%s" Table "%s" - %s" with the code and message of
// `status`, flattened to one line.
std::string recordErrorText(
    std::string_view action, const Status& status, const DataSource& source, std::string_view table);

} // namespace tw::odbc
