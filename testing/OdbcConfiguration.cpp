/*
 * Writes the ini files of a private ODBC setup and applies the variables that select them to this
 * process. Writing and applying are separate, so a caller can pass the variables to a child
 * instead.
 */
#include "testing/OdbcConfiguration.h"

#include <filesystem>
#include <fstream>

namespace tw::testsupport {

std::vector<std::pair<std::string, std::string>> WriteOdbcConfiguration(
    const std::string& folder, const std::string& drivers, const std::string& userDataSources)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/odbcinst.ini", std::ios::binary) << drivers;
    // Opening the stream is enough to create the file, or to empty one left from before.
    std::ofstream(folder + "/odbc.ini", std::ios::binary);
    return { { "ODBCSYSINI", folder }, { "ODBCINI", userDataSources } };
}

OdbcConfiguration::OdbcConfiguration(const std::string& drivers)
{
    // The home is declared before the environment member, so on destruction the variables are
    // dealt with while the folder still exists.
    for (const auto& [name, value] : WriteOdbcConfiguration(folder().path().string(), drivers, userDataSources()))
        m_environment.set(name, value);
}

} // namespace tw::testsupport
