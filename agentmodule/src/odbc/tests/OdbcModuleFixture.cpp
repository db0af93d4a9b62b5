/*
 * Gives the ODBC tests one SQLite configuration per process and an emptied database per test. The
 * suite setup registers both data sources, and the database file is removed before a test runs, so
 * the next connection starts a new one. Tests then fill it through execute and look at it through
 * rows, which takes the library's cursor from prepare to end.
 */
#include "agentmodule/src/odbc/tests/OdbcModuleFixture.h"

#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tw::quenra::odbc::test {

tw::testsupport::OdbcTestFolder& OdbcModuleFixture::folder()
{
    // unixODBC keeps the configuration it first reads for the whole process:
    // every suite of the program shares this one.
    static tw::testsupport::OdbcTestFolder shared;
    return shared;
}

void OdbcModuleFixture::SetUpTestSuite()
{
    // The folder outlives a suite, so a later suite finds the section already there and must not
    // append either source again.
    if (folder().dataSourceFile().find(std::string("[") + kDsn + "]") != std::string::npos)
        return;
    folder().addSqliteDataSource(kDsn, databaseFile());
    std::ofstream(folder().path() + "/home/.odbc.ini", std::ios::app)
        << "[" << kUserDsn << "]\nDriver=SQLite3\nDatabase=" << folder().path() << "/user.db\n\n";
}

void OdbcModuleFixture::SetUp()
{
    std::remove(databaseFile().c_str());
}

void OdbcModuleFixture::TearDown()
{
    // The cursor belongs to the library, not to the test object, so one left open would carry over
    // into the next test.
    ODBCxReadEnd();
}

void OdbcModuleFixture::execute(const std::string& sql)
{
    char error[512] = {};
    ASSERT_EQ(ODBCExecuteSQL(kDsn, "", sql.c_str(), error), 1) << sql << ": " << error;
}

std::vector<Texts> OdbcModuleFixture::rows(const std::string& select)
{
    std::vector<Texts> result;
    char error[512] = {};
    EXPECT_EQ(ODBCxReadPrepare(kDsn, "", select.c_str(), "", error), 1) << error;
    char count[16] = {};
    char* names = nullptr;
    ODBCxReadColumns(count, &names);
    ODBCFreeString(names);
    const int columns = std::atoi(count);
    for (;;) {
        char* values = nullptr;
        if (!ODBCxReadNext(&values, error))
            break;
        Texts row;
        const char* entry = values;
        // A row comes as consecutive NUL-terminated texts: "1", "" and "5" are the bytes 1 NUL NUL
        // 5 NUL. The column count ends the loop, since an empty value looks no different from an
        // end mark.
        for (int i = 0; i < columns; ++i) {
            row.emplace_back(entry);
            entry += std::strlen(entry) + 1;
        }
        ODBCFreeString(values);
        result.push_back(row);
    }
    ODBCxReadEnd();
    return result;
}

} // namespace tw::quenra::odbc::test
