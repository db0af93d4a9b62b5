// A second process holds the file with an exclusive advisory lock, as a
// writer of the project's own programs does; the reader waits for it.

#include "console/core/TextFile.h"

#include "console/core/tests/LogCapture.h"

#include "testing/FileLockHolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tw {
namespace text_file_lock_test {

using testsupport::FileLockHolder;

// Each test starts with an unlocked file of two lines, lets a FileLockHolder take the lock and
// then works on the file through CTextFile. Most tests set the pause hook, so they count attempts
// instead of measuring time and can release the lock at a chosen one.
class TextFileLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The file is closed, and so flushed, when SetUp returns, before a test starts its holder.
        // Its last line has no line break.
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("line one\r\nline two");
    }

    // Counts the pauses of `file` in `pauses` and lets the holder go at the
    // pause of attempt `releaseAt`.
    static void ReleaseAtPause(CTextFile& file, FileLockHolder& holder, int releaseAt, int& pauses)
    {
        // The hook keeps references to the holder and the counter, so both must outlive the file's
        // reads and writes. Attempts count from 0: releasing at attempt 19 makes 20 pauses, and
        // the next attempt gets the file.
        file.SetRetryPause([&holder, releaseAt, &pauses](int attempt) {
            ++pauses;
            if (attempt == releaseAt)
                holder.Release();
        });
    }

    QTemporaryDir m_dir;
    // Initialised from m_dir, so it has to be declared after it.
    const QString m_file = m_dir.filePath(QStringLiteral("shared.txt"));
    test::LogCapture m_log;
};

TEST_F(TextFileLockTest, ReadsOnceTheOtherProcessLetsGoAndLogsALongWait)
{
    FileLockHolder holder(QFile::encodeName(m_file).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    int pauses = 0;
    ReleaseAtPause(file, holder, 19, pauses);
    QStringList lines;
    ASSERT_TRUE(file.Read(lines, false, true));
    EXPECT_EQ(lines, (QStringList { QStringLiteral("line one"), QStringLiteral("line two") }));
    EXPECT_EQ(pauses, 20);

    const auto entries = m_log.WithTitle(QStringLiteral("Opened %1 -").arg(m_file));
    ASSERT_EQ(entries.size(), 1u);
    // 20 pauses are logged as 2000 ms, which is 100 ms a pause.
    EXPECT_EQ(entries[0]->GetLines(), QStringList { QStringLiteral("File locked for at least 2000 ms") });
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogGeneral);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusWarning);
}

TEST_F(TextFileLockTest, AShortLockLeavesNoLogEntry)
{
    FileLockHolder holder(QFile::encodeName(m_file).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    file.SetRetryPause([&](int attempt) {
        // Attempts 0 to 14 make 15 pauses, still too few for the log entry that 20 pauses bring.
        if (attempt == 14)
            holder.Release();
    });
    QStringList lines;
    ASSERT_TRUE(file.Read(lines, false, true));
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(TextFileLockTest, GivesUpAfterAHundredAttempts)
{
    FileLockHolder holder(QFile::encodeName(m_file).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    int pauses = 0;
    file.SetRetryPause([&pauses](int) { ++pauses; });
    QStringList lines;
    EXPECT_FALSE(file.Read(lines, false, true));
    // No pause follows the last attempt, as there is nothing left to wait for.
    EXPECT_EQ(pauses, CTextFile::kOpenAttempts - 1);
    const auto entries = m_log.WithTitle(QStringLiteral("Error opening %1 -").arg(m_file));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { file.GetLastError() });
    EXPECT_FALSE(file.GetLastError().isEmpty());
}

// Two consoles tracing into one diagnostic file at the same instant: the
// second waits for the first to finish its block instead of losing its own.
TEST_F(TextFileLockTest, AnAppendWaitsWhileAnotherProcessFinishesItsBlock)
{
    FileLockHolder holder(QFile::encodeName(m_file).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    int pauses = 0;
    ReleaseAtPause(file, holder, 2, pauses);
    ASSERT_TRUE(file.WriteEx({ QStringLiteral("more") }, kUtf8, false, true));
    EXPECT_EQ(pauses, 3);
    EXPECT_TRUE(m_log.Entries().empty());
    QStringList lines;
    ASSERT_TRUE(file.Read(lines, false, true));
    // The appended text goes straight after the last byte, so it joins a last line that had no
    // line break.
    EXPECT_EQ(lines, (QStringList { QStringLiteral("line one"), QStringLiteral("line twomore") }));
}

TEST_F(TextFileLockTest, AppendingToALockedFileFails)
{
    FileLockHolder holder(QFile::encodeName(m_file).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    int pauses = 0;
    file.SetRetryPause([&pauses](int) { ++pauses; });
    EXPECT_FALSE(file.WriteEx({ QStringLiteral("more") }, kUtf8, false, true));
    EXPECT_EQ(m_log.WithTitle(QStringLiteral("Error creating %1").arg(m_file)).size(), 1u);
    EXPECT_EQ(pauses, CTextFile::kOpenAttempts - 1);

    holder.Release();
    // The same object is used again after its failure, so a failed append must leave nothing
    // behind that stops the next one.
    EXPECT_TRUE(file.WriteEx({ QStringLiteral("more") }, kUtf8, false, true));
}

// What the other process writes would otherwise go to a file no longer
// under the name, and be lost.
TEST_F(TextFileLockTest, AFileAnotherProcessIsWritingIsNotReplaced)
{
    FileLockHolder holder(QFile::encodeName(m_file).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    EXPECT_FALSE(file.Write({ QStringLiteral("new") }, false));
    EXPECT_EQ(m_log.WithTitle(QStringLiteral("Error creating %1").arg(m_file)).size(), 1u);
    // Hidden files are listed too, so a leftover temporary file under a dotted name would show.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("shared.txt") });
    QStringList lines;
    // Released before the read, which would otherwise wait for the lock.
    holder.Release();
    ASSERT_TRUE(file.Read(lines, false, true));
    EXPECT_EQ(lines, (QStringList { QStringLiteral("line one"), QStringLiteral("line two") }));

    EXPECT_TRUE(file.Write({ QStringLiteral("new") }, false));
    ASSERT_TRUE(file.Read(lines, false, true));
    EXPECT_EQ(lines, QStringList { QStringLiteral("new") });
}

} // namespace text_file_lock_test
} // namespace tw
