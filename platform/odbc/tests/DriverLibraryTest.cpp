#include "platform/odbc/DriverLibrary.h"

#include "platform/odbc/OdbcConnection.h"
#include "testing/OdbcTestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw::odbc {
namespace driver_library_test {

// One configuration for the whole program: unixODBC reads it once per process.
testsupport::OdbcTestFolder& folder()
{
    static testsupport::OdbcTestFolder configuration;
    return configuration;
}

constexpr const char* kSqlite = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The library found before connecting is the one the driver manager loads:
// only that one opens the connection.
TEST(DriverLibraryTest, FindsTheLibraryTheDriverManagerLoads)
{
    const std::string database = folder().path() + "/lookup.db";
    folder().addSqliteDataSource("by_name", database);
    // The same name as a user data source on the library's path, and as a
    // system one on a library that does not exist: the user's comes first.
    std::ofstream(folder().systemDataSources(), std::ios::app)
        << "[by_path]\nDriver=/nonexistent/driver.so\nDatabase=" << database << "\n\n";
    std::ofstream(folder().userDataSources(), std::ios::app)
        << "[by_path]\nDriver=" << kSqlite << "\nDatabase=" << database << "\n\n";
    for (const std::string& connect : { "DRIVER=SQLite3;Database=" + database, "DRIVER={SQLite3};Database=" + database,
             "DRIVER=" + std::string(kSqlite) + ";Database=" + database, std::string("DSN=by_name"),
             "Database=" + database + ";DSN=by_path;" }) {
        EXPECT_EQ(driverLibrary(connect), kSqlite) << connect;
        OdbcConnection connection;
        const Status opened = connection.open(connect);
        ASSERT_TRUE(opened) << connect << ": " << opened.message();
    }
    EXPECT_EQ(
        driverLibrary("DRIVER={PostgreSQL Unicode};Server=127.0.0.1"), "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");
}

TEST(DriverLibraryTest, FindsNoneForAnUndefinedDataSource)
{
    folder();
    for (const char* connect : { "DSN=nosuch", "Database=/tmp/x.db", "" }) {
        EXPECT_EQ(driverLibrary(connect), std::nullopt) << connect;
    }
}

} // namespace driver_library_test
} // namespace tw::odbc
