/*
 * Checks which names and descriptions a CODBCDataSourceList holds once constructed, and in what
 * order. The suite setup writes a shared set of sources to the system and user files; each test
 * then builds a list from two flags, system first and user second, and reads its names,
 * descriptions and error text. Because the configuration outlives the suite, the tests look for
 * their own names instead of expecting an exact list.
 */
#include "console/archive/CODBCDataSourceList.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"

#include <gtest/gtest.h>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_data_source_list_test {

class DataSourceListFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Added once: the configuration lives as long as the program.
        if (testsupport::readFile(test::systemDataSourcesFile()).find("[list_b]") != std::string::npos) {
            // list_b is the first source written and stands for the whole set, so a repeated run
            // of the suite adds nothing twice.
            return;
        }
        // Written out of order: a listing in file order would put list_b first and fail the
        // ordinal check.
        for (const char* name : { "list_b", "list_A", "list_a" }) {
            test::addDataSource(test::systemDataSourcesFile(), name,
                std::string("Driver=SQLite3\nDescription=") + name + "\nDatabase=/nonexistent.db\n");
        }
        test::addDataSource(test::systemDataSourcesFile(), kLongName, "Driver=SQLite3\nDatabase=/nonexistent.db\n");
        test::addDataSource(test::systemDataSourcesFile(), kLongerName, "Driver=SQLite3\n");
        // Sorts after both long names, so it goes missing if either of them stops the listing.
        test::addDataSource(test::systemDataSourcesFile(), "list_z_after_long", "Driver=SQLite3\n");
        test::addDataSource(test::userDataSourcesFile(), "list_user", "Driver=PostgreSQL Unicode\n");
    }

    static inline const std::string kLongName = "list_long_" + std::string(190, 'x'); // 200 characters
    // Longer than the first buffer the listing reads names into.
    static inline const std::string kLongerName = "list_longer_" + std::string(388, 'y');
};

TEST_F(DataSourceListFixture, ListsSystemSourcesInOrdinalOrderWithTheirDrivers)
{
    const CODBCDataSourceList list(true, false);
    // 100 is SQL_NO_DATA, the normal end of an enumeration, so a complete listing still leaves
    // this text.
    EXPECT_EQ(list.m_strError, u"::SQLDataSources() error 100"_s);
    ASSERT_EQ(list.m_astrNames.size(), list.m_astrDescriptions.size());
    QStringList sorted = list.m_astrNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(list.m_astrNames, sorted);
    const qsizetype upper = list.m_astrNames.indexOf(u"list_A"_s);
    ASSERT_GE(upper, 0);
    // The three must be neighbours: a system source named list_B would fall between list_A and
    // list_a and fail this.
    EXPECT_EQ(list.m_astrNames.mid(upper, 3), (QStringList { u"list_A"_s, u"list_a"_s, u"list_b"_s }));
    for (qsizetype index = 0; index < list.m_astrNames.size(); ++index) {
        if (list.m_astrNames[index].startsWith(u"list_"_s)) {
            // The driver wins over the Description that list_b and its like also carry.
            EXPECT_EQ(list.m_astrDescriptions[index], u"SQLite3"_s) << list.m_astrNames[index].toStdString();
        }
    }
    EXPECT_FALSE(list.m_astrNames.contains(u"list_user"_s));
}

TEST_F(DataSourceListFixture, ALongNameIsListedWholeAndDoesNotEndTheListing)
{
    const CODBCDataSourceList list(true, false);
    EXPECT_TRUE(list.m_astrNames.contains(QString::fromStdString(kLongName)));
    EXPECT_TRUE(list.m_astrNames.contains(QString::fromStdString(kLongerName)));
    EXPECT_TRUE(list.m_astrNames.contains(u"list_z_after_long"_s));
}

// The driver manager's own enumeration ends where its 4 KB of names ends.
TEST_F(DataSourceListFixture, ListsEverySourcePastTheFirstFourKilobytesOfNames)
{
    const test::KeptDataSources kept;
    // The names alone take 300 * 11 + 790 digits = 4090 characters; the two long names add 600 and
    // pass 4096.
    for (int source = 0; source < 300; ++source) {
        test::addDataSource(test::systemDataSourcesFile(), "list_crowd_" + std::to_string(source), "Driver=SQLite3\n");
    }
    // With no Driver entry, the Description text is what gets listed.
    test::addDataSource(test::systemDataSourcesFile(), "list_past_crowd", "Description=Last one\n");
    const CODBCDataSourceList list(true, false);
    EXPECT_EQ(list.m_strError, u"::SQLDataSources() error 100"_s);
    const qsizetype last = list.m_astrNames.indexOf(u"list_past_crowd"_s);
    ASSERT_GE(last, 0);
    EXPECT_EQ(list.m_astrDescriptions[last], u"Last one"_s);
    EXPECT_TRUE(list.m_astrNames.contains(u"list_crowd_299"_s));
    EXPECT_TRUE(list.m_astrNames.contains(u"list_b"_s));
}

TEST_F(DataSourceListFixture, ListsUserSourcesAloneAndBothTogether)
{
    const CODBCDataSourceList user(false, true);
    const qsizetype own = user.m_astrNames.indexOf(u"list_user"_s);
    ASSERT_GE(own, 0);
    EXPECT_EQ(user.m_astrDescriptions[own], u"PostgreSQL Unicode"_s);
    EXPECT_FALSE(user.m_astrNames.contains(u"list_b"_s));
    const CODBCDataSourceList both(true, true);
    EXPECT_TRUE(both.m_astrNames.contains(u"list_user"_s));
    EXPECT_TRUE(both.m_astrNames.contains(u"list_b"_s));
    // With neither kind requested, even the end-of-data text is absent.
    const CODBCDataSourceList none(false, false);
    EXPECT_TRUE(none.m_astrNames.isEmpty());
    EXPECT_TRUE(none.m_strError.isEmpty());
}

} // namespace codbc_data_source_list_test
} // namespace tw::archive
