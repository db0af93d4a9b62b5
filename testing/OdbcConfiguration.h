#pragma once
// A private ODBC configuration: a temporary folder with its own
// odbcinst.ini (the drivers given) and odbc.ini (system data sources), and
// a private home (see TempHome) whose .odbc.ini holds the user data
// sources. ODBCSYSINI and ODBCINI point at them, so the driver manager
// reads and writes nothing outside the folder. The variables get back
// their old values and the folder is removed when the object goes away.
// Build it on the main thread before threads start.

#include "testing/EnvironmentOverride.h"
#include "testing/TempHome.h"

#include <string>
#include <utility>
#include <vector>

namespace tw::testsupport {

// Writes the files of a private ODBC configuration into `folder`, made when
// missing: odbcinst.ini with `drivers`, and an odbc.ini without data
// sources. Returns the variables (ODBCSYSINI, ODBCINI, with their values)
// that point the driver manager at them, `userDataSources` being the file
// of the user data sources.
std::vector<std::pair<std::string, std::string>> WriteOdbcConfiguration(
    const std::string& folder, const std::string& drivers, const std::string& userDataSources);

class OdbcConfiguration {
public:
    // `drivers`: the text of odbcinst.ini.
    explicit OdbcConfiguration(const std::string& drivers);

    const TempFolder& folder() const { return m_home.root(); }
    // The file of the system data sources (odbc.ini).
    std::string systemDataSources() const { return folder().file("odbc.ini"); }
    // The file of the user data sources ($HOME/.odbc.ini).
    std::string userDataSources() const { return m_home.home() + "/.odbc.ini"; }

private:
    TempHome m_home;
    EnvironmentOverride m_environment;
};

} // namespace tw::testsupport
