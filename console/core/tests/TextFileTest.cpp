/*
 * Exercises CTextFile's reading, writing, replacing, appending, deleting and opening in an editor
 * against real files in a temporary folder. Results are read back as raw bytes, mode bits and
 * folder listings, and failures also through the captured log and the recorded message boxes that
 * the fixture registers. Cases that need root or CAP_SYS_ADMIN are left out without them. The
 * umask and the file size limit belong to the whole process, so they are put back before the
 * results are checked, and a change of account happens in a forked child.
 */
#include "console/core/TextFile.h"

#include "platform/posix/ProcessUmask.h"

#include "platform/desktop/tests/RecordedOpener.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/SystemErrorText.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/OpenPermissions.h"
#include "console/core/tests/RecordedBoxes.h"
#include "platform/posix/UniqueFd.h"
#include "testing/AccountSwitch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>

namespace tw {
namespace text_file_test {

// The mode each file in a folder has when it is opened (created included),
// seen before the opener gets it. Needs CAP_SYS_ADMIN; `watching()` says
// whether it has it.
class OpenModes {
public:
    // The callback holds this object's address and runs on the watch's thread, so the object has
    // to stay where it is while the watch lives.
    explicit OpenModes(const QString& folder)
        : m_watch(folder, test::OpenPermissions::Scope::FilesInFolder, [this](int fd) { return record(fd); })
    {
    }
    bool watching() const { return m_watch.watching(); }
    // Each open's file name (in the folder) and mode bits, in order.
    std::vector<std::pair<QString, mode_t>> opens() const
    {
        const std::lock_guard lock(m_lock);
        return m_opens;
    }

private:
    bool record(int fd)
    {
        struct stat facts { };
        // The event brings just a descriptor; its link in /proc/self/fd gives the file's name.
        const QString name = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))).fileName();
        if (::fstat(fd, &facts) == 0) {
            const std::lock_guard lock(m_lock);
            m_opens.emplace_back(name, facts.st_mode & 07777);
        }
        return false;
    }

    mutable std::mutex m_lock;
    std::vector<std::pair<QString, mode_t>> m_opens;
    test::OpenPermissions m_watch; // last: its thread ends before the list goes
};

// Registers its own program folders and message boxes as the service root, so a test can compare
// the whole list of boxes with what it caused itself.
class TextFileTest : public testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened gives a text no test writes, so it does not pass for an
        // empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void put(const QString& file, const QByteArray& bytes)
    {
        // An existing file is emptied but keeps its mode and owner, as no new file is made.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QStringList read(const QString& file, bool utf8)
    {
        // The stale line must be gone afterwards: Read replaces the list and does not add to it.
        QStringList lines { QStringLiteral("stale") };
        EXPECT_TRUE(CTextFile(file).Read(lines, false, utf8));
        return lines;
    }

    QTemporaryDir m_dir;
    CProgramFolders m_folders;
    test::RecordedBoxes m_presenter;
    // Takes the addresses of two members above, so it is declared after them and destroyed before
    // them.
    ServiceRootRegistration m_root { { .programFolders = &m_folders, .messageBoxes = &m_presenter } };
    // A live view of the presenter's list: boxes shown later in a test appear in it without
    // another call.
    const QStringList& m_boxes = m_presenter.boxes();
    test::LogCapture m_log;
};

TEST_F(TextFileTest, WritesUtf8WithCrLfBetweenLinesOnly)
{
    const QStringList lines { QStringLiteral("a"), QString(), QStringLiteral("b") };
    ASSERT_TRUE(CTextFile(path("plain.txt")).Write(lines, true));
    EXPECT_EQ(bytesOf(path("plain.txt")), QByteArray("a\r\n\r\nb"));

    ASSERT_TRUE(CTextFile(path("mark.txt")).WriteEx(lines, kUtf8WithMark, true, false));
    // The literal is split after the mark because a hex escape takes all the hex digits that
    // follow it, and the a would become part of the last one.
    EXPECT_EQ(bytesOf(path("mark.txt")),
        QByteArray("\xEF\xBB\xBF"
                   "a\r\n\r\nb"));

    ASSERT_TRUE(CTextFile(path("text.txt")).Write({ QStringLiteral("café €") }, true));
    EXPECT_EQ(bytesOf(path("text.txt")), QByteArray("caf\xC3\xA9 \xE2\x82\xAC"));

    // No lines make an empty file, not a failure, and with a mark just its three bytes.
    ASSERT_TRUE(CTextFile(path("empty.txt")).Write({}, true));
    EXPECT_EQ(bytesOf(path("empty.txt")), QByteArray());
    ASSERT_TRUE(CTextFile(path("markonly.txt")).WriteEx({}, kUtf8WithMark, true, false));
    EXPECT_EQ(bytesOf(path("markonly.txt")), QByteArray("\xEF\xBB\xBF"));
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(TextFileTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile)
{
    put(path("old.txt"), "old content");
    ::chmod(QFile::encodeName(path("old.txt")).constData(), 0640);
    ASSERT_TRUE(CTextFile(path("old.txt")).Write({ QStringLiteral("new") }, false));
    EXPECT_EQ(bytesOf(path("old.txt")), QByteArray("new"));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path("old.txt")).constData(), &info), 0);
    // The replacement is a new file, so the old mode has to be carried over to it. 0640 differs
    // from the 0644 that a usual umask of 022 would leave.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("old.txt") });
}

