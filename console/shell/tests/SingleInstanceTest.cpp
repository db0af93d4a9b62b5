/*
 * Exercises how consoles of one user share a runtime folder: a lock decides who is first, a local
 * socket lets later starts raise the first one, and lock files hand out display indexes. It also
 * covers how a console starts its successor, passing a user name and password through a pipe or
 * the launcher's name in a ticket. Several console objects in one process stand for separate
 * consoles, and shell scripts that write down what they receive stand for started programs. Raise
 * requests arrive through the event loop, so tests wait with qWaitFor instead of blocking.
 */
#include "console/shell/SingleInstance.h"
#include "console/core/VersionInfo.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/shell/RestartTicket.h"
#include "console/shell/SingleInstanceApp.h"
#include "platform/posix/UniqueFd.h"

#include "testing/EnvironmentOverride.h"
#include "testing/HostProcesses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tw {
namespace single_instance_test {

// An upper limit only: a wait ends as soon as its condition holds.
constexpr int kWaitMs = 10000;

class SingleInstanceTest : public testing::Test {
protected:
    QString folder() const { return m_folder.path(); }
    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    // The address of a local socket; the path is short enough in tests.
    static sockaddr_un addressOf(const QString& socketPath)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketPath);
        // Copies at most one byte less than the field holds; the address was zeroed, so the name
        // always ends in a null byte.
        std::memcpy(
            address.sun_path, name.constData(), std::min(std::size_t(name.size()), sizeof address.sun_path - 1));
        return address;
    }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A program standing in for the console: it records its arguments, one
    // per line, and what the credentials pipe holds, then ends.
    QString recordingProgram() const
    {
        const QString script = path("console");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The arguments are written under another name and then moved, so whoever waits for
        // "arguments" sees it only when complete. The credentials are written before that, so they
        // are settled by then too. cat reads the pipe to its end, which comes only when no writer
        // has it open.
        file.write(
            "#!/bin/sh\n"
            "out=\"$(dirname \"$0\")\"\n"
            "if [ -n \"$TARNWELL_RESTART_FD\" ]; then eval \"cat <&$TARNWELL_RESTART_FD\" > \"$out/credentials\"; fi\n"
            "printf '%s\\n' \"$@\" > \"$out/arguments.tmp\"\n"
            "mv \"$out/arguments.tmp\" \"$out/arguments\"\n");
        file.close();
        ::chmod(QFile::encodeName(script).constData(), 0755);
        return script;
    }
    bool waitForFile(const char* name) const
    {
        return QTest::qWaitFor([&] { return QFile::exists(path(name)); }, kWaitMs);
    }

    QTemporaryDir m_folder;
};

TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstUnlessAllowedOrAgreed)
{
    CSingleInstanceApp first(folder(), path("console"));
    // The first argument allows several instances; a null second one means that no question may be
    // asked.
    ASSERT_TRUE(first.CheckSingleInstance(false, nullptr));
    EXPECT_TRUE(first.HoldsInstance());
    int raised = 0;
    first.ListenForRaise([&raised] { ++raised; });

    test::RecordedBoxes boxes;
    CSingleInstanceApp allowed(folder(), path("console"));
    EXPECT_TRUE(allowed.CheckSingleInstance(true, &boxes));
    // A start that is allowed beside the first runs without taking over the lock.
    EXPECT_FALSE(allowed.HoldsInstance());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "no question with -m";

    // The Yes and the first No are used up below; the last No must still be unused at the end.
    boxes.Answer({ BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::No });
    CSingleInstanceApp agreed(folder(), path("console"));
    EXPECT_TRUE(agreed.CheckSingleInstance(false, &boxes));
    const QString question = QStringLiteral("question:") + CVersionInfo().GetTitleText()
        + QStringLiteral("|This program is already running.\n \nStart another instance ?");
    EXPECT_EQ(boxes.boxes(), QStringList { question });
    EXPECT_EQ(boxes.asked().at(0).icon, BoxButtons::Icon::Information);
    // Agreeing to another instance does not raise the first.
    EXPECT_EQ(raised, 0);

    CSingleInstanceApp refused(folder(), path("console"));
    // The answer No ends the new start and asks the first console to come forward.
    EXPECT_FALSE(refused.CheckSingleInstance(false, &boxes));
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, kWaitMs));

    CSingleInstanceApp silent(folder(), path("console"));
    EXPECT_FALSE(silent.CheckSingleInstance(false, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 2; }, kWaitMs));
    // The count is still the two from above, the agreed and the refused start.
    EXPECT_EQ(boxes.boxes().size(), 2) << "no question when asking is not allowed";

    // Gives up the lock and removes the socket, so the next start finds nobody to ask or raise.
    first.ReleaseInstanceMutex();
    EXPECT_FALSE(QFile::exists(first.SocketPath()));
    CSingleInstanceApp next(folder(), path("console"));
    EXPECT_TRUE(next.CheckSingleInstance(false, &boxes));
    EXPECT_TRUE(next.HoldsInstance());
    EXPECT_EQ(boxes.unused().size(), 1) << "no question while no other console runs";
}

