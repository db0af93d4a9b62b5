/*
 * Builds a private ODBC configuration around a fixed driver list, adds SQLite data sources to it,
 * and saves and restores its data source files around a test. The same driver text serves
 * OdbcTestFolder, which changes this process's environment, and PrivateOdbcVariables, which only
 * returns variables for a child. A KeptDataSources has to be destroyed before its OdbcTestFolder,
 * because it writes back into that folder.
 */
#include "testing/OdbcTestFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw::testsupport {

namespace {

// The section names are what others refer to: addSqliteDataSource writes Driver=SQLite3, and
// PostgresServer's connect string names PostgreSQL Unicode. Renaming a section here breaks those
// references.
constexpr const char* kDrivers = "[SQLite3]\n"
                                 "Description=SQLite3 ODBC Driver\n"
                                 "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
                                 "Setup=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
                                 "Threading=2\n"
                                 "\n"
                                 "[PostgreSQL Unicode]\n"
                                 "Description=PostgreSQL ODBC driver (Unicode version)\n"
                                 "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"
                                 "\n"
                                 "[PostgreSQL ANSI]\n"
                                 "Description=PostgreSQL ODBC driver (ANSI version)\n"
                                 "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so\n";

} // namespace

OdbcTestFolder::OdbcTestFolder()
    : m_configuration(kDrivers)
    , m_path(m_configuration.folder().path().string())
{
}

void OdbcTestFolder::addSqliteDataSource(const std::string& name, const std::string& file)
{
    // Appends a section and leaves earlier ones alone; adding the same name twice leaves two
    // sections of that name in the file.
    std::ofstream(m_configuration.systemDataSources(), std::ios::app)
        << "[" << name << "]\nDriver=SQLite3\nDescription=Test data source " << name << "\nDatabase=" << file
        << "\nSyncPragma=OFF\n\n";
}

std::string OdbcTestFolder::dataSourceFile() const
{
    return readFile(m_configuration.systemDataSources());
}

KeptDataSources::KeptDataSources(const OdbcTestFolder& folder)
    : m_system(keep(folder.systemDataSources()))
    , m_user(keep(folder.userDataSources()))
{
}

KeptDataSources::~KeptDataSources()
{
    putBack(m_user);
    putBack(m_system);
}

KeptDataSources::Kept KeptDataSources::keep(const std::string& file)
{
    // A missing file is kept apart from an empty one, so that putBack removes the first and
    // rewrites the second as empty.
    if (!std::filesystem::exists(file))
        return { file, std::nullopt };
    return { file, readFile(file) };
}

void KeptDataSources::putBack(const Kept& kept)
{
    if (kept.contents) {
        writeFile(kept.file, *kept.contents);
    } else {
        // This runs from a destructor, so the overload that reports through an error code is used;
        // the file may also never have been created.
        std::error_code ignored;
        std::filesystem::remove(kept.file, ignored);
    }
}

std::vector<std::pair<std::string, std::string>> PrivateOdbcVariables(const std::string& folder)
{
    // The user file is only named here, not created.
    return WriteOdbcConfiguration(folder, kDrivers, folder + "/user-odbc.ini");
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
    // Opening truncates, so shorter contents leave no tail of the old file.
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace tw::testsupport
