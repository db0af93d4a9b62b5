#include "console/core/StartupLogFile.h"

#include "platform/posix/UniqueFd.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {
namespace startup_log_file_test {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 3, 9));

mode_t ModeOf(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(StartupLogFileTest, TheLogIsTheUsersAloneInAFolderOfTheirsAlone)
{
    const testsupport::TempFolder root("tw-startup-log");
    const QString folder = QString::fromStdString(root.file("data"));
    struct Case {
        const char* what;
        bool existing;
    };
    for (const Case c : { Case { "a new file in a new folder", false }, Case { "an open file and folder", true } }) {
        QDir(folder).removeRecursively();
        if (c.existing) {
            // As an earlier run with the default umask left them.
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
            QFile old(folder + QStringLiteral("/StartupLogfile.txt"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old run\n");
            old.close();
            ASSERT_EQ(::chmod(QFile::encodeName(old.fileName()).constData(), 0644), 0);
        }
        CStartupLogFile log(folder + u'/');
        log.Append(CLogEntry(0, 1, QStringLiteral("Starting"), {}, {}), kNow);
        log.Append(CLogEntry(0, 1, QStringLiteral("Next"), {}, {}), kNow);
        EXPECT_EQ(ModeOf(folder), 0700u) << c.what;
        EXPECT_EQ(ModeOf(log.GetPath()), 0600u) << c.what;
        QFile written(log.GetPath());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        EXPECT_FALSE(text.contains("old run")) << c.what;
        EXPECT_TRUE(text.contains(": Starting\r\n") && text.contains(": Next\r\n")) << c.what;
    }
}

TEST(StartupLogFileTest, ALinkInPlaceOfTheLogIsNotFollowed)
{
    const testsupport::TempFolder root("tw-startup-log");
    const QString folder = QString::fromStdString(root.file("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QString::fromStdString(root.file("elsewhere.txt"));
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/StartupLogfile.txt")));
    CStartupLogFile log(folder);
    log.Append(CLogEntry(0, 1, QStringLiteral("Starting"), {}, {}), kNow);
    EXPECT_FALSE(QFile::exists(target));
}

// A log the user named in a shared folder such as /tmp, where another user
// has made a hard link to a file of the user's under the log's name first.
TEST(StartupLogFileTest, AHardLinkInPlaceOfTheLogIsNotWritten)
{
    const testsupport::TempFolder root("tw-startup-log");
    const QString shared = QString::fromStdString(root.makeFolder("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    root.write("own.txt", "the user's own lines\n");
    ASSERT_EQ(::chmod(root.file("own.txt").c_str(), 0644), 0);
    std::filesystem::create_hard_link(root.file("own.txt"), root.file("shared/StartupLogfile.txt"));
    CStartupLogFile log(shared, QLatin1String(CStartupLogFile::kFileName), CStartupLogFile::FolderUse::AsItIs);
    log.Append(CLogEntry(0, 1, QStringLiteral("Starting"), {}, {}), kNow);
    EXPECT_EQ(root.read("own.txt"), "the user's own lines\n");
    EXPECT_EQ(ModeOf(QString::fromStdString(root.file("own.txt"))), 0644u);
}

// A FIFO another user made at the name of a log the user named in a shared
// folder: the log's next entry does not wait for a reader at its other end,
// nor go into it when there is one. A writer held in an open is let go by
// opening both ends, so that the test ends.
TEST(StartupLogFileTest, AFifoInPlaceOfTheLogIsNotWritten)
{
    const testsupport::TempFolder root("tw-startup-log");
    const QString shared = QString::fromStdString(root.makeFolder("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const std::string name = root.file("shared/StartupLogfile.txt");
    for (const bool withReader : { false, true }) {
        SCOPED_TRACE(withReader ? "a FIFO with a reader" : "a FIFO without a reader");
        std::filesystem::remove(name);
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        const UniqueFd reader(withReader ? ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
        std::promise<void> result;
        std::future<void> appended = result.get_future();
        std::thread writer([&] {
            CStartupLogFile log(shared, QLatin1String(CStartupLogFile::kFileName), CStartupLogFile::FolderUse::AsItIs);
            log.Append(CLogEntry(0, 1, QStringLiteral("Starting"), {}, {}), kNow);
            result.set_value();
        });
        const bool returned = appended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        {
            const UniqueFd readEnd(returned ? -1 : ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            const UniqueFd writeEnd(returned ? -1 : ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            writer.join();
        }
        EXPECT_TRUE(returned) << "the entry waited for the FIFO's other end";
        if (withReader) {
            char byte = 0;
            EXPECT_LE(::read(reader.get(), &byte, 1), 0) << "the entry went into the FIFO";
        }
    }
}

} // namespace startup_log_file_test
} // namespace tw