TEST_F(SingleInstanceTest, ARaiseRequestArrivingInPiecesRaisesTheFirst)
{
    CSingleInstanceApp first(folder(), path("console"));
    ASSERT_TRUE(first.CheckSingleInstance(false, nullptr));
    int raised = 0;
    first.ListenForRaise([&raised] { ++raised; });

    // A bare socket plays the caller here, since the test needs to decide where the request is
    // cut.
    const UniqueFd caller(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = addressOf(first.SocketPath());
    ASSERT_EQ(::connect(caller.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto send = [&caller](const char* piece) {
        ASSERT_EQ(::send(caller.get(), piece, std::strlen(piece), MSG_NOSIGNAL), ssize_t(std::strlen(piece)));
        // The first console reads each piece before the next is sent.
        QTest::qWait(150);
    };
    // Only the line break completes a request: "ra" and "is" must be kept until "e\n" arrives, and
    // the three pieces raise once, not three times.
    for (const char* piece : { "ra", "is", "e\n" })
        send(piece);
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, kWaitMs));
    send("xraise");
    EXPECT_EQ(raised, 1) << "a request without its end raises nothing";
}

// A socket address holds 108 bytes: in a runtime folder of a longer path
// (a deep home or TMPDIR) the first console listened nowhere, and a second
// start ended without raising it.
TEST_F(SingleInstanceTest, ARuntimeFolderPastTheSocketAddressLengthStillRaisesTheFirst)
{
    // The folder's last part alone has 120 characters, so the full path cannot fit into a socket
    // address.
    const QString runtime = folder() + u'/' + QString(120, u'r');
    ASSERT_TRUE(QDir().mkpath(runtime));
    CSingleInstanceApp first(runtime, path("console"));
    // Makes sure the case is real before anything is concluded from it.
    ASSERT_GT(QFile::encodeName(first.SocketPath()).size(), qsizetype(sizeof(sockaddr_un::sun_path)));
    ASSERT_TRUE(first.CheckSingleInstance(false, nullptr));
    int raised = 0;
    first.ListenForRaise([&raised] { ++raised; });
    EXPECT_TRUE(QFile::exists(first.SocketPath()));

    CSingleInstanceApp second(runtime, path("console"));
    EXPECT_FALSE(second.CheckSingleInstance(false, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, kWaitMs));
    first.ReleaseInstanceMutex();
    EXPECT_FALSE(QFile::exists(first.SocketPath()));
}

TEST_F(SingleInstanceTest, ARaiseRequestWaitingForADescriptorIsTakenOnceOneIsFree)
{
    CSingleInstanceApp first(folder(), path("console"));
    ASSERT_TRUE(first.CheckSingleInstance(false, nullptr));
    int raised = 0;
    first.ListenForRaise([&raised] { ++raised; });
    struct stat socketFile { };
    ASSERT_EQ(::stat(QFile::encodeName(first.SocketPath()).constData(), &socketFile), 0);
    // The mask 077 covers the rights of group and others, none of which may be set.
    EXPECT_EQ(socketFile.st_mode & 077, 0u) << "only this user may ask";

    // Created before the limit is lowered, as the process could not open it afterwards.
    const UniqueFd caller(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = addressOf(first.SocketPath());
    // The first console has no descriptor left for the caller it is to take.
    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    // The lowest free number is the one the next descriptor would take.
    const int lowestFree = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    // The limit is one above the highest number that may be handed out. All numbers below
    // lowestFree are in use, so every new descriptor is refused, while those already open keep
    // working.
    const rlimit full { rlim_t(lowestFree), previous.rlim_max };
    // Measured before the limit is lowered and again after it is restored, since reading process
    // data may need a descriptor itself.
    const std::optional<testsupport::HostProcess> before = testsupport::hostProcess(::getpid());
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    // The connection succeeds without being accepted: the kernel queues it on the listening
    // socket.
    const int connected = ::connect(caller.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Runs the event loop for a second with the caller queued; a console that retried without
    // pause would use up processor time here.
    QTest::qWait(1000);
    // Restored before any check, so that a failed one does not leave the rest of the test program
    // without descriptors.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &previous), 0);
    const std::optional<testsupport::HostProcess> after = testsupport::hostProcess(::getpid());
    ASSERT_EQ(connected, 0) << std::strerror(errno);
    ASSERT_TRUE(before && after);
    // A few percent of one processor at most while it waits.
    EXPECT_LE(after->cpuTicks - before->cpuTicks, static_cast<unsigned long long>(::sysconf(_SC_CLK_TCK)) / 20);

    ASSERT_EQ(::send(caller.get(), "raise\n", 6, MSG_NOSIGNAL), 6);
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, kWaitMs));
    // An ordinary second start shows that listening goes on after the shortage.
    CSingleInstanceApp later(folder(), path("console"));
    EXPECT_FALSE(later.CheckSingleInstance(false, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 2; }, kWaitMs));
}

