/*
 * Prepares the texts of a local command by handing them to the shared text functions as UTF-8
 * std::string and converting the results back to QString.
 */
#include "console/tools/CommandLineText.h"

#include "common/text/CommandLineWords.h"
#include "common/text/EnvironmentReferences.h"

namespace tw::tools {

std::optional<QString> ExpandEnvironmentField(const QString& field, const QProcessEnvironment& environment)
{
    const std::string expanded = text::ExpandEnvironmentReferences(
        field.toStdString(), [&environment](const std::string& name) -> std::optional<std::string> {
            const QString key = QString::fromStdString(name);
            // Tested apart from value(), which returns an empty string both for a missing variable
            // and for one set to nothing.
            if (!environment.contains(key))
                return std::nullopt;
            return environment.value(key).toStdString();
        });
    QString result = QString::fromStdString(expanded);
    // Measured after expansion, in UTF-16 units: 2047 pass, 2048 give nothing.
    if (result.size() > kMaxExpandedField)
        return std::nullopt;
    return result;
}

QStringList SplitCommandLine(QStringView text)
{
    QStringList arguments;
    for (const std::string& argument : text::SplitCommandLine(text.toString().toStdString()))
        arguments.append(QString::fromStdString(argument));
    return arguments;
}

} // namespace tw::tools
