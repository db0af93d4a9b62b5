#include "platform/desktop/ProcessOpener.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace tw::desktop {
namespace process_opener {

// The program's path, or empty when there is none to start.
QString programOf(const QStringList& command)
{
    if (command.isEmpty() || command.first().isEmpty())
        return {};
    const QString& program = command.first();
    return program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
}

Status notFound(const QStringList& command)
{
    const QString program = command.isEmpty() ? QString() : command.first();
    return Status::error(program.toStdString() + ": " + std::strerror(ENOENT), ENOENT);
}

} // namespace process_opener

Status ProcessOpener::Start(const QStringList& command, const QString& folder)
{
    const QString program = process_opener::programOf(command);
    if (program.isEmpty())
        return process_opener::notFound(command);
    QProcess process;
    process.setProgram(program);
    process.setArguments(command.mid(1));
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    // QProcess reports a failed start only as text; the errno of the failed
    // exec is what is left.
    errno = 0;
    if (process.startDetached())
        return Status::ok();
    const int error = errno != 0 ? errno : ENOENT;
    return Status::error(command.first().toStdString() + ": " + std::strerror(error), error);
}

Result<std::unique_ptr<QProcess>> ProcessOpener::Launch(const QStringList& command)
{
    const QString program = process_opener::programOf(command);
    if (program.isEmpty())
        return process_opener::notFound(command);
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, command.mid(1));
    if (!process->waitForStarted()) {
        const int error = process->error() == QProcess::FailedToStart ? ENOENT : EIO;
        return Status::error(command.first().toStdString() + ": " + process->errorString().toStdString(), error);
    }
    return process;
}

} // namespace tw::desktop
