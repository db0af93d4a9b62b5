/*
 * Keeps one ODBC configuration for the whole program and edits its data source files as text.
 */
#include "console/archive/tests/ArchiveOdbcFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace tw::archive::test {

testsupport::OdbcTestFolder& sharedOdbcFolder()
{
    static testsupport::OdbcTestFolder folder;
    return folder;
}

std::string systemDataSourcesFile()
{
    return sharedOdbcFolder().systemDataSources();
}

std::string userDataSourcesFile()
{
    // The folder comes first, so ODBCINI is read after it is made.
    sharedOdbcFolder();
    const char* file = std::getenv("ODBCINI");
    return file ? file : "";
}

void addDataSource(const std::string& file, const std::string& name, const std::string& body)
{
    // The whole header line is compared, so "[lite Archive 1]" is not found in "[lite Archive
    // 12]".
    if (testsupport::readFile(file).find("[" + name + "]\n") == std::string::npos) {
        std::ofstream(file, std::ios::app) << "[" << name << "]\n" << body << "\n";
    }
}

std::string freshDatabase(const std::string& stem)
{
    const std::string file = sharedOdbcFolder().path() + "/" + stem + ".db";
    std::remove(file.c_str());
    return file;
}

} // namespace tw::archive::test
