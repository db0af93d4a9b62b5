#pragma once
// What the archive tests share: one private ODBC configuration for the whole
// program (unixODBC reads its configuration once per process), data sources
// added to it, and a database of the test's own tables over the base.

#include "console/archive/CODBCDatabaseBase.h"
#include "testing/OdbcTestFolder.h"

#include <QString>

#include <string>

namespace tw::archive::test {

// Made at its first use, in the TMPDIR of that moment: a test program whose
// tests each have a home of their own (TempHome) makes it before the first
// one, in a suite's SetUpTestSuite (MainFrameFixture does), or the first
// test's home takes it away.
testsupport::OdbcTestFolder& sharedOdbcFolder();
// The system data sources file and the user one ($ODBCINI).
std::string systemDataSourcesFile();
std::string userDataSourcesFile();
// Appends a section to a data sources file that has none of that name.
void addDataSource(const std::string& file, const std::string& name, const std::string& body);
// A fresh database file in the configuration's folder.
std::string freshDatabase(const std::string& stem);

// The program's two data sources files, put back when it goes
// (testsupport::KeptDataSources): a data source that a database defines
// during the test under one of the console's fixed names, such as "Tarnwell
// Archive", must not lead a later test to this test's database file.
class KeptDataSources : public testsupport::KeptDataSources {
public:
    KeptDataSources()
        : testsupport::KeptDataSources(sharedOdbcFolder())
    {
    }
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
