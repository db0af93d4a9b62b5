// The SQLite header check on what a path leads to, while other programs may
// change what the path leads to.

#include "libs/odbc/src/SqliteBackup.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "testing/TempFolder.h"
#include "testing/WriterlessFifo.h"

namespace tw::odbc {
namespace sqlite_backup_test {

class SqliteHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.write("db", std::string("SQLite format 3\0", 16) + std::string(4080, '\0'));
        m_folder.write("text", "SQLite format 2 and more");
        m_folder.makeFolder("folder");
        ASSERT_TRUE(m_fifo.made());
    }

    // `path` made a symbolic link to `target` in one step.
    void pointAt(const std::string& path, const std::string& target) const
    {
        const std::string made = path + ".new";
        ::unlink(made.c_str());
        ASSERT_EQ(::symlink(target.c_str(), made.c_str()), 0);
        ASSERT_EQ(std::rename(made.c_str(), path.c_str()), 0);
    }

    testsupport::TempFolder m_folder { "tw-sqlite-header" };
    testsupport::WriterlessFifo m_fifo { m_folder.file("fifo") };
};

TEST_F(SqliteHeaderTest, OnlyARegularFileWithTheHeaderIsADatabase)
{
    const std::pair<const char*, bool> rows[]
        = { { "db", true }, { "text", false }, { "folder", false }, { "fifo", false }, { "missing", false } };
    for (const auto& [name, database] : rows) {
        EXPECT_EQ(isSqliteDatabase(m_folder.file(name)), database) << name;
        pointAt(m_folder.file("link"), m_folder.file(name));
        EXPECT_EQ(isSqliteDatabase(m_folder.file("link")), database) << "link to " << name;
    }
}

// A path that another program turns from a database into a FIFO and back
// while it is looked at: the FIFO is never opened, where an open of it would
// wait for a writer.
TEST_F(SqliteHeaderTest, AFifoPutAtThePathMeanwhileIsNeverOpened)
{
    const std::string path = m_folder.file("path");
    pointAt(path, m_folder.file("db"));
    EXPECT_TRUE(m_fifo.NeverOpenedBy([&] {
        std::atomic<bool> done { false };
        std::thread changer([&] {
            for (bool fifo = true; !done; fifo = !fifo)
                pointAt(path, m_folder.file(fifo ? "fifo" : "db"));
        });
        for (int round = 0; round < 1000; ++round)
            (void)isSqliteDatabase(path);
        done = true;
        changer.join();
    }));
}

} // namespace sqlite_backup_test
} // namespace tw::odbc
