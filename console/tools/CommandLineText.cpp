#include "console/tools/CommandLineText.h"

#include "common/text/EnvironmentReferences.h"

namespace tw::tools {
namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

std::optional<QString> ExpandEnvironmentField(const QString& field, const QProcessEnvironment& environment)
{
    const std::string expanded = text::ExpandEnvironmentReferences(
        field.toStdString(), [&environment](const std::string& name) -> std::optional<std::string> {
            const QString key = QString::fromStdString(name);
            if (!environment.contains(key))
                return std::nullopt;
            return environment.value(key).toStdString();
        });
    QString result = QString::fromStdString(expanded);
    if (result.size() > kMaxExpandedField)
        return std::nullopt;
    return result;
}

QStringList SplitCommandLine(QStringView text)
{
    QStringList arguments;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (true) {
        while (i < size && isBlank(text[i]))
            ++i;
        if (i >= size)
            break;
        QString argument;
        bool quoted = false;
        while (i < size && (quoted || !isBlank(text[i]))) {
            qsizetype backslashes = 0;
            while (i < size && text[i] == QLatin1Char('\\')) {
                ++backslashes;
                ++i;
            }
            if (i < size && text[i] == QLatin1Char('"')) {
                argument.append(QString(backslashes / 2, QLatin1Char('\\')));
                if (backslashes % 2 == 1) {
                    argument.append(QLatin1Char('"'));
                } else if (quoted && i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    argument.append(QLatin1Char('"'));
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(QString(backslashes, QLatin1Char('\\')));
            if (i < size && (quoted || !isBlank(text[i])))
                argument.append(text[i++]);
        }
        arguments.append(argument);
    }
    return arguments;
}

} // namespace tw::tools
