#pragma once
// A private ODBC configuration (see OdbcConfiguration.h) with the installed
// SQLite 3 and PostgreSQL (Unicode and ANSI) drivers: nothing outside its folder is read or
// written, the folder is removed and the environment restored on
// destruction.

#include "testing/OdbcConfiguration.h"

#include <string>
#include <utility>
#include <vector>

namespace tw::testsupport {

class OdbcTestFolder {
public:
    OdbcTestFolder();
    OdbcTestFolder(const OdbcTestFolder&) = delete;
    OdbcTestFolder& operator=(const OdbcTestFolder&) = delete;

    // The configuration's folder; the home is its "home" folder.
    const std::string& path() const { return m_path; }
    // Adds a system data source on the SQLite 3 driver for database `file`.
    void addSqliteDataSource(const std::string& name, const std::string& file);
    // The contents of odbc.ini.
    std::string dataSourceFile() const;

private:
    testsupport::OdbcConfiguration m_configuration;
    std::string m_path;
};

// The variables (ODBCSYSINI, ODBCINI, with their values) that give a child
// process a private ODBC configuration in `folder`, which this makes: the
// drivers of OdbcTestFolder and no data source yet. For a test that starts
// a program which defines data sources of its own, such as the console,
// where an OdbcTestFolder's private home would move the test's own files.
std::vector<std::pair<std::string, std::string>> PrivateOdbcVariables(const std::string& folder);

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

} // namespace tw::testsupport
