/*
 * Checks a diagnostic log by what it leaves behind: the bytes and modes of its files, and the
 * entries that reach a receiver. The fixture gives each test a temporary folder and a clock that
 * stands still, so whole files can be compared. Entries written before the window is ready go to
 * the start-up file and wait in a queue; from then on they are posted to the receiver as Qt
 * events, which some tests deliver themselves with sendPostedEvents and others leave to
 * LogCapture. The last test reads the entries that the free logging functions build.
 */
#include "console/core/DiagnosticLog.h"

#include "console/core/LogFunctions.h"
#include "console/core/SessionAccountInfo.h"
#include "console/core/tests/LogCapture.h"
#include "console/messages/MessageRegistry.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace tw {
namespace diagnostic_log_test {

// Day, minute and second have one digit, so the expected 05-Mar-2024 14:03:09 also shows the zero
// padding.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 3, 9));

class DiagnosticLogTest : public testing::Test {
protected:
    QByteArray startupLog() const
    {
        // A file that cannot be opened gives a marker instead of empty bytes, so a test can tell a
        // log never made from an empty one.
        QFile file(m_dir.filePath(QStringLiteral("StartupLogfile.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList titles(const std::vector<std::unique_ptr<CLogEntry>>& entries)
    {
        QStringList list;
        for (const auto& entry : entries)
            list.append(entry->GetTitle());
        return list;
    }

    // The folder must stay declared before the log: the log's initializer takes its path, and the
    // reverse order of destruction ends the log before the folder is removed.
    QTemporaryDir m_dir;
    CDiagnosticLog m_log { [] { return kNow; }, m_dir.path() };
};

TEST_F(DiagnosticLogTest, StartupLogHasTheBannerAndEntryLines)
{
    m_log.WriteLogEntry(QStringLiteral("First"), {}, {}, kLogGeneral, kStatusWarning);
    // An indent counts steps of four blanks: level 2 puts eight of them before "nested", after the
    // one blank that follows the time's colon.
    m_log.WriteLogEntry(QStringLiteral("Second"), { QStringLiteral("top"), QStringLiteral("nested") }, { 0, 2 },
        kLogErrors, kStatusError);
    EXPECT_EQ(startupLog(),
        QByteArray("***\r\n"
                   "* 05-Mar-2024 14:03:09: Starting\r\n"
                   "***\r\n"
                   "05-Mar-2024 14:03:09: First\r\n"
                   "05-Mar-2024 14:03:09: Entry code = 0, Status code = 3\r\n"
                   "---\r\n"
                   "05-Mar-2024 14:03:09: Second\r\n"
                   "05-Mar-2024 14:03:09: Entry code = 2, Status code = 1\r\n"
                   "05-Mar-2024 14:03:09: top\r\n"
                   "05-Mar-2024 14:03:09:         nested\r\n"
                   "---\r\n"));
}

TEST_F(DiagnosticLogTest, ALineEndOrEscapeInAnEntryIsShownOnItsOwnLine)
{
    // Written raw, these texts would look like a closed entry and a further dated line. The
    // expected bytes hold a backslash and a letter for each line end, and \x1B for the escape
    // character.
    m_log.WriteLogEntry(QStringLiteral("Agent\r\n---\r\nerror"),
        { QStringLiteral("bad\n05-Mar-2024 14:03:09: Logged on\x1b[8m") }, { 1 }, kLogErrors, kStatusError);
    EXPECT_EQ(startupLog(),
        QByteArray("***\r\n"
                   "* 05-Mar-2024 14:03:09: Starting\r\n"
                   "***\r\n"
                   "05-Mar-2024 14:03:09: Agent\\r\\n---\\r\\nerror\r\n"
                   "05-Mar-2024 14:03:09: Entry code = 2, Status code = 1\r\n"
                   "05-Mar-2024 14:03:09:     bad\\n05-Mar-2024 14:03:09: Logged on\\x1B[8m\r\n"
                   "---\r\n"));
}

TEST_F(DiagnosticLogTest, ALineEndInATracedScriptNameStaysInItsBlockHeading)
{
    m_log.SetDiagnosticLogOptions(true, false, true, false, m_dir.path());
    m_log.LogScriptReceived(QStringLiteral("agent1\n[14:03:09] (->) \"logon.pl\""), QStringLiteral("Disks"),
        { QStringLiteral("line one") });
    QFile file(m_log.GetDiagnosticLogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray trace = file.readAll();
    // Only the line end in the name is rewritten; its inner quotes stay as they are. The script's
    // own line follows the heading after a tab.
    EXPECT_TRUE(trace.contains("[14:03:09] (<-) \"agent1\\n[14:03:09] (->) \"logon.pl\"\" - Disks\r\n\tline one\r\n"))
        << trace.constData();
}

// The daily trace files hold every script sent and every reply: the user's
// alone, as the other log files are, whether made now or left by an earlier
// day's run with a wider mode.
TEST_F(DiagnosticLogTest, TheDiagnosticFileIsTheUsersAlone)
{
    m_log.SetDiagnosticLogOptions(true, false, true, false, m_dir.path());
    const QByteArray name = QFile::encodeName(m_log.GetDiagnosticLogFileName());
    // Mode 0 stands for no file at all, so the log has to create it; the other two leave a file
    // that others may read or also write.
    for (const mode_t earlier : { mode_t(0), mode_t(0644), mode_t(0666) }) {
        ::unlink(name.constData());
        if (earlier != 0) {
            QFile file(QFile::decodeName(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The mode is set by chmod because the one given at creation is narrowed by the
            // process's umask.
            ASSERT_EQ(::chmod(name.constData(), earlier), 0);
        }
        m_log.LogScriptSent(QStringLiteral("agent1"), QStringLiteral("Disks"), { QStringLiteral("line one") });
        struct stat facts { };
        ASSERT_EQ(::stat(name.constData(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 07777, 0600u) << "earlier mode " << std::oct << earlier;
    }
}

TEST_F(DiagnosticLogTest, ANewRunStartsTheStartupLogAfresh)
{
    m_log.WriteLogEntry(QStringLiteral("Earlier run"), {}, {}, 0, 0);
    // A second log on the same folder plays the next run. Its clock is a day ahead, so the
    // banner's 06-Mar shows that the file was begun again and not added to.
    CDiagnosticLog nextRun([] { return kNow.addDays(1); }, m_dir.path());
    nextRun.WriteLogEntry(QStringLiteral("Later run"), {}, {}, 0, 0);
    EXPECT_EQ(startupLog(),
        QByteArray("***\r\n"
                   "* 06-Mar-2024 14:03:09: Starting\r\n"
                   "***\r\n"
                   "06-Mar-2024 14:03:09: Later run\r\n"
                   "06-Mar-2024 14:03:09: Entry code = 0, Status code = 0\r\n"
                   "---\r\n"));
}

TEST_F(DiagnosticLogTest, TheMirrorFileHoldsEveryEntryAlsoOnceTheWindowIsReady)
{
    const QString mirror = m_dir.filePath(QStringLiteral("run/Logfile.txt"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("run")));
    m_log.MirrorTo(mirror);
    m_log.WriteLogEntry(QStringLiteral("Before the window"), {}, {}, kLogGeneral, 0);
    // No receiver is set here, so the entry that follows has the mirror as its one destination:
    // the start-up file has ended by then.
    m_log.SetLogWindowReady(true);
    m_log.WriteLogEntry(QStringLiteral("Ready"), {}, {}, kLogGeneral, 0);
    QFile file(mirror);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
        QByteArray("***\r\n"
                   "* 05-Mar-2024 14:03:09: Starting\r\n"
                   "***\r\n"
                   "05-Mar-2024 14:03:09: Before the window\r\n"
                   "05-Mar-2024 14:03:09: Entry code = 0, Status code = 0\r\n"
                   "---\r\n"
                   "05-Mar-2024 14:03:09: Ready\r\n"
                   "05-Mar-2024 14:03:09: Entry code = 0, Status code = 0\r\n"
                   "---\r\n"));
    EXPECT_FALSE(startupLog().contains("Ready")) << "the start-up log ends where the window takes over";

    // Without a mirror nothing more reaches the file.
    m_log.MirrorTo({});
    m_log.WriteLogEntry(QStringLiteral("Later"), {}, {}, kLogGeneral, 0);
    // The first read left the position at the end; going back makes the search cover the whole
    // file.
    file.seek(0);
    EXPECT_FALSE(file.readAll().contains("Later"));
}

TEST_F(DiagnosticLogTest, TheMirrorFileGoesIntoTheNamedFolderAsItIs)
{
    // A shared folder such as /tmp: the mirror neither narrows it nor is refused by it.
    const QString shared = m_dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    // Sticky and writable for everyone, set by chmod since mkdir is subject to the umask. The
    // check below masks with 07777 so that a lost sticky bit would show as well.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    m_log.MirrorTo(shared + QStringLiteral("/console.log"));
    m_log.WriteLogEntry(QStringLiteral("Mirrored"), {}, {}, kLogGeneral, 0);

    struct stat folder { };
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 01777u);
    QFile file(shared + QStringLiteral("/console.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Mirrored"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions {});
}

TEST_F(DiagnosticLogTest, AMirrorFileOfAnotherUserIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const QString shared = m_dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString theirs = shared + QStringLiteral("/console.log");
    {
        // The inner scope closes the file, so its text is on disk before the owner changes.
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("their own lines");
    }
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    m_log.MirrorTo(theirs);
    m_log.WriteLogEntry(QStringLiteral("Mirrored"), {}, {}, kLogGeneral, 0);

    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Root is not held back by mode bits, so it is the owner that keeps the log away. The exact
    // comparison rules out both a truncated file and an added line.
    EXPECT_EQ(file.readAll(), QByteArray("their own lines"));
}

TEST_F(DiagnosticLogTest, QueuedEntriesArriveOnceAndInOrder)
{
    m_log.WriteLogEntry(QStringLiteral("one"), {}, {}, 0, 0);
    m_log.WriteLogEntry(QStringLiteral("two"), {}, {}, 0, 0);

    test::LogCapture::EnsureApplication();
    std::vector<std::unique_ptr<CLogEntry>> received;
    LogEntryReceiver receiver([&received](std::unique_ptr<CLogEntry> entry) { received.push_back(std::move(entry)); });
    m_log.SetLogEntryReceiver(&receiver);
    m_log.SetLogWindowReady(true);
    // Written between ready and the hand-over: still after the queued ones.
    m_log.WriteLogEntry(QStringLiteral("three"), {}, {}, 0, 0);
    // The first call hands over what was queued. The second must find the queue empty, or the
    // titles below would hold entries twice.
    m_log.FlushQueuedLogEntries();
    m_log.FlushQueuedLogEntries();
    m_log.WriteLogEntry(QStringLiteral("four"), { QStringLiteral("line") }, {}, kLogTrace, kStatusTraceNote);
    QCoreApplication::sendPostedEvents(&receiver);

    EXPECT_EQ(titles(received),
        (QStringList {
            QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four") }));
    EXPECT_EQ(received[3]->GetLines(), QStringList { QStringLiteral("line") });
    // The entry was written with one line and no indents; the missing indent is filled in as 0, so
    // lines and indents match in number.
    EXPECT_EQ(received[3]->GetIndents(), QList<std::uint32_t> { 0 });
    EXPECT_EQ(received[3]->GetEntryCode(), kLogTrace);
    // Being ready is what ends the start-up file, not the hand-over: "three" was written before
    // the flush and is still absent.
    EXPECT_FALSE(startupLog().contains("three"));
    // The receiver is a local that dies before the fixture's log, so the log must let go of its
    // pointer first.
    m_log.SetLogEntryReceiver(nullptr);
}

// The entry travels as the registry's one "RegisteredMessage::LogEntry" type.
TEST_F(DiagnosticLogTest, EntriesTravelAsTheRegisteredLogEntryMessage)
{
    test::LogCapture::EnsureApplication();
    // Notes the name of each event type delivered to it. Comparing the whole list below also shows
    // that one entry makes one event and that no other kind comes with it.
    class Probe final : public QObject {
    public:
        bool event(QEvent* event) override
        {
            names.append(shell::MessageRegistry::nameOf(event->type()));
            return QObject::event(event);
        }
        QStringList names;
    } probe;
    m_log.SetLogEntryReceiver(&probe);
    // With nothing queued, no flush is needed: the next entry is posted straight to the probe.
    m_log.SetLogWindowReady(true);
    m_log.WriteLogEntry(QStringLiteral("typed"), {}, {}, 0, 0);
    QCoreApplication::sendPostedEvents(&probe);
    m_log.SetLogEntryReceiver(nullptr);
    EXPECT_EQ(probe.names, QStringList { QStringLiteral("RegisteredMessage::LogEntry") });
}

TEST_F(DiagnosticLogTest, DiscardedEntriesAreNeverHandedOver)
{
    m_log.WriteLogEntry(QStringLiteral("dropped"), {}, {}, 0, 0);
    m_log.DiscardQueuedLogEntries();
    // A capture attached late is still given the entries that are waiting, as the test with
    // several threads relies on. An empty one therefore means that the queue was emptied.
    test::LogCapture capture(m_log);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(DiagnosticLogTest, NothingIsWrittenOnceShutDownHasBegun)
{
    m_log.SuppressCommsUi();
    m_log.WriteLogEntry(QStringLiteral("late"), {}, {}, 0, 0);
    // Not even the banner is there: it comes with the first entry that is written, and this one
    // was refused.
    EXPECT_EQ(startupLog(), QByteArray("<missing>"));
    test::LogCapture capture(m_log);
    m_log.WriteLogEntry(QStringLiteral("later"), {}, {}, 0, 0);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(m_log.IsCommsUiSuppressed());
}

TEST_F(DiagnosticLogTest, EntriesWithoutAReceiverAreDropped)
{
    m_log.SetLogWindowReady(true);
    m_log.WriteLogEntry(QStringLiteral("nowhere"), {}, {}, 0, 0);
    // Once the window is ready, an entry without a receiver is not queued for a later one, so this
    // capture finds nothing.
    test::LogCapture capture(m_log);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(DiagnosticLogTest, EntriesOfSeveralThreadsNeverInterleave)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                m_log.WriteLogEntry(
                    QStringLiteral("t%1 e%2").arg(t).arg(i), { QStringLiteral("a"), QStringLiteral("b") }, {}, 0, 0);
        });
    }
    for (auto& thread : threads)
        thread.join();

    const QList<QByteArray> lines = startupLog().split('\n');
    int entries = 0;
    for (qsizetype i = 3; i + 4 < lines.size(); i += 5) {
        EXPECT_TRUE(lines[i].contains(": t")) << lines[i].constData();
        EXPECT_TRUE(lines[i + 1].endsWith("Entry code = 0, Status code = 0\r"));
        EXPECT_TRUE(lines[i + 2].endsWith(": a\r"));
        EXPECT_TRUE(lines[i + 3].endsWith(": b\r"));
        EXPECT_EQ(lines[i + 4], QByteArray("---\r"));
        ++entries;
    }
    EXPECT_EQ(entries, kThreads * kEach);

    test::LogCapture capture(m_log);
    std::vector<int> next(kThreads, 0);
    for (const auto& entry : capture.Entries()) {
        const QStringList parts = entry->GetTitle().split(u' ');
        // The title "t2 e7" gives thread 2 and number 7, which must be the next one due from that
        // thread. How the threads mix is left open; the order within one is not.
        const int thread = parts[0].mid(1).toInt();
        EXPECT_EQ(parts[1].mid(1).toInt(), next[thread]++);
    }
    EXPECT_EQ(capture.Entries().size(), std::size_t(kThreads * kEach));
}

// An entry written on another thread reaches the receiver on its own
// thread whole: the post is all that orders the writer before it.
TEST_F(DiagnosticLogTest, AnEntryOfAnotherThreadReachesTheReceiverWhole)
{
    test::LogCapture::EnsureApplication();
    std::vector<std::unique_ptr<CLogEntry>> received;
    LogEntryReceiver receiver([&received](std::unique_ptr<CLogEntry> entry) { received.push_back(std::move(entry)); });
    m_log.SetLogEntryReceiver(&receiver);
    m_log.SetLogWindowReady(true);
    // The writer lives on until the entry is in, so that its end orders
    // nothing; the events are delivered without waiting for a wake-up.
    std::atomic<bool> seen { false };
    std::thread writer([&] {
        m_log.WriteLogEntry(QStringLiteral("from a thread"), { QStringLiteral("line") }, {}, 0, 0);
        while (!seen.load())
            std::this_thread::yield();
    });
    QDeadlineTimer deadline(30000);
    // Events are delivered on this thread, so the vector needs no lock. The deadline turns an
    // entry that never comes into a failed check instead of a hang.
    while (received.empty() && !deadline.hasExpired())
        QCoreApplication::sendPostedEvents(&receiver);
    // Set after a timeout too, since the writer spins until it sees this and the join would wait
    // for ever. The fatal assertion comes after the join because leaving the test with a joinable
    // thread would end the program.
    seen = true;
    writer.join();
    m_log.SetLogEntryReceiver(nullptr);
    ASSERT_EQ(titles(received), QStringList { QStringLiteral("from a thread") });
    EXPECT_EQ(received[0]->GetLines(), QStringList { QStringLiteral("line") });
}

class FakeAccount final : public SessionAccountInfo {
public:
    QString GetProfileName() const override { return QStringLiteral("Operators"); }
    QStringList DescribePrivileges() const override
    {
        return { QStringLiteral("(System) Seal and unseal scripts Yes"), QStringLiteral("(System) Lock program") };
    }
    QStringList DumpTokens() const override { return { QStringLiteral("- None -") }; }
};

TEST(LogFunctionsTest, WrappersFillTheEntriesAsTheirNamesSay)
{
    test::LogCapture capture;
    LogAccountInformation(FakeAccount());
    LogReady();
    LogErrorAlt(QStringLiteral("Careful"), QStringLiteral("a warning"));
    // Three names but two values: a name without a value gets no line, so "Extra" is missing from
    // the result.
    LogColumns(QStringLiteral("Columns"),
        { QStringLiteral("Name"), QStringLiteral("Comment"), QStringLiteral("Extra") },
        { QStringLiteral("x"), QStringLiteral("y") }, kLogGeneral, kStatusInformation);

    const auto& entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]->GetTitle(), QStringLiteral("Account Information"));
    EXPECT_EQ(entries[0]->GetLines(),
        (QStringList { QStringLiteral("Profile: Operators"), QStringLiteral("(System) Seal and unseal scripts Yes"),
            QStringLiteral("(System) Lock program"), QStringLiteral("Tokens"), QStringLiteral("- None -") }));
    // The profile line and the "Tokens" heading stand at level 0, with the privileges and the
    // tokens one level below them.
    EXPECT_EQ(entries[0]->GetIndents(), (QList<std::uint32_t> { 0, 1, 1, 0, 1 }));
    EXPECT_EQ(entries[1]->GetTitle(), QStringLiteral("Ready"));
    EXPECT_EQ(entries[1]->GetStatusCode(), kStatusReady);
    EXPECT_EQ(entries[2]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(entries[2]->GetStatusCode(), kStatusWarning);
    // Dots fill the names to a common width: "Name" with five and "Comment" with two both take ten
    // characters before the colon.
    EXPECT_EQ(
        entries[3]->GetLines(), (QStringList { QStringLiteral("Name .....: x"), QStringLiteral("Comment ..: y") }));
}

} // namespace diagnostic_log_test
} // namespace tw