// Replaced by another user (root, editing a user's file), a file stays its
// owner's and its group's, with its mode: made the writer's own, it would
// be closed to them. A new file has the rights the umask leaves.
TEST_F(TextFileTest, ReplacingKeepsTheOwnerAndGroupAndANewFileFollowsTheUmask)
{
    // A new file starts from 0666, and 0666 without the bits of 027 is 0640. The old umask is put
    // back before the first assert, which could otherwise leave the test with the changed one.
    const mode_t oldMask = ::umask(027);
    const bool made = CTextFile(path("new.txt")).Write({ QStringLiteral("new") }, false);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path("new.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    constexpr uid_t kNobody = 65534;
    const QByteArray name = QFile::encodeName(path("theirs.txt"));
    put(path("theirs.txt"), "their lines");
    ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_TRUE(CTextFile(path("theirs.txt")).Write({ QStringLiteral("edited") }, false));
    EXPECT_EQ(bytesOf(path("theirs.txt")), QByteArray("edited"));
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The new file that replaces an old one is never open to anyone the old
// one is closed to, not even before its mode is set: whoever opened it then
// would read the new content through that descriptor.
TEST_F(TextFileTest, AReplacementIsNeverOpenToMoreThanTheFileItReplaces)
{
    OpenModes modes(m_dir.path());
    if (!modes.watching())
        GTEST_SKIP() << "fanotify needs CAP_SYS_ADMIN";
    for (const mode_t old : { mode_t(0600), mode_t(0640) }) {
        SCOPED_TRACE(QString::number(old, 8).toStdString());
        put(path("kept.txt"), "old content");
        ASSERT_EQ(::chmod(QFile::encodeName(path("kept.txt")).constData(), old), 0);
        // The put above has opened kept.txt under the watch as well, so the scan starts after it,
        // at the opens that Write makes.
        const std::size_t before = modes.opens().size();
        ASSERT_TRUE(CTextFile(path("kept.txt")).Write({ QStringLiteral("new content") }, false));
        EXPECT_EQ(bytesOf(path("kept.txt")), QByteArray("new content"));
        const std::vector<std::pair<QString, mode_t>> opens = modes.opens();
        bool replacementSeen = false;
        for (std::size_t i = before; i < opens.size(); ++i) {
            // The old file's own opens, and the read back in bytesOf, say nothing about the
            // replacement.
            if (opens[i].first == QStringLiteral("kept.txt"))
                continue;
            replacementSeen = true;
            // What the mask leaves are rights the old file did not give: 0640 against 0600 leaves
            // 0040, while 0600 against 0640 leaves 0.
            EXPECT_EQ(opens[i].second & ~old, 0u)
                << opens[i].first.toStdString() << " opened with mode " << std::oct << opens[i].second;
        }
        // Without this the loop would also pass if no open of another file had been recorded.
        EXPECT_TRUE(replacementSeen);
    }
}

// A name as long as a folder entry may be is written and replaced whole,
// though the temporary name beside it would be longer.
TEST_F(TextFileTest, NamesOfTheLongestLengthAreWrittenAndReplaced)
{
    // Both names take 255 bytes, the usual limit for a folder entry: 251 + 4 here, and 1 + 127
    // times 2 below, as é is two bytes in UTF-8. The second has just 128 characters, so a length
    // counted in characters would misjudge it.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
    const QString utf8Name = QStringLiteral("x") + QString(127, QChar(0xE9));
    for (const QString& file : { m_dir.filePath(name), m_dir.filePath(utf8Name) }) {
        ASSERT_TRUE(CTextFile(file).Write({ QStringLiteral("first") }, true)) << file.size();
        ASSERT_TRUE(CTextFile(file).Write({ QStringLiteral("second") }, true));
        EXPECT_EQ(bytesOf(file), QByteArray("second"));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(m_boxes.isEmpty());
}

// A name the system holds in bytes that are not UTF-8 has no text of its
// own: decoded (as a document path on the command line is) it holds the
// replacement character in their place, which names another file. Reading,
// writing and deleting by that text are refused with the no-mapping error,
// and no other file is made or removed.
TEST_F(TextFileTest, NamesWhoseBytesAreNotUtf8AreRefused)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    // The lone byte E9 is not valid UTF-8 and decodes to the replacement character, whose own
    // UTF-8 bytes are EF BF BD. The second name is therefore the one that the decoded text leads
    // to when it is encoded again.
    const QByteArray raw = folder + "/lat\xE9.txt";
    const QByteArray other = folder + "/lat\xEF\xBF\xBD.txt";
    for (const QByteArray& name : { raw, other }) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old", 3), 3);
        ::close(fd);
    }
    const QString path = QFile::decodeName(raw);
    ASSERT_TRUE(path.contains(QChar::ReplacementCharacter));

    QStringList lines;
    EXPECT_FALSE(CTextFile(path).Read(lines, true, true));
    CTextFile written(path);
    EXPECT_FALSE(written.Write({ QStringLiteral("new") }, true));
    EXPECT_EQ(written.GetLastError(), SystemErrorText(EILSEQ));
    CTextFile(path).Delete();
    for (const QByteArray& name : { raw, other }) {
        // Both names decode to the same text, so this reads the second file each time; the unlink
        // by raw bytes shows that the first is still there too.
        EXPECT_EQ(bytesOf(QFile::decodeName(name)), QByteArray("old")) << "no other file written";
        EXPECT_EQ(::unlink(name.constData()), 0) << "nor removed";
    }
    // One box from Read and one from Write, both asked to show errors; Delete adds none.
    ASSERT_EQ(m_boxes.size(), 2);
    EXPECT_TRUE(m_boxes.constFirst().contains(SystemErrorText(EILSEQ))) << m_boxes.constFirst().toStdString();
}

TEST_F(TextFileTest, PrivateFilesAreForTheirOwnerAlone)
{
    const auto modeOf = [this](const char* name) {
        // Zeroed first, so a stat that fails gives mode 0, which does not match 0600.
        struct stat info { };
        ::stat(QFile::encodeName(path(name)).constData(), &info);
        return info.st_mode & 07777;
    };
    // An ordinary replacement would keep the old 0644; a private one has to narrow it to 0600.
    put(path("wide.txt"), "old content");
    ::chmod(QFile::encodeName(path("wide.txt")).constData(), 0644);
    for (const char* name : { "new.txt", "wide.txt" }) {
        CTextFile file(path(name));
        file.SetPrivate();
        ASSERT_TRUE(file.Write({ QStringLiteral("secret") }, false)) << name;
        EXPECT_EQ(modeOf(name), 0600u) << name;
    }
    CTextFile appended(path("appended.txt"));
    appended.SetPrivate();
    ASSERT_TRUE(appended.WriteEx({ QStringLiteral("line") }, kUtf8, false, true));
    EXPECT_EQ(modeOf("appended.txt"), 0600u);
}

// A private file extended in a shared folder: a file another user put at
// its name first, or a second name of another file, cannot be made the
// owner's alone, so nothing is written into it.
TEST_F(TextFileTest, PrivateLinesAreNotAppendedToAFileThatCannotBePrivate)
{
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const QString& planted, const QString& other)> plant;
    };
    const Case cases[] {
        { "another user's file", true,
            [](const QString& planted, const QString&) {
                put(planted, "their own lines\n");
                // Everyone may write to this file, so its mode bits do not stop the append; it has
                // to be refused for its owner.
                ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0666), 0);
                ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
            } },
        { "a second name of another file", false,
            [](const QString& planted, const QString& other) {
                put(other, "their own lines\n");
                ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0644), 0);
                // The writer owns this file and could change its mode, but the change would reach
                // the other name as well. Its link count of two is what tells it apart.
                ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(planted).constData()), 0);
            } },
    };
    const QString shared = path("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString planted = shared + QStringLiteral("/trace.txt");
    const QString other = path("other.txt");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        if (each.needsRoot && ::geteuid() != 0)
            continue;
        // Both go before each case: link fails when its new name exists, and put would write into
        // a file left there.
        QFile::remove(planted);
        QFile::remove(other);
        each.plant(planted, other);
        CTextFile file(planted);
        file.SetPrivate();
        EXPECT_FALSE(file.WriteEx({ QStringLiteral("a secret line") }, kUtf8, false, true));
        EXPECT_EQ(bytesOf(planted), QByteArray("their own lines\n"));
    }
}

