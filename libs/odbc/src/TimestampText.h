#pragma once
// Timestamps of the recordset as text.

#include <sqltypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace tw::odbc {

// "%Y-%m-%d %H:%M:%S" from the parts themselves, so any year prints.
std::string formatTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp);

// Reads a date and time typed by a person: "YYYY-MM-DD", "M/D/YYYY", either
// followed by a blank or "T" and "HH:MM" or "HH:MM:SS" (seconds may carry a
// fraction, which is dropped); or a time alone, which falls on 1899-12-30.
// The fraction of the result is 0. nullopt when the text is not a valid date.
std::optional<SQL_TIMESTAMP_STRUCT> parseTimestamp(std::string_view text);

} // namespace tw::odbc
