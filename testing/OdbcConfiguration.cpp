#include "testing/OdbcConfiguration.h"

namespace tw::testsupport {

OdbcConfiguration::OdbcConfiguration(const std::string& drivers)
{
    folder().write("odbcinst.ini", drivers);
    folder().write("odbc.ini", "");
    m_environment.set("ODBCSYSINI", folder().path().string());
    m_environment.set("ODBCINI", userDataSources());
}

} // namespace tw::testsupport