TEST_F(SingleInstanceTest, DisplayIndexesAreTheLowestFree)
{
    // Each object takes its index when constructed and holds it until it is released or destroyed.
    CSingleInstance a(folder());
    CSingleInstance b(folder());
    // Held by pointer so that its destruction, not ReleaseIndex, can free index 2 further down.
    auto c = std::make_unique<CSingleInstance>(folder());
    EXPECT_EQ(a.GetIndex(), 0);
    EXPECT_EQ(b.GetIndex(), 1);
    EXPECT_EQ(c->GetIndex(), 2);
    b.ReleaseIndex();
    CSingleInstance d(folder());
    // The gap left by b is filled before a higher number is given.
    EXPECT_EQ(d.GetIndex(), 1);
    c.reset();
    // The temporary gives index 2 back at the end of this statement, so the loop below can start
    // there; 0 and 1 are held by a and d.
    EXPECT_EQ(CSingleInstance(folder()).GetIndex(), 2);

    std::vector<std::unique_ptr<CSingleInstance>> rest;
    for (int i = 2; i < CSingleInstance::kIndexCount; ++i)
        rest.push_back(std::make_unique<CSingleInstance>(folder()));
    EXPECT_EQ(rest.back()->GetIndex(), CSingleInstance::kIndexCount - 1);
    // One past the last index means that all are taken, which differs from the -1 below for a
    // folder that cannot be used.
    EXPECT_EQ(CSingleInstance(folder()).GetIndex(), CSingleInstance::kIndexCount) << "all taken";

    EXPECT_EQ(CSingleInstance(path("missing/folder")).GetIndex(), -1);
}

// The files of the root folder whose names begin with the instance name.
QStringList instanceFilesInTheRootFolder()
{
    // Hidden files are listed too, in case the instance name begins with a dot.
    return QDir(QStringLiteral("/"))
        .entryList({ QLatin1String(CSingleInstanceApp::kInstanceName) + u'*' }, QDir::Files | QDir::Hidden);
}

