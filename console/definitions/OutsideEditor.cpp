#include "console/definitions/OutsideEditor.h"

#include "platform/desktop/DesktopOpener.h"
#include "platform/registry/Registry.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace tw::definitions {
namespace {

// A desktop tool that waits on something that never answers must not keep
// the console's windows waiting with it: a query still running by then
// counts as no answer.
constexpr std::chrono::milliseconds kHandlerQueryLimit { 5000 };

constexpr const char* kHtmlEditorKey
    = "SOFTWARE\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command";

QString findProgram(const QString& word)
{
    if (word.contains(QLatin1Char('/'))) {
        const QFileInfo file(word);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(word);
}

EditorCommand registeredHtmlEditorCommand()
{
    const auto value = registry::Registry::currentUser().getString(kHtmlEditorKey, "");
    return value ? EditorCommandOf(QString::fromStdString(*value)) : EditorCommand {};
}

// Whether the desktop names a handler for text/html. The query runs in a
// process group of its own while the event loop goes on (painting, timers
// and replies; keyboard and mouse input held back, as in a script run), and
// the whole group is ended when the query outlives the limit.
bool desktopHasHtmlHandler()
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setChildProcessModifier([] {
        desktop::ClearInheritedState();
        ::setpgid(0, 0);
    });
    query.start(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html") });
    if (!query.waitForStarted())
        return false;
    if (query.state() == QProcess::Running) {
        QEventLoop loop;
        QObject::connect(&query, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kHandlerQueryLimit, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (query.state() != QProcess::NotRunning) {
        ::kill(-static_cast<pid_t>(query.processId()), SIGKILL);
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

EditorCommand EditorCommandOf(const QString& commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return {};
    const QString program = findProgram(words.takeFirst());
    return program.isEmpty() ? EditorCommand {} : EditorCommand { program, words };
}

EditorCommand TextEditorCommand(const QString& filePath)
{
    EditorCommand command = EditorCommandOf(qEnvironmentVariable("VISUAL"));
    if (command.program.isEmpty())
        command = EditorCommandOf(qEnvironmentVariable("EDITOR"));
    if (command.program.isEmpty())
        command = { QStringLiteral("xdg-open"), {} };
    command.arguments.append(filePath);
    return command;
}

QString RegisteredHtmlEditor()
{
    return registeredHtmlEditorCommand().program;
}

EditorCommand HtmlEditorCommand()
{
    EditorCommand command = registeredHtmlEditorCommand();
    if (!command.program.isEmpty())
        return command;
    if (desktopHasHtmlHandler())
        return { QStringLiteral("xdg-open"), {} };
    return {};
}

} // namespace tw::definitions
