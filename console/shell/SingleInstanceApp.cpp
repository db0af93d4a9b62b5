/*
 * Keeps one console per runtime folder through a file lock and starts successor consoles.
 * CheckSingleInstance tries for the lock, and ListenForRaise serves the socket only while it is
 * held. RestartIfRequested gives up both before it spawns, and the destructor calls it too, so
 * restart flags and logon details must be set before the object dies. Credentials pass through a
 * pipe, whose descriptor number travels in an environment variable, to TakeRestartCredentials in
 * the new process.
 */
#include "console/shell/SingleInstanceApp.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/core/VersionInfo.h"
#include "console/shell/LocalListener.h"
#include "console/shell/LocalSocketAddress.h"
#include "console/shell/RestartTicket.h"
#include "console/shell/SingleInstance.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/WriteAll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tw {
namespace {

constexpr int kConnectTimeoutMs = 2000;
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

// Credentials travel as two NUL-ended UTF-8 texts.
QByteArray encodeCredentials(const QString& userName, const QString& password)
{
    // The closing NUL lets the reader tell a whole message from a cut one: "ann" and "pw" travel
    // as ann, NUL, pw, NUL, which splits into three parts with the last one empty.
    return userName.toUtf8() + '\0' + password.toUtf8() + '\0';
}

// Whether the environment entry `entry` ("NAME=value") sets `variable`.
bool setsVariable(std::string_view entry, std::string_view variable)
{
    // The "=" must follow directly, so a longer name that merely begins with `variable` does not
    // match.
    return entry.starts_with(variable) && entry.substr(variable.size()).starts_with('=');
}

// Reads errno, so call it before anything else can change that value.
void logFailure(const char* what)
{
    std::fprintf(stderr, "Restart: %s: %s\n", what, std::strerror(errno));
}

} // namespace

// The default program path comes from QCoreApplication, which must exist by then.
CSingleInstanceApp::CSingleInstanceApp(QString runtimeFolder, QString program)
    : m_runtimeFolder(runtimeFolder.isEmpty() ? SessionRuntimeFolder() : std::move(runtimeFolder))
    , m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

CSingleInstanceApp::~CSingleInstanceApp()
{
    // Does nothing more than release the instance if an earlier call has already carried out the
    // restart, since that call clears the flags.
    RestartIfRequested();
}

// Without a runtime folder (Qt could make none) there is no path: one on
// the empty folder would name a file in "/".
QString CSingleInstanceApp::LockPath() const
{
    if (m_runtimeFolder.isEmpty())
        return {};
    return m_runtimeFolder + u'/' + QLatin1String(kInstanceName) + QStringLiteral(".lock");
}

QString CSingleInstanceApp::SocketPath() const
{
    if (m_runtimeFolder.isEmpty())
        return {};
    return m_runtimeFolder + u'/' + QLatin1String(kInstanceName) + QStringLiteral(".socket");
}

bool CSingleInstanceApp::CheckSingleInstance(bool multipleAllowed, MessageBoxPresenter* boxes)
{
    // The lock counts, not the file's existence, so a file left behind does no harm. Close-on-exec
    // matters: a child inheriting this descriptor would share the lock and keep it held after this
    // console ends. An empty path fails to open and takes the same way as a taken lock.
    UniqueFd lock(::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    // A lock that cannot be had counts as another console's.
    if (lock.isValid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
        m_lock = std::move(lock);
        return true;
    }
    // Going on from here leaves m_lock invalid, so this console will not listen for raise
    // requests.
    if (multipleAllowed)
        return true;
    if (boxes
        && boxes->ask(CVersionInfo().GetTitleText(),
               QStringLiteral("This program is already running.\n") + QStringLiteral(" \n")
                   + QStringLiteral("Start another instance ?"),
               { BoxButtons::Icon::Information })
            == BoxAnswer::Yes)
        return true;
    // Held until the request is sent: a long path is reached through it.
    const LocalSocketAddress address(SocketPath());
    QLocalSocket running;
    running.connectToServer(QFile::decodeName(address.Path()));
    // The waits stand in for an event loop and block for at most two seconds each. Failing to
    // reach the other console changes nothing: this start still ends.
    if (running.waitForConnected(kConnectTimeoutMs)) {
        running.write(kRaiseRequest);
        running.waitForBytesWritten(kConnectTimeoutMs);
        running.disconnectFromServer();
    }
    return false;
}

void CSingleInstanceApp::ListenForRaise(std::function<void()> raise)
{
    if (!HoldsInstance())
        return;
    // Only the lock holder gets here, so a socket left by a crashed console
    // can go.
    QLocalServer::removeServer(SocketPath());
    // Each caller's handler has its own copy of `raise` and its own buffer; with the caller as
    // context object, both go when the socket is deleted.
    m_server = std::make_unique<LocalListener>([raise = std::move(raise)](QLocalSocket* caller) {
        QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        // The request may arrive in pieces: what came before is kept, no
        // more of it than could still begin the request.
        QObject::connect(caller, &QLocalSocket::readyRead, caller, [caller, raise, received = QByteArray()]() mutable {
            received += caller->readAll();
            if (received.contains(kRaiseRequest)) {
                received.clear();
                raise();
            } else {
                // Keeps the last five bytes, one fewer than the request has: after "xxxrai" the
                // buffer holds "xxrai", and a following "se\n" completes the match.
                received = received.right(kRaiseRequest.size() - 1);
            }
        });
    });
    if (!m_server->Listen(SocketPath()))
        m_server.reset();
}

// The socket file goes while the lock is still held; in the other order, a new console could take
// the lock and have its fresh socket deleted here. A console without the lock must not touch the
// file, which belongs to the holder.
void CSingleInstanceApp::ReleaseInstanceMutex()
{
    m_server.reset();
    if (m_lock.isValid()) {
        QLocalServer::removeServer(SocketPath());
        m_lock.reset();
    }
}

// StartAsUser uses just the address and port; the user name and password leave this object only
// through the pipe of a same-user restart.
void CSingleInstanceApp::SetLogonDetails(QString serverAddress, QString serverPort, QString userName, QString password)
{
    m_serverAddress = std::move(serverAddress);
    m_serverPort = std::move(serverPort);
    m_userName = std::move(userName);
    m_password = std::move(password);
}

std::vector<std::string> CSingleInstanceApp::InheritedEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // Both variables belong to one particular start. Left in, this console's own descriptor
        // number or ticket would reach the next console beside or instead of the new one.
        if (!setsVariable(text, kCredentialsVariable) && !setsVariable(text, RestartTicket::kVariable))
            environment.emplace_back(text);
    }
    return environment;
}

