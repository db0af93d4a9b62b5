/*
 * Finds a command's program, then starts it either with posix_spawn, keeping the child in
 * m_started until it is reaped, or as a QProcess that the caller owns. A spawned child is reaped
 * by its own notifier while events run, or by the sweep that Start and the destructor make. Both
 * ways drop the entry, since a reaped pid may later be given to another child.
 */
#include "platform/desktop/ProcessOpener.h"

#include "platform/posix/ProcessFd.h"
#include "platform/posix/SpawnSettings.h"

#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tw::desktop {
namespace process_opener {

// The program's path, or empty when there is none to start.
QString programOf(const QStringList& command)
{
    if (command.isEmpty() || command.first().isEmpty())
        return {};
    const QString& program = command.first();
    // A path with a slash is not checked here: a missing one fails only when it is started.
    return program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
}

Status notFound(const QStringList& command)
{
    const QString program = command.isEmpty() ? QString() : command.first();
    return Status::error(program.toStdString() + ": " + std::strerror(ENOENT), ENOENT);
}

} // namespace process_opener

ProcessOpener::ProcessOpener() = default;

ProcessOpener::~ProcessOpener()
{
    reapStarted();
}

void ProcessOpener::reapStarted()
{
    // With WNOHANG, 0 means still running and keeps the entry; the pid of an ended child and -1,
    // when there is no such child to wait for, both remove it.
    std::erase_if(m_started, [](const Started& child) { return ::waitpid(child.pid, nullptr, WNOHANG) != 0; });
}

void ProcessOpener::reapEnded(pid_t pid)
{
    const auto child
        = std::find_if(m_started.begin(), m_started.end(), [pid](const Started& each) { return each.pid == pid; });
    if (child == m_started.end())
        return;
    ::waitpid(pid, nullptr, WNOHANG);
    // Called from the notifier's own signal: it goes once that has returned.
    child->ended->setEnabled(false);
    // The notifier outlives the entry until events run again, so it is disabled before the erase
    // gives up the descriptor it watches.
    child->ended.release()->deleteLater();
    m_started.erase(child);
}

Status ProcessOpener::Start(const QStringList& command, const QString& folder)
{
    reapStarted();
    const QString program = process_opener::programOf(command);
    if (program.isEmpty())
        return process_opener::notFound(command);
    std::vector<std::string> arguments { QFile::encodeName(program).toStdString() };
    for (const QString& argument : command.mid(1))
        arguments.push_back(argument.toStdString());
    const SpawnSettings settings(QFile::encodeName(folder).toStdString());
    const std::vector<char*> argv = SpawnPointers(arguments);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = ::posix_spawn(&child, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ);
    if (error != 0)
        return Status::error(command.first().toStdString() + ": " + std::strerror(error), error);
    Started started { child, openProcessFd(child), nullptr };
    if (started.processFd.isValid()) {
        started.ended = std::make_unique<QSocketNotifier>(started.processFd.get(), QSocketNotifier::Read);
        // The lambda holds the pid, not the entry, because entries move when the vector grows or
        // shrinks.
        QObject::connect(
            started.ended.get(), &QSocketNotifier::activated, started.ended.get(), [this, child] { reapEnded(child); });
    }
    m_started.push_back(std::move(started));
    return Status::ok();
}

Result<std::unique_ptr<QProcess>> ProcessOpener::Launch(const QStringList& command)
{
    const QString program = process_opener::programOf(command);
    if (program.isEmpty())
        return process_opener::notFound(command);
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier(ClearInheritedState);
    process->start(program, command.mid(1));
    // Waiting here turns a program that cannot be started into a returned failure instead of a
    // later signal.
    if (!process->waitForStarted()) {
        // QProcess gives no error number: a failed start counts as ENOENT, anything else, such as
        // a timeout, as EIO.
        const int error = process->error() == QProcess::FailedToStart ? ENOENT : EIO;
        return Status::error(command.first().toStdString() + ": " + process->errorString().toStdString(), error);
    }
    return process;
}

} // namespace tw::desktop
