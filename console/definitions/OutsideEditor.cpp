#include "console/definitions/OutsideEditor.h"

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
    const auto value = registry::Registry::currentUser().getString(kHtmlEditorKey, "");
    if (!value)
        return {};
    const QString command = QString::fromStdString(*value);
    const qsizetype blank = command.indexOf(QLatin1Char(' '), 1);
    const QFileInfo program(blank < 0 ? command : command.left(blank));
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

} // namespace tw::definitions
