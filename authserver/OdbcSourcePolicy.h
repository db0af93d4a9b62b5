#pragma once
// Which data sources the ODBC proxy may open for its unauthenticated
// clients: only what the server's ODBC configuration registers. A client
// that could name any driver file, or any database file, could make the
// server load a library of its choice or open files that are not databases.
//
// - Without a connection string, the data source name must be a user or
//   system data source of the server, and hold no ';', '{' or '}'.
// - A connection string is split into its attributes (values may be
//   enclosed in braces). DRIVER must name a driver registered in
//   odbcinst.ini, DSN a registered data source; DATABASE and DBQ (the
//   database file of file-based drivers) must repeat the value that a
//   registered data source sets for one of them; FILEDSN and SAVEFILE are
//   refused, and so is any other value that holds a path ('/' or '\').
//
// Called under the request lock (it asks the ODBC access library, which
// takes no lock of its own).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::authserver {

// Empty when the data source may be opened; otherwise the refusal text.
std::string CheckDataSource(std::string_view dsn, std::string_view connect);

// The absolute DATABASE and DBQ values of the registered data sources, each
// once: the only files that SQL run for a client may change.
std::vector<std::string> RegisteredDatabaseFiles();

// The files the driver manager reads its configuration from (odbcinst.ini,
// the system and the user's odbc.ini) and the library files of the
// registered drivers and of the data sources that name a driver by its
// path: those that exist, each once.
std::vector<std::string> OdbcConfigurationFiles();

// The TCP ports that the registered data sources name ("Port"), each once.
std::vector<std::uint16_t> RegisteredPorts();

} // namespace tw::authserver