// A FIFO at a private file's name, with or without a reader at its other
// end, is no file to keep lines in, and its open does not wait for that end
// (the diagnostic log's next trace line would never come back). A writer
// held in an open is let go by opening both ends, so that the test ends.
TEST_F(TextFileTest, PrivateLinesAreNotAppendedToAFifo)
{
    const QString planted = path("trace.txt");
    const QByteArray name = QFile::encodeName(planted);
    for (const bool withReader : { false, true }) {
        SCOPED_TRACE(withReader ? "a FIFO with a reader" : "a FIFO without a reader");
        QFile::remove(planted);
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        // With a reader present even a non-blocking open for writing succeeds, so the FIFO has to
        // be refused for what it is. Without one such an open fails, and a blocking one waits.
        const UniqueFd reader(withReader ? ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
        std::promise<bool> result;
        std::future<bool> written = result.get_future();
        // The append runs on a thread of its own, so an open stuck on the FIFO shows as a timeout
        // and does not hang the test.
        std::thread writer([&] {
            CTextFile file(planted);
            file.SetPrivate();
            result.set_value(file.WriteEx({ QStringLiteral("a secret line") }, kUtf8, false, true));
        });
        const bool returned = written.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        {
            // The read end comes first: a non-blocking open for writing fails with ENXIO while
            // nobody reads. Both ends stay open until the join, and neither is opened when the
            // append came back by itself.
            const UniqueFd readEnd(returned ? -1 : ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            const UniqueFd writeEnd(returned ? -1 : ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            writer.join();
        }
        EXPECT_TRUE(returned) << "the append waited for the FIFO's other end";
        EXPECT_FALSE(written.get());
        if (withReader) {
            char byte = 0;
            // An empty FIFO reads as 0 when no writer holds it and as -1 when one does; 1 would be
            // a byte of the private line.
            EXPECT_LE(::read(reader.get(), &byte, 1), 0) << "lines went into the FIFO";
        }
    }
}

TEST_F(TextFileTest, AFailedWriteLeavesTheOldContent)
{
    put(path("kept.txt"), "old content");
    const QStringList lines(2000, QString(100, u'x')); // 200 kB, flushed in blocks of 64 kB

    // Passing the size limit raises SIGXFSZ, which by default ends the process; when it is
    // ignored, write fails with EFBIG, and the test can see how that is handled.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original;
    ::getrlimit(RLIMIT_FSIZE, &original);
    rlimit small = original;
    // The soft limit alone is lowered, as a process without privileges can raise it again up to
    // the hard one. The lines make 2000 times 100 plus 1999 times 2, or 203998 bytes, so the first
    // 64 kB block fits under 100000 and the second does not.
    small.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    CTextFile file(path("kept.txt"));
    const bool written = file.Write(lines, true);
    ::setrlimit(RLIMIT_FSIZE, &original);

    EXPECT_FALSE(written);
    EXPECT_EQ(bytesOf(path("kept.txt")), QByteArray("old content"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("kept.txt") });
    EXPECT_FALSE(file.GetLastError().isEmpty());
    const auto& entries = m_log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0]->GetTitle().startsWith(QStringLiteral("Error writing ")))
        << entries[0]->GetTitle().toStdString();
    EXPECT_TRUE(
        entries[0]->GetTitle().endsWith(QStringLiteral(" bytes to ") + path("kept.txt") + QStringLiteral(" -")));
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(m_boxes,
        QStringList {
            QStringLiteral("Error|Error writing to %1 -\n \n%2").arg(path("kept.txt"), file.GetLastError()) });
}

// The rename that puts a replacement in place needs only the folder's write
// right: a file its user may not write is refused as an open for writing
// would be, and stays as it was.
TEST_F(TextFileTest, AFileTheUserMayNotWriteIsNotReplaced)
{
    constexpr uid_t kNobody = 65534;
    const bool rootRuns = ::geteuid() == 0;
    struct Case {
        const char* what;
        mode_t mode;
        bool givenAway; // the file is the writer's own (when root runs, nobody's)
    };
    const Case cases[] {
        { "a file of the writer's own, made read-only", 0444, true },
        { "another user's file in a folder the writer may change", 0644, false },
    };
    const QString folder = path("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Without the sticky bit anyone may replace names in this folder, so the folder does not stand
    // in the way of the rename and the refusal has to come from the file.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString file = folder + QStringLiteral("/notes.txt");
    const QByteArray name = QFile::encodeName(file);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Setting up another user's file takes root, which then owns the file while the child
        // writes as nobody.
        if (!each.givenAway && !rootRuns)
            continue;
        QFile::remove(file);
        put(file, "protected lines");
        ASSERT_EQ(::chmod(name.constData(), each.mode), 0);
        if (each.givenAway && rootRuns) {
            ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
        }
        // Root passes over mode bits, so the write has to run under another account. The switch is
        // made in a child process, and the test itself keeps its rights to check the file and
        // clean up.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // From inside the folder: the test's own folders above it are
            // closed to the other account.
            if (::chdir(QFile::encodeName(folder).constData()) != 0
                || (rootRuns && !testsupport::becomeAccount(kNobody, kNobody)))
                ::_exit(2);
            CTextFile text(QStringLiteral("notes.txt"));
            // The child leaves by _exit in each branch: a normal exit would run the exit handlers
            // it inherited, and the removal of the temporary home is one of them, while the parent
            // still needs that folder.
            if (text.Write({ QStringLiteral("new lines") }, false))
                ::_exit(1);
            ::_exit(text.GetLastError() == SystemErrorText(EACCES) ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit status to compare.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 2: not set up, 3: refused for another reason";
        EXPECT_EQ(bytesOf(file), QByteArray("protected lines"));
        struct stat info { };
        ASSERT_EQ(::stat(name.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, each.mode);
        EXPECT_EQ(info.st_uid, each.givenAway && rootRuns ? kNobody : ::geteuid());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("notes.txt") });
    }
}

TEST_F(TextFileTest, AppendingAppendsAndAMarkLandsInTheMiddle)
{
    put(path("log.txt"), "x");
    ASSERT_TRUE(CTextFile(path("log.txt")).WriteEx({ QStringLiteral("y"), QStringLiteral("z") }, kUtf8, false, true));
    ASSERT_TRUE(CTextFile(path("log.txt")).WriteEx({ QStringLiteral("w") }, kUtf8WithMark, false, true));
    // x is followed directly by y, as an append puts no line break before its text. The mark goes
    // where the second append starts, after z, although the file already has content.
    EXPECT_EQ(bytesOf(path("log.txt")), QByteArray("xy\r\nz\xEF\xBB\xBFw"));
}

TEST_F(TextFileTest, NeverWritesThroughASymbolicLink)
{
    put(path("target.txt"), "target");
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));

    // An append would have to go through the link and is refused. A whole write puts a new file at
    // the link's name, so the link goes and its target stays.
    EXPECT_FALSE(CTextFile(path("link.txt")).WriteEx({ QStringLiteral("appended") }, kUtf8, false, true));
    ASSERT_TRUE(CTextFile(path("link.txt")).Write({ QStringLiteral("replaced") }, false));
    EXPECT_EQ(bytesOf(path("target.txt")), QByteArray("target"));
    EXPECT_EQ(bytesOf(path("link.txt")), QByteArray("replaced"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isFile() && !QFileInfo(path("link.txt")).isSymLink());
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(path("link.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~processUmask()) << "the rights of a new file";
}

TEST_F(TextFileTest, CreatingInAMissingFolderFailsWithLogAndBox)
{
    const QString file = path("missing/file.txt");
    CTextFile text(file);
    EXPECT_FALSE(text.Write({ QStringLiteral("a") }, true));
    EXPECT_EQ(text.GetLastError(), QStringLiteral("No such file or directory"));
    const auto entries = m_log.WithTitle(QStringLiteral("Error creating %1").arg(file));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { text.GetLastError() });
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusError);
    EXPECT_EQ(
        m_boxes, QStringList { QStringLiteral("Error|Error creating %1 -\n \nNo such file or directory").arg(file) });

    // The same failure with the flag off shows no box: the count stays at the one from before.
    EXPECT_FALSE(CTextFile(file).Write({ QStringLiteral("a") }, false));
    EXPECT_EQ(m_boxes.size(), 1);
}