bool CSingleInstanceApp::Spawn(
    const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int passedDescriptor) const
{
    const SpawnSettings settings(QDir::currentPath().toStdString(), STDOUT_FILENO, STDERR_FILENO, -1, passedDescriptor);
    std::vector<char*> argv = SpawnPointers(arguments);
    std::vector<char*> envp = SpawnPointers(environment);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], settings.Actions(), settings.Attributes(), argv.data(), envp.data());
    if (error != 0) {
        // posix_spawn returns its error instead of reporting it through errno, which logFailure
        // reads.
        errno = error;
        logFailure("cannot start the console");
        return false;
    }
    return true;
}

bool CSingleInstanceApp::RestartIfRequested()
{
    // Released even when no restart follows, and before the spawn, so that the new console can
    // take the lock itself.
    ReleaseInstanceMutex();
    if (!m_restartAsNewUser && !m_restartAsSameUser)
        return false;
    const bool sameUser = m_restartAsSameUser;
    // Cleared before any step that can fail, so the destructor does not try a second time. With
    // both flags set, the same-user restart wins.
    m_restartAsNewUser = m_restartAsSameUser = false;

    std::vector<std::string> arguments { QFile::encodeName(m_program).toStdString(), "-m" };
    std::vector<std::string> environment = InheritedEnvironment();
    UniqueFd credentials;
    if (sameUser) {
        arguments.push_back("-asaddr=" + m_serverAddress.toStdString());
        arguments.push_back("-asport=" + m_serverPort.toStdString());
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            logFailure("cannot make the credentials pipe");
            return false;
        }
        UniqueFd reading(ends[0]);
        // Closes at the end of this block, before the spawn, and close-on-exec keeps it out of the
        // child. The reader waits for end of file, which comes only when no write end is open.
        const UniqueFd writing(ends[1]);
        // Credentials are far smaller than a pipe's buffer: written whole
        // before the new console starts.
        const QByteArray bytes = encodeCredentials(m_userName, m_password);
        if (!writeAll(writing.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
            logFailure("cannot write the credentials");
            return false;
        }
        // Above the descriptors the new console gets in their place.
        credentials = UniqueFd(::fcntl(reading.get(), F_DUPFD_CLOEXEC, 10));
        std::string passed(kCredentialsVariable);
        // Names the descriptor's number in the new console, not its number here.
        passed.append(1, '=').append(std::to_string(SpawnSettings::kPassedDescriptor));
        environment.push_back(std::move(passed));
    }
    return Spawn(arguments, environment, credentials.isValid() ? credentials.get() : -1);
}

// This console keeps running and keeps its lock, hence "-m" for the new one. The ticket is issued
// first because its text goes into the child's environment.
bool CSingleInstanceApp::StartAsUser(const QString& account, bool fullPrivileges, const QString& launcher) const
{
    const std::optional<QString> ticket = RestartTicket::Issue(launcher, m_runtimeFolder);
    if (!ticket) {
        logFailure("cannot issue the restart ticket");
        return false;
    }
    QString named = account;
    named.replace(u' ', u'@');
    const std::vector<std::string> arguments { QFile::encodeName(m_program).toStdString(), "-m",
        fullPrivileges ? "-b" : "-sb", "-asaddr=" + m_serverAddress.toStdString(),
        "-asport=" + m_serverPort.toStdString(), "-usr=" + named.toStdString() };
    std::vector<std::string> environment = InheritedEnvironment();
    environment.push_back(ticket->toStdString());
    if (Spawn(arguments, environment, -1))
        return true;
    // No console came up to use the ticket, so it is taken back.
    RestartTicket::Withdraw(*ticket, m_runtimeFolder);
    return false;
}

std::optional<RestartCredentials> CSingleInstanceApp::TakeRestartCredentials()
{
    const QByteArray named = qgetenv(kCredentialsVariable);
    if (named.isEmpty())
        return std::nullopt;
    // Unset before the value is checked, so neither a second call nor a later child process finds
    // a number whose descriptor is closed or reused.
    qunsetenv(kCredentialsVariable);
    bool ok = false;
    const int fd = named.toInt(&ok);
    if (!ok || fd < 0)
        return std::nullopt;
    const UniqueFd pipe(fd);
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipe.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error ends the loop like end of file; the check of the parts below then decides
        // whether what arrived is complete.
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    const QList<QByteArray> parts = bytes.split('\0');
    // A cut message such as ann, NUL, p gives two parts and an empty pipe one; both are refused,
    // as is a text with a NUL inside.
    if (parts.size() != 3 || !parts[2].isEmpty())
        return std::nullopt;
    return RestartCredentials { QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]) };
}

} // namespace tw
