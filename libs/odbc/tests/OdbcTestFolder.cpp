/*
 * Gives each test run its own ODBC configuration by making a uniquely named folder, writing the
 * driver and data source files into it and pointing the process environment there. Data sources
 * are appended to odbc.ini afterwards and can be read back as text. The variables apply to the
 * whole process, so the object has to exist before the code under test makes its ODBC calls.
 */
#include "libs/odbc/tests/OdbcTestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tw::odbc::test {

namespace {

constexpr const char* kDrivers = "[SQLite3]\n"
                                 "Description=SQLite3 ODBC Driver\n"
                                 "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
                                 "Setup=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
                                 "Threading=2\n"
                                 "\n"
                                 "[PostgreSQL Unicode]\n"
                                 "Description=PostgreSQL ODBC driver (Unicode version)\n"
                                 "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n";

} // namespace

OdbcTestFolder::OdbcTestFolder()
{
    // mkdtemp replaces the six X's in place, so the pattern is a modifiable string and holds the
    // real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quenra-odbc.XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
    std::filesystem::create_directory(m_path + "/home");
    writeFile(m_path + "/odbcinst.ini", kDrivers);
    writeFile(m_path + "/odbc.ini", "");
    setenv("ODBCSYSINI", m_path.c_str(), 1);
    setenv("HOME", (m_path + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
    // ODBCINI would take precedence as the user's data source file and could name one outside the
    // folder.
    unsetenv("ODBCINI");
}

OdbcTestFolder::~OdbcTestFolder()
{
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void OdbcTestFolder::addSqliteDataSource(const std::string& name, const std::string& file)
{
    // The temporary stream closes at the end of the statement, so the new section is on disk
    // before the method returns.
    std::ofstream(m_path + "/odbc.ini", std::ios::app)
        << "[" << name << "]\nDriver=SQLite3\nDescription=Test data source " << name << "\nDatabase=" << file
        << "\nSyncPragma=OFF\n\n";
}

std::string OdbcTestFolder::dataSourceFile() const
{
    return readFile(m_path + "/odbc.ini");
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace tw::odbc::test
