#pragma once
// CODBCDataSourceList: the data sources defined on this computer with the
// description of each one's driver, listed once at construction (user data
// sources first, then system ones, as the flags ask) and sorted by name in
// the ordinal order of their characters. A listing failure keeps what was
// listed before it; the error text holds the failure or the return code
// that ended the last pass ("::SQLDataSources() error 100" after a normal
// listing). Any thread.

#include <QString>
#include <QStringList>

namespace tw::archive {

class CODBCDataSourceList {
public:
    CODBCDataSourceList(bool system, bool user);

    QString m_strError;
    QStringList m_astrDescriptions; // in step with the names
    QStringList m_astrNames;
};

} // namespace tw::archive
