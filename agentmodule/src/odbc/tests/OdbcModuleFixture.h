#pragma once
// Tests of the ODBC wrappers against a real SQLite data source ("module_test")
// in the private ODBC configuration of the program; every test starts with
// an empty database. The user data source "module_user" exists too.

#include "agentmodule/src/odbc/LibraryArguments.h"
#include "testing/OdbcTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::quenra::odbc::test {

class OdbcModuleFixture : public testing::Test {
protected:
    static constexpr const char* kDsn = "module_test";
    static constexpr const char* kUserDsn = "module_user";

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static tw::testsupport::OdbcTestFolder& folder();
    static std::string databaseFile() { return folder().path() + "/module.db"; }

    // Runs SQL that must succeed.
    static void execute(const std::string& sql);
    // The rows of a select statement, each value as text (NULL as empty),
    // read with the library's cursor.
    static std::vector<Texts> rows(const std::string& select);
};

} // namespace tw::quenra::odbc::test
