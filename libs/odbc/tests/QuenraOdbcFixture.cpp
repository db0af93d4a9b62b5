/*
 * Gives the tests one loaded copy of the library, converters for its NUL-separated lists, and a
 * fixture around a SQLite file. Calls go through the table that api() returns, and the library's
 * read cursor is shared state: readPrepare opens it, readNext steps it without a handle, and
 * readEnd must close it. The configuration folder lasts for the whole program, while the database
 * file is removed before each test.
 */
#include "libs/odbc/tests/QuenraOdbcFixture.h"

#include <cstdio>
#include <cstring>

namespace tw::odbc::test {

const QuenraOdbcApi& api()
{
    static QuenraOdbcApi loaded = [] {
        QuenraOdbcApi functions;
        char reason[512];
        if (!quenraOdbcLoad(QUENRA_ODBC_LIBRARY, &functions, reason, sizeof(reason))) {
            ADD_FAILURE() << "cannot load " << QUENRA_ODBC_LIBRARY << ": " << reason;
            // Without the function table there is nothing to return, so the program ends once the
            // reason is reported.
            std::abort();
        }
        return functions;
    }();
    return loaded;
}

std::string multiString(std::initializer_list<std::string_view> entries)
{
    std::string list;
    for (const std::string_view entry : entries) {
        list += entry;
        list += '\0';
    }
    // The extra NUL is the empty entry that ends the list: { "5", "7" } becomes 5\0 7\0 \0,
    // without the spaces.
    list += '\0';
    return list;
}

std::vector<std::string> entriesOf(const char* list)
{
    std::vector<std::string> entries;
    while (list && *list) {
        entries.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return entries;
}

std::vector<std::string> entriesOf(const char* list, size_t count)
{
    std::vector<std::string> entries;
    // The count alone ends this walk, so it must not exceed the entries really in the list. For
    // "A", "", "7" a count of 3 gives all three, where the overload above stops after "A".
    for (size_t i = 0; list && i < count; ++i) {
        entries.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return entries;
}

testsupport::OdbcTestFolder& SqliteFixture::folder()
{
    // unixODBC takes the configuration it first reads for the whole process,
    // and the library keeps its ODBC environment for its life: every suite of
    // the program shares one configuration.
    static testsupport::OdbcTestFolder shared;
    return shared;
}

void SqliteFixture::SetUpTestSuite()
{
    // The first suite of the program adds the data source.
    if (folder().dataSourceFile().find(std::string("[") + kDsn + "]") == std::string::npos)
        folder().addSqliteDataSource(kDsn, databaseFile());
}

void SqliteFixture::TearDownTestSuite()
{
    api().readEnd();
}

void SqliteFixture::SetUp()
{
    std::remove(databaseFile().c_str());
}

void SqliteFixture::TearDown()
{
    // A test that stopped in the middle of its reading would otherwise leave its cursor open for
    // the next one.
    api().readEnd();
}

void SqliteFixture::execute(const std::string& sql)
{
    char error[512] = {};
    // A failed assertion returns from this function only; the calling test carries on.
    ASSERT_EQ(api().executeSql(kDsn, "", sql.c_str(), error), 1) << sql << ": " << error;
}

std::vector<std::vector<std::string>> SqliteFixture::readAll(
    const std::string& source, size_t columns, const std::string& filter)
{
    std::vector<std::vector<std::string>> rows;
    char error[512] = {};
    EXPECT_EQ(api().readPrepare(kDsn, "", source.c_str(), filter.c_str(), error), 1) << error;
    for (;;) {
        // A fresh holder for each row frees that row's list at the end of the pass, after
        // entries() has copied it.
        Returned values;
        if (!api().readNext(values.out(), error)) {
            break;
        }
        rows.push_back(values.entries(columns));
    }
    // readNext returns 0 both at the end and on failure, so only this text shows that the rows are
    // complete.
    EXPECT_STREQ(error, "No more records.");
    api().readEnd();
    return rows;
}

} // namespace tw::odbc::test
