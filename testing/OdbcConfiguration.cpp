#include "testing/OdbcConfiguration.h"

namespace tw::testsupport {

OdbcConfiguration::OdbcConfiguration(const std::string& drivers)
{
    Folder().Write("odbcinst.ini", drivers);
    Folder().Write("odbc.ini", "");
    m_environment.Set("ODBCSYSINI", Folder().Path().string());
    m_environment.Set("ODBCINI", UserDataSources());
}

} // namespace tw::testsupport
