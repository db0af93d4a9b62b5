// A second process holds the file with an exclusive advisory lock, as a
// writer of the project's own programs does; the reader waits for it.

#include "console/core/TextFile.h"

#include "console/core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw {
namespace text_file_lock_test {

// A child process that locks a file exclusively until told to let go.
class LockHolder {
public:
    explicit LockHolder(const QString& file)
    {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0)
            return;
        const QByteArray path = QFile::encodeName(file);
        m_pid = ::fork();
        if (m_pid == 0) {
            char byte = 0;
            const int fd = ::open(path.constData(), O_RDWR);
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            byte = locked ? 'L' : 'E';
            (void)!::write(toParent[1], &byte, 1);
            (void)!::read(toChild[0], &byte, 1); // until told, or until the parent is gone
            ::close(fd);
            byte = 'R';
            (void)!::write(toParent[1], &byte, 1);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        m_toChild = toChild[1];
        m_fromChild = toParent[0];
        char byte = 0;
        m_locked = ::read(m_fromChild, &byte, 1) == 1 && byte == 'L';
    }
    ~LockHolder()
    {
        Release();
        ::close(m_fromChild);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }

    bool IsLocked() const { return m_locked; }
    // Tells the child to unlock and waits until it has.
    void Release()
    {
        if (m_toChild < 0)
            return;
        char byte = 'U';
        (void)!::write(m_toChild, &byte, 1);
        ::close(m_toChild);
        m_toChild = -1;
        (void)!::read(m_fromChild, &byte, 1);
    }

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    bool m_locked = false;
};

class TextFileLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("line one\r\nline two");
    }

    QTemporaryDir m_dir;
    const QString m_file = m_dir.filePath(QStringLiteral("shared.txt"));
    test::LogCapture m_log;
};

TEST_F(TextFileLockTest, ReadsOnceTheOtherProcessLetsGoAndLogsALongWait)
{
    LockHolder holder(m_file);
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    int pauses = 0;
    file.SetRetryPause([&](int attempt) {
        ++pauses;
        if (attempt == 19)
            holder.Release();
    });
    QStringList lines;
    ASSERT_TRUE(file.Read(lines, false, true));
    EXPECT_EQ(lines, (QStringList { QStringLiteral("line one"), QStringLiteral("line two") }));
    EXPECT_EQ(pauses, 20);

    const auto entries = m_log.WithTitle(QStringLiteral("Opened %1 -").arg(m_file));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { QStringLiteral("File locked for at least 2000 ms") });
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogGeneral);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusWarning);
}

TEST_F(TextFileLockTest, AShortLockLeavesNoLogEntry)
{
    LockHolder holder(m_file);
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    file.SetRetryPause([&](int attempt) {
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
    LockHolder holder(m_file);
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    int pauses = 0;
    file.SetRetryPause([&pauses](int) { ++pauses; });
    QStringList lines;
    EXPECT_FALSE(file.Read(lines, false, true));
    EXPECT_EQ(pauses, CTextFile::kOpenAttempts - 1);
    const auto entries = m_log.WithTitle(QStringLiteral("Error opening %1 -").arg(m_file));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { file.GetLastError() });
    EXPECT_FALSE(file.GetLastError().isEmpty());
}

TEST_F(TextFileLockTest, AppendingToALockedFileFails)
{
    LockHolder holder(m_file);
    ASSERT_TRUE(holder.IsLocked());
    CTextFile file(m_file);
    EXPECT_FALSE(file.WriteEx({ QStringLiteral("more") }, kUtf8, false, true));
    EXPECT_EQ(m_log.WithTitle(QStringLiteral("Error creating %1").arg(m_file)).size(), 1u);

    holder.Release();
    EXPECT_TRUE(file.WriteEx({ QStringLiteral("more") }, kUtf8, false, true));
}

} // namespace text_file_lock_test
} // namespace tw
