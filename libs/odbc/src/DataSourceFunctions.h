#pragma once
// The exports that deal with a data source or a database file as a whole.
// Each returns the export's result and leaves its message in `error`.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

// "user" or "system" data sources, in the driver manager's order.
int listAllDataSources(
    std::string_view kind, std::vector<std::string>& names, std::vector<std::string>& descriptions, std::string& error);

// The nineteen label and value pairs of the driver's information; 19, or 0.
int getDsnInfo(std::string_view dsn, std::string_view cursorLibrary, std::vector<std::string>& labels,
    std::vector<std::string>& values, std::string& error);

// A system data source on the SQLite 3 driver for database `file`.
int createSystemDsn(std::string_view name, std::string_view description, std::string_view file, std::string& error);

// Copies `source` (empty: the template next to the program) to `destination`.
// A SQLite copy takes the destination's name without the journal or
// write-ahead log another database left beside it, which SQLite would
// otherwise read into the copy.
int copyDatabase(std::string_view source, std::string_view destination, bool overwrite, std::string& error);
// The template database a copy starts from when no source is given.
inline constexpr std::string_view kTemplateDatabase = "QuenraSQLite.db";

// Creates <data folder>/<company>/<product> (folders 0700) and returns its
// path; 0 and an empty path when a name is not a plain folder name, the path
// is `room` bytes or longer (checked before any folder is made), or a folder
// cannot be made.
int personalFolder(std::string_view company, std::string_view product, std::size_t room, std::string& path);

} // namespace tw::odbc
