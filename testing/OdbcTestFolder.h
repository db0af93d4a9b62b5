#pragma once
// A private ODBC configuration (see OdbcConfiguration.h) with the installed
// SQLite 3 and PostgreSQL (Unicode and ANSI) drivers: nothing outside its folder is read or
// written, the folder is removed and the environment restored on
// destruction.

#include "testing/OdbcConfiguration.h"

#include <optional>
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
    // The files of the system data sources (odbc.ini) and the user ones.
    std::string systemDataSources() const { return m_configuration.systemDataSources(); }
    std::string userDataSources() const { return m_configuration.userDataSources(); }

private:
    testsupport::OdbcConfiguration m_configuration;
    std::string m_path;
};

// Holds a configuration's two data sources files as they are and puts them
// back when it goes: a data source that a test defines (through the code
// under test, under a fixed name) would otherwise stay in the program's
// configuration over this test's database file, and a later test, or the
// same test repeated in the program, would find it there.
class KeptDataSources {
public:
    explicit KeptDataSources(const OdbcTestFolder& folder);
    ~KeptDataSources();
    KeptDataSources(const KeptDataSources&) = delete;
    KeptDataSources& operator=(const KeptDataSources&) = delete;

private:
    struct Kept {
        std::string file;
        std::optional<std::string> contents; // nothing when the file was missing
    };
    static Kept keep(const std::string& file);
    static void putBack(const Kept& kept);

    Kept m_system;
    Kept m_user;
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
