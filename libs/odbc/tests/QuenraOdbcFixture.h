#pragma once
// The black-box fixture: the library loaded with dlopen, a private ODBC
// configuration with the data source "tarnwell_test" on a SQLite database
// that every test starts empty, and helpers for the multi-string lists.

#include "libs/odbc/tests/QuenraOdbcApi.h"
#include "testing/OdbcTestFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc::test {

// The library's exports; loaded on first use.
const QuenraOdbcApi& api();

// A multi-string to hand to the library.
std::string multiString(std::initializer_list<std::string_view> entries);
// The entries of a multi-string up to its first empty entry, or exactly
// `count` entries (empty entries, such as NULL values, included).
std::vector<std::string> entriesOf(const char* list);
std::vector<std::string> entriesOf(const char* list, size_t count);

// A list or text the library returns through a char** argument, handed back
// to ODBCFreeString when the holder ends.
class Returned {
public:
    Returned() = default;
    ~Returned() { api().freeString(m_text); }
    Returned(const Returned&) = delete;
    Returned& operator=(const Returned&) = delete;

    // For the next call: a text still held is handed back first.
    char** out()
    {
        api().freeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    const char* get() const { return m_text; }
    std::vector<std::string> entries() const { return entriesOf(m_text); }
    std::vector<std::string> entries(size_t count) const { return entriesOf(m_text, count); }

private:
    char* m_text = nullptr;
};

class SqliteFixture : public testing::Test {
protected:
    static constexpr const char* kDsn = "tarnwell_test";

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One configuration for the whole test program (see the source).
    static testsupport::OdbcTestFolder& folder();
    static std::string databaseFile() { return folder().path() + "/test.db"; }

    // Runs SQL that must succeed.
    void execute(const std::string& sql);
    // Every row of `source` (a table or "select ...") through the read cursor;
    // `columns` entries per row.
    std::vector<std::vector<std::string>> readAll(
        const std::string& source, size_t columns, const std::string& filter = "");
    std::string error() const { return m_error; }

    char m_error[512] = {};
};

} // namespace tw::odbc::test
