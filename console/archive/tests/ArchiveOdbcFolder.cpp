#include "console/archive/tests/ArchiveOdbcFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tw::archive::test {

testsupport::OdbcTestFolder& sharedOdbcFolder()
{
    static testsupport::OdbcTestFolder folder;
    return folder;
}

std::string systemDataSourcesFile()
{
    return sharedOdbcFolder().path() + "/odbc.ini";
}

std::string userDataSourcesFile()
{
    sharedOdbcFolder();
    const char* file = std::getenv("ODBCINI");
    return file ? file : "";
}

void addDataSource(const std::string& file, const std::string& name, const std::string& body)
{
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

KeptDataSources::KeptDataSources()
    : m_system(keep(systemDataSourcesFile()))
    , m_user(keep(userDataSourcesFile()))
{
}

KeptDataSources::~KeptDataSources()
{
    putBack(m_user);
    putBack(m_system);
}

KeptDataSources::Kept KeptDataSources::keep(const std::string& file)
{
    if (!std::filesystem::exists(file)) {
        return { file, std::nullopt };
    }
    return { file, testsupport::readFile(file) };
}

void KeptDataSources::putBack(const Kept& kept)
{
    if (kept.contents) {
        testsupport::writeFile(kept.file, *kept.contents);
    } else {
        std::error_code ignored;
        std::filesystem::remove(kept.file, ignored);
    }
}

} // namespace tw::archive::test
