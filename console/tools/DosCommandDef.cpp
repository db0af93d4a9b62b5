/*
 * Starts a local program from a stored definition and reports why a start failed. Run expands the
 * application and the start folder, lets findProgram turn them into a full path or an errno, and
 * then either hands the program to the opener or runs it in its own QProcess and waits. A start
 * failure on either way ends in reportStartFailure, which writes the log entry and shows the box,
 * and Run returns false.
 */
#include "console/tools/DosCommandDef.h"

#include "console/tools/CommandLineText.h"
#include "console/tools/CreatedLine.h"
#include "console/tools/DosCommandStart.h"

#include "common/net/LastError.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "platform/desktop/DesktopOpener.h"
#include "platform/winerror/LastErrorCode.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <memory>

namespace tw::tools {
namespace {

const QString kStartTitle = QStringLiteral("Starting New DOS Command");

QString expandedOrKept(const QString& field, const QProcessEnvironment& environment)
{
    return ExpandEnvironmentField(field, environment).value_or(field);
}

// The program's path as the start would find it, or 0 with the errno of
// a start that cannot succeed. Finding it first gives the failure its
// exact reason, which a failed QProcess start reports only as text.
QString findProgram(const QString& program, const QString& folder, int& error)
{
    // On return either error is 0 and the path is filled, or error is set and the path is empty.
    error = 0;
    if (!QFileInfo(folder).isDir()) {
        error = ENOTDIR;
        return {};
    }
    QString path;
    // A name with a slash is taken relative to the start folder, an absolute one as it stands; a
    // bare name is searched for in PATH, not in the start folder.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(QDir(folder).absoluteFilePath(program));
        if (!file.exists())
            error = ENOENT;
        else if (file.isDir() || !file.isExecutable())
            error = EACCES;
        else
            path = file.absoluteFilePath();
    } else if (!program.isEmpty()) {
        path = QStandardPaths::findExecutable(program);
    }
    // Catches an empty application and a failed PATH search without overwriting an EACCES set
    // above.
    if (path.isEmpty() && error == 0)
        error = ENOENT;
    return path;
}

void reportStartFailure(const DosCommandStart& start, const QString& title, const QString& commandLine, int error)
{
    const text::CLastError lastError(winerror::ErrorFromErrno(error), { commandLine.toStdString() });
    const QString errorText = QString::fromStdString(lastError.GetText());
    LogError(kStartTitle, QStringList { commandLine, errorText });
    start.boxes.showError(kStartTitle + QLatin1Char(' ') + title,
        QStringLiteral("Error starting \"%1\" -\n \n%2").arg(commandLine, errorText));
}

} // namespace

void CDosCommandDef::InitNew(const QString& userName, const QDateTime& now)
{
    // The fields not set here keep their values.
    m_title = QStringLiteral("<New DOS Command>");
    m_description = QStringList { CreatedLine(userName, now) };
    m_wait = false;
}

bool CDosCommandDef::Run(const DosCommandStart& start) const
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString application = expandedOrKept(m_application, environment);
    // Serves the messages only; the start itself uses the found program and the split arguments.
    const QString commandLine = QStringLiteral("\"%1\" %2").arg(application, m_arguments);
    const QString folder = m_startFolder.isEmpty() ? start.temporaryFolder : expandedOrKept(m_startFolder, environment);

    int error = 0;
    const QString program = findProgram(application, folder, error);
    if (error != 0) {
        reportStartFailure(start, m_title, commandLine, error);
        return false;
    }
    const QStringList arguments = SplitCommandLine(m_arguments);
    if (!m_wait) {
        const Status started = start.opener.Start(QStringList { program } + arguments, folder);
        if (started)
            return true;
        reportStartFailure(start, m_title, commandLine, started.code());
        return false;
    }
    // On the heap so that it can be handed to Keep below: destroying a QProcess kills a program
    // that is still running.
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier(desktop::ClearInheritedState);
    process->start();
    // -1 waits without a time limit. The file was already found executable, so a failure here is
    // reported as ENOEXEC whatever its cause.
    if (!process->waitForStarted(-1)) {
        reportStartFailure(start, m_title, commandLine, ENOEXEC);
        return false;
    }
    // A false answer is no failure: it is logged as a warning and Run still returns true.
    if (!start.waitFor(*process)) {
        LogLines(QStringLiteral("Stopped Waiting for DOS Command"),
            { commandLine, QStringLiteral("The command goes on running.") }, kLogGeneral, kStatusWarning);
    }
    // A program the user stopped waiting for lives on, kept by the opener.
    start.opener.Keep(std::move(process));
    return true;
}

} // namespace tw::tools