// One file content and the lines Read must make of it. The name becomes part of the test's name,
// where GoogleTest takes just letters, digits and underscores.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

class TextFileReadTest : public TextFileTest, public testing::WithParamInterface<ReadCase> { };

TEST_P(TextFileReadTest, SplitsLinesAtCrLfCrAndLf)
{
    put(path("in.txt"), GetParam().bytes);
    EXPECT_EQ(read(path("in.txt"), true), GetParam().lines);
}

// CR LF ends one line, a lone CR or LF does too, and a break at the very end starts no further
// line. The mixed case gives a, ended by the first CR, an empty line ended by CR LF, b, an empty
// line between the two LFs, and c.
INSTANTIATE_TEST_SUITE_P(Endings, TextFileReadTest,
    testing::Values(ReadCase { "crlf", "a\r\nb", { QStringLiteral("a"), QStringLiteral("b") } },
        ReadCase { "trailing", "a\r\nb\r\n", { QStringLiteral("a"), QStringLiteral("b") } },
        ReadCase { "empty", "", {} },
        ReadCase { "blank", "a\r\n\r\nb", { QStringLiteral("a"), QString(), QStringLiteral("b") } },
        ReadCase { "lonelf", "a\nb\n", { QStringLiteral("a"), QStringLiteral("b") } },
        ReadCase { "lonecr", "a\rb", { QStringLiteral("a"), QStringLiteral("b") } },
        ReadCase { "mixed", "a\r\r\nb\n\nc",
            { QStringLiteral("a"), QString(), QStringLiteral("b"), QString(), QStringLiteral("c") } }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(TextFileTest, ReadsCrLfSplitAcrossChunksAndLongLinesWhole)
{
    // The CR is at offset 1048575, the last byte of the first MiB, and the LF is the first byte of
    // the next, so a chunk size that divides 1 MiB parts them. An LF then taken for a break of its
    // own would add an empty line, giving four lines and not three.
    QByteArray bytes(1048575, 'a');
    bytes += "\r\nnext\r\n";
    bytes += QByteArray(200000, 'b');
    put(path("big.txt"), bytes);
    const QStringList lines = read(path("big.txt"), false);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 1048575);
    EXPECT_EQ(lines[1], QStringLiteral("next"));
    EXPECT_EQ(lines[2].size(), 200000);
}

TEST_F(TextFileTest, ByteOrderMarkIsSkippedInAnsiModeAndKeptInUtf8Mode)
{
    put(path("mark.txt"),
        "\xEF\xBB\xBF"
        "first\r\nsecond");
    // With false the three bytes are dropped; with true they decode to U+FEFF, which stays at the
    // head of the first line.
    EXPECT_EQ(read(path("mark.txt"), false), (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
    EXPECT_EQ(read(path("mark.txt"), true),
        (QStringList { QChar(0xFEFF) + QStringLiteral("first"), QStringLiteral("second") }));
}

TEST_F(TextFileTest, AUserFileIsReadInUtf8WithoutItsByteOrderMark)
{
    // The mark is dropped at the start of the file alone: a file of nothing else has no lines,
    // while the mark that makes up the second line stays as U+FEFF.
    const std::pair<QByteArray, QStringList> files[] = {
        { "\xEF\xBB\xBF"
          "caf\xC3\xA9\r\nsecond",
            { QStringLiteral("café"), QStringLiteral("second") } },
        { "\xEF\xBB\xBF", {} },
        { "first\r\n\xEF\xBB\xBF", { QStringLiteral("first"), QChar(0xFEFF) } },
    };
    for (const auto& [bytes, lines] : files) {
        put(path("user.txt"), bytes);
        QStringList read { QStringLiteral("stale") };
        EXPECT_TRUE(CTextFile(path("user.txt")).ReadWithoutMark(read, false)) << bytes.constData();
        EXPECT_EQ(read, lines) << bytes.constData();
    }
}

TEST_F(TextFileTest, InvalidUtf8LinesReadAsWindows1252)
{
    // The choice is made line by line. C3 A9 is a valid pair and reads as é; E9 alone, C3 with
    // nothing after it and 80 are not UTF-8 and read as é, Ã and € in Windows-1252. With false
    // even the valid pair is taken byte by byte, giving Ã©.
    put(path("mixed.txt"), "caf\xC3\xA9\r\ncaf\xE9\r\ncut \xC3\r\n\x80");
    EXPECT_EQ(read(path("mixed.txt"), true),
        (QStringList { QStringLiteral("café"), QStringLiteral("café"), QStringLiteral("cut Ã"), QStringLiteral("€") }));
    EXPECT_EQ(read(path("mixed.txt"), false).first(), QStringLiteral("cafÃ©"));
}

TEST_F(TextFileTest, WrittenLinesReadBackUnchanged)
{
    const QStringList lines { QStringLiteral("Zeile 1 – äöü"), QString(), QStringLiteral("\tindented"),
        QStringLiteral("日本") };
    ASSERT_TRUE(CTextFile(path("round.txt")).Write(lines, false));
    EXPECT_EQ(read(path("round.txt"), true), lines);
}

TEST_F(TextFileTest, ReadingAMissingFileFailsAfterItsAttempts)
{
    const QString file = path("absent.txt");
    int pauses = 0;
    CTextFile text(file);
    text.SetRetryPause([&pauses](int) { ++pauses; });
    QStringList lines { QStringLiteral("stale") };
    EXPECT_FALSE(text.Read(lines, true, true));
    // Read empties the list even when it fails, so a caller does not take old lines for the
    // file's.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(pauses, 0); // only a locked file is waited for
    const auto entries = m_log.WithTitle(QStringLiteral("Error opening %1 -").arg(file));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { QStringLiteral("No such file or directory") });
    EXPECT_EQ(
        m_boxes, QStringList { QStringLiteral("Error|Error opening %1 -\n \nNo such file or directory").arg(file) });
}

TEST_F(TextFileTest, AnEmptyNameIsTheTemporaryTextFile)
{
    const CTextFile text;
    EXPECT_EQ(text.GetFileName(), m_folders.GetProgramTempFolder() + QStringLiteral("/KOR Tmp.txt"));
    EXPECT_TRUE(text.GetFileName().startsWith(qEnvironmentVariable("TMPDIR")));
}

TEST_F(TextFileTest, DeleteRemovesTheFile)
{
    put(path("gone.txt"), "x");
    CTextFile(path("gone.txt")).Delete();
    EXPECT_FALSE(QFile::exists(path("gone.txt")));
    // The second call finds no file and simply has to return.
    CTextFile(path("gone.txt")).Delete();
}

TEST_F(TextFileTest, OpensThePreferredEditorAndWaitsForIt)
{
    const QString editor = path("editor.sh");
    // The script writes its first argument to a file named after it, which shows the path the
    // editor was given.
    put(editor, "#!/bin/sh\nprintf '%s' \"$1\" > \"$1.opened\"\n");
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = path("notes.txt");
    bool waited = false;
    desktop::test::RecordedOpener opener;
    // The spaces around the editor's path have to be trimmed for the script to be found. The
    // callback is given the process and waits for it, so the script's output exists when the call
    // returns.
    ASSERT_TRUE(CTextFile(file).OpenInEditor(opener, QStringLiteral("  ") + editor + QStringLiteral(" "),
        [&waited](QProcess& process) { waited = process.waitForFinished(30000); }));
    EXPECT_TRUE(waited);
    EXPECT_EQ(bytesOf(file + QStringLiteral(".opened")), QFile::encodeName(file));

    // Not waited for: started and left; without a usable preference the
    // desktop's default application.
    ASSERT_TRUE(CTextFile(file).OpenInEditor(opener, path("no-such-editor")));
    opener.FailNext(ENOENT);
    EXPECT_FALSE(CTextFile(file).OpenInEditor(opener, QString()));
    // The first call names the editor and was waited for. An editor that does not exist falls back
    // to xdg-open, and an empty preference goes there too; when that fails, nothing further is
    // tried.
    EXPECT_EQ(opener.calls(),
        (QList<desktop::test::RecordedOpener::Call> { { { editor, file }, {}, true },
            { { QStringLiteral("xdg-open"), file }, {}, false },
            { { QStringLiteral("xdg-open"), file }, {}, false } }));
}

} // namespace text_file_test
} // namespace tw
