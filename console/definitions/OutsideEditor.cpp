#include "console/definitions/OutsideEditor.h"

#include "platform/posix/ProgramRun.h"
#include "platform/registry/Registry.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tw::definitions {
namespace {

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
    const ProgramRun handler = runProgram({ "xdg-mime", "query", "default", "text/html" });
    if (handler.succeeded() && !QString::fromStdString(handler.output).trimmed().isEmpty())
        return { QStringLiteral("xdg-open"), {} };
    return {};
}

} // namespace tw::definitions
