#pragma once
// What the archive tests share: one private ODBC configuration for the whole
// program (unixODBC reads its configuration once per process), data sources
// added to it, and a database of the test's own tables over the base.

#include "console/archive/CODBCDatabaseBase.h"
#include "testing/OdbcTestFolder.h"

#include <QString>

#include <optional>
#include <string>

namespace tw::archive::test {

testsupport::OdbcTestFolder& sharedOdbcFolder();
// The system data sources file and the user one ($ODBCINI).
std::string systemDataSourcesFile();
std::string userDataSourcesFile();
// Appends a section to a data sources file that has none of that name.
void addDataSource(const std::string& file, const std::string& name, const std::string& body);
// A fresh database file in the configuration's folder.
std::string freshDatabase(const std::string& stem);

// Holds the two data sources files as they are and puts them back when it
// goes: a data source that a database defines during the test (under one of
// the console's fixed names, such as "Tarnwell Archive") would otherwise
// stay in the program's configuration over this test's database file, and
// a later test opening that name would reach that file instead of its own.
class KeptDataSources {
public:
    KeptDataSources();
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

// A database whose CheckTables checks the tables handed to it.
class TestDatabase : public CODBCDatabaseBase {
public:
    using CODBCDatabaseBase::CODBCDatabaseBase;
    bool CheckTables() override { return true; }
    // Runs SQL on the own connection; true on success.
    bool Run(const QString& sql)
    {
        const auto lock = Lock();
        return Database() && Database()->executeDirect(sql.toStdString()).isOk();
    }
};

} // namespace tw::archive::test