// With no runtime folder to be had (no XDG_RUNTIME_DIR, and a temporary
// folder in which Qt can make none), a display gets no index and a restart
// no ticket: their files would lie in "/", which a path on the empty folder
// names.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderNoSlotOrTicketFileIsMadeInTheRootFolder)
{
    // Files already there could not be told from ones made by this test, and the clean-up below
    // would delete them.
    if (!instanceFilesInTheRootFolder().isEmpty())
        GTEST_SKIP() << "the root folder holds such files already";
    QFile notAFolder(path("not-a-folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    testsupport::EnvironmentOverride environment;
    environment.set("XDG_RUNTIME_DIR", "");
    // A plain file as temporary folder: no folder can be created inside it, even by a user with
    // all rights.
    environment.set("TMPDIR", path("not-a-folder").toStdString());
    const int index = CSingleInstance().GetIndex();
    const std::optional<QString> ticket = RestartTicket::Issue(QStringLiteral("ann"));
    const QStringList made = instanceFilesInTheRootFolder();
    // Removed before the checks, so a failing run does not leave files in the root folder.
    for (const QString& name : made)
        QFile::remove(u'/' + name);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(ticket.has_value());
    EXPECT_TRUE(made.isEmpty()) << made.join(u' ').toStdString();
}

// A session's XDG_RUNTIME_DIR that is gone (a console started from a
// session that has ended) is no other console: Qt's runtime location holds
// the lock then, and one console still keeps out a second.
TEST_F(SingleInstanceTest, ARuntimeFolderThatIsGoneIsNoOtherConsole)
{
    ASSERT_TRUE(QDir().mkpath(path("tmp")));
    testsupport::EnvironmentOverride environment;
    environment.set("TMPDIR", path("tmp").toStdString());
    // This folder is never created, while the temporary folder above exists for Qt to fall back
    // on.
    environment.set("XDG_RUNTIME_DIR", path("gone").toStdString());
    CSingleInstanceApp first;
    EXPECT_TRUE(first.CheckSingleInstance(false, nullptr));
    CSingleInstanceApp second;
    // The refusal shows that both objects found the same lock in the fallback folder.
    EXPECT_FALSE(second.CheckSingleInstance(false, nullptr));
}

TEST_F(SingleInstanceTest, ARuntimeFolderWithAPercentSignHoldsTheLocks)
{
    // The name looks like placeholders of QString::arg: a path built by chained arg calls would
    // have the later values put into the folder's name.
    const QString runtime = path("run%1 %2");
    ASSERT_TRUE(QDir().mkpath(runtime));
    CSingleInstance first(runtime);
    CSingleInstance second(runtime);
    EXPECT_EQ(first.GetIndex(), 0);
    EXPECT_EQ(second.GetIndex(), 1);
    // The two-argument form of arg replaces in one pass, so the markers inside runtime stay as
    // they are.
    EXPECT_TRUE(QFile::exists(
        QStringLiteral("%1/%2.display-1.lock").arg(runtime, QLatin1String(CSingleInstanceApp::kInstanceName))));
}

TEST_F(SingleInstanceTest, ANewUserRestartStartsTheConsoleWithMultipleAllowed)
{
    CSingleInstanceApp app(folder(), recordingProgram());
    ASSERT_TRUE(app.CheckSingleInstance(false, nullptr));
    EXPECT_FALSE(app.RestartIfRequested()) << "no restart asked for";
    // The call releases the instance even when no restart was asked for.
    EXPECT_FALSE(app.HoldsInstance());

    app.SetRestartAsNewUser(true);
    ASSERT_TRUE(app.RestartIfRequested());
    ASSERT_TRUE(waitForFile("arguments"));
    // The new console gets -m so that it starts without a question even if another one is running.
    EXPECT_EQ(bytesOf(path("arguments")), QByteArray("-m\n"));
    // Its absence is final, because the script writes the credentials before the arguments.
    EXPECT_FALSE(QFile::exists(path("credentials")));
}

TEST_F(SingleInstanceTest, ASameUserRestartPassesTheCredentialsThroughAPipe)
{
    CSingleInstanceApp app(folder(), recordingProgram());
    // Blanks and a quotation mark show that the values reach the program whole, without being
    // split or unquoted on the way.
    app.SetLogonDetails(QStringLiteral("auth host"), QStringLiteral("7000"), QStringLiteral("John Smith"),
        QStringLiteral("pa\"ss word"));
    app.SetRestartAsSameUser(true);
    ASSERT_TRUE(app.RestartIfRequested());
    ASSERT_TRUE(waitForFile("arguments"));
    const QByteArray arguments = bytesOf(path("arguments"));
    // The user name is missing here as well as the password; both go through the pipe.
    EXPECT_EQ(arguments, QByteArray("-m\n-asaddr=auth host\n-asport=7000\n"));
    EXPECT_FALSE(arguments.contains("pa\"ss")) << "never on the command line";
    // Each value ends in a null byte: 10 + 1 + 10 + 1 = 22 bytes. The length is given because the
    // text would otherwise end at the first null.
    EXPECT_EQ(bytesOf(path("credentials")), QByteArray("John Smith\0pa\"ss word\0", 22));
}

TEST_F(SingleInstanceTest, AStartAsAnotherUserCarriesATicketOfTheLauncher)
{
    const QString script = path("console");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes the ticket variable as the last line after the arguments, which recordingProgram does
    // not record.
    file.write("#!/bin/sh\n"
               "out=\"$(dirname \"$0\")\"\n"
               "printf '%s\\n' \"$@\" \"$TARNWELL_RESTART_TICKET\" > \"$out/arguments.tmp\"\n"
               "mv \"$out/arguments.tmp\" \"$out/arguments\"\n");
    file.close();
    ::chmod(QFile::encodeName(script).constData(), 0755);
    CSingleInstanceApp app(folder(), script);
    app.SetLogonDetails(
        QStringLiteral("auth host"), QStringLiteral("7000"), QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(app.StartAsUser(QStringLiteral("John Smith"), true, QStringLiteral("ann")));
    ASSERT_TRUE(waitForFile("arguments"));
    const QList<QByteArray> lines = bytesOf(path("arguments")).split('\n');
    // Five arguments, the ticket, and the empty piece that split gives after the last line break.
    ASSERT_EQ(lines.size(), 7);
    // The blank in the user name travels as '@'.
    EXPECT_EQ(
        lines.mid(0, 5), QList<QByteArray>({ "-m", "-b", "-asaddr=auth host", "-asport=7000", "-usr=John@Smith" }));
    // The joined lines include the ticket, so the password is looked for there too.
    EXPECT_FALSE(lines.join('\n').contains("pw"));
    // The ticket names the launcher to the new console, once.
    testsupport::EnvironmentOverride environment;
    // Puts the ticket where the new console would find it, so Take can be called from this
    // process.
    environment.set(RestartTicket::kVariable, lines[5].toStdString());
    EXPECT_EQ(RestartTicket::Take(folder()), QStringLiteral("ann"));
}

// A console that cannot be started takes no ticket: none is left behind in
// the runtime folder for whoever comes next, however often it fails.
TEST_F(SingleInstanceTest, AStartAsAnotherUserThatFailsLeavesNoTicket)
{
    // No file of this name exists, so the start itself fails.
    CSingleInstanceApp app(folder(), path("no-such-console"));
    app.SetLogonDetails(
        QStringLiteral("auth host"), QStringLiteral("7000"), QStringLiteral("ann"), QStringLiteral("pw"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(app.StartAsUser(QStringLiteral("John Smith"), true, QStringLiteral("ann")));
    const QStringList tickets = QDir(folder()).entryList({ QStringLiteral("*.ticket-*") }, QDir::Files);
    EXPECT_TRUE(tickets.isEmpty()) << tickets.join(u' ').toStdString();
}

TEST_F(SingleInstanceTest, CredentialsAreTakenFromTheNamedPipeOnce)
{
    EXPECT_FALSE(CSingleInstanceApp::TakeRestartCredentials()) << "not started by a restart";

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The layout a restart writes: 5 + 1 + 7 + 1 = 14 bytes, the accented letter taking two of
    // them in UTF-8.
    const QByteArray bytes("alice\0s\xC3\xA9same\0", 14);
    ASSERT_EQ(::write(ends[1], bytes.constData(), bytes.size()), bytes.size());
    ::close(ends[1]);
    // The variable carries only the number of the descriptor, never the credentials.
    qputenv(CSingleInstanceApp::kCredentialsVariable, QByteArray::number(ends[0]));
    const std::optional<RestartCredentials> taken = CSingleInstanceApp::TakeRestartCredentials();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->userName, QStringLiteral("alice"));
    EXPECT_EQ(taken->password, QStringLiteral("s\u00e9same"));
    // fcntl fails on a number that is no longer open.
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1) << "the pipe is closed";
    EXPECT_FALSE(qEnvironmentVariableIsSet(CSingleInstanceApp::kCredentialsVariable));
    // With the variable gone, a second call finds nothing to read.
    EXPECT_FALSE(CSingleInstanceApp::TakeRestartCredentials());
}

} // namespace single_instance_test
} // namespace tw
