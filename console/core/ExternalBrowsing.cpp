#include "console/core/ExternalBrowsing.h"

#include "console/core/LogFunctions.h"
#include "console/core/SystemErrorText.h"

#include "platform/registry/Registry.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace tw {

bool BrowseHtmlFile(const QString& fileOrAddress)
{
    const QString program = QStringLiteral("xdg-open");
    QStringList lines { program + QLatin1Char(' ') + fileOrAddress };
    int error = 0;
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        error = ENOENT;
    } else {
        QProcess viewer;
        viewer.setProgram(program);
        viewer.setArguments({ fileOrAddress });
        viewer.setStandardInputFile(QProcess::nullDevice());
        errno = 0;
        if (!viewer.startDetached())
            error = errno != 0 ? errno : ENOENT;
    }
    if (error != 0)
        lines << QStringLiteral("Error %1 - %2.").arg(error).arg(SystemErrorText(error));
    LogLines(QStringLiteral("Browsing %1...").arg(fileOrAddress), lines, 0, error != 0 ? 1 : 0);
    return error == 0;
}

int ReadRegistryDefault(const registry::Registry& root, const QString& keyName, QString& value)
{
    const Result<std::string> read = root.getString(keyName.toStdString(), "");
    if (!read)
        return read.status().code();
    value = QString::fromStdString(*read).left(260);
    return 0;
}

} // namespace tw
