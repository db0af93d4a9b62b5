// Another open of the file holds its lock just after a write lets go, as a
// child that inherited the descriptor would: the writer waits for it and
// logs how long. A watch of the file's opens stands in for that holder, so
// the wait is the same every run.

#include "console/core/TextFile.h"

#include "console/core/tests/LogCapture.h"
#include "console/core/tests/OpenPermissions.h"
#include "platform/posix/UniqueFd.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/file.h>

namespace tw {
namespace text_file_close_wait_test {

// At the open of the file numbered `lockAt` an exclusive lock is taken
// through that open's own descriptor and kept over the next `heldOpens`
// opens.
class LockAfterOpen {
public:
    LockAfterOpen(const QString& file, int lockAt, int heldOpens)
        : m_lockAt(lockAt)
        , m_releaseAt(lockAt + heldOpens + 1)
        , m_watch(file, test::OpenPermissions::Scope::File, [this](int fd) { return opened(fd); })
    {
    }
    bool watching() const { return m_watch.watching(); }

private:
    bool opened(int fd)
    {
        const int open = ++m_opens;
        if (open == m_releaseAt)
            m_held.reset();
        if (open != m_lockAt || ::flock(fd, LOCK_EX) != 0)
            return false;
        m_held.reset(fd);
        return true;
    }

    const int m_lockAt;
    const int m_releaseAt;
    // Both on the watch's thread only: the watch is declared after them, so
    // its thread has ended before the held descriptor is closed.
    int m_opens = 0;
    UniqueFd m_held;
    test::OpenPermissions m_watch;
};

TEST(TextFileCloseWaitTest, TheWaitIsLoggedWithTheFileNameAsItStands)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("100%1 and %2.txt"));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first");
    }
    test::LogCapture log;
    // The append's own open is the first; the check after it the second.
    LockAfterOpen holder(name, 2, 1);
    if (!holder.watching())
        GTEST_SKIP() << "no fanotify permission events here";
    ASSERT_TRUE(CTextFile(name).WriteEx({ QStringLiteral("second") }, kUtf8, false, true));

    const auto entries = log.WithTitle(QStringLiteral("Close File Error"));
    ASSERT_EQ(entries.size(), 1u);
    const QStringList lines = entries[0]->GetLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].toStdString(), (name + QStringLiteral(" took 20 milliseconds to close")).toStdString());
}

} // namespace text_file_close_wait_test
} // namespace tw
