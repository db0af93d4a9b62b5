#pragma once
// A private ODBC configuration for tests: a temporary folder with its own
// odbcinst.ini (the SQLite 3 and PostgreSQL drivers) and odbc.ini, and
// ODBCSYSINI, HOME and XDG_DATA_HOME pointing into it, so nothing outside
// the folder is read or written. The folder is removed on destruction.

#include <string>
#include <utility>
#include <vector>

namespace tw::odbc::test {

class OdbcTestFolder {
public:
    OdbcTestFolder();
    ~OdbcTestFolder();
    OdbcTestFolder(const OdbcTestFolder&) = delete;
    OdbcTestFolder& operator=(const OdbcTestFolder&) = delete;

    const std::string& path() const { return m_path; }
    // Adds a system data source on the SQLite 3 driver for database `file`.
    void addSqliteDataSource(const std::string& name, const std::string& file);
    // The contents of odbc.ini.
    std::string dataSourceFile() const;

private:
    std::string m_path;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

} // namespace tw::odbc::test
