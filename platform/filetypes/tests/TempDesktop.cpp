#include "platform/filetypes/tests/TempDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tw::testsupport {

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

} // namespace

TempDesktop::TempDesktop()
{
    const QString mime = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime"), QStandardPaths::LocateDirectory);
    const std::string data = m_folder.makeFolder("data");
    if (!mime.isEmpty())
        QFile::link(mime, QDir(QString::fromStdString(data)).filePath(QStringLiteral("mime")));
    m_environment.set("XDG_CONFIG_HOME", m_folder.makeFolder("config"));
    m_environment.set("XDG_CONFIG_DIRS", m_folder.makeFolder("etc"));
    m_environment.set("XDG_DATA_HOME", m_folder.makeFolder("home"));
    m_environment.set("XDG_DATA_DIRS", data);
    m_environment.unset("XDG_CURRENT_DESKTOP");
}

QString TempDesktop::ApplicationsFolder() const
{
    return QDir(Root()).filePath(QStringLiteral("home/applications"));
}

void TempDesktop::AddApplication(const QString& id, const QString& name, const QString& exec) const
{
    writeFile(QDir(ApplicationsFolder()).filePath(id),
        "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + "\n");
}

void TempDesktop::SetDefault(const QString& mimeType, const QString& ids)
{
    m_defaults += mimeType + QLatin1Char('=') + ids + QLatin1Char('\n');
    writeFile(QDir(Root()).filePath(QStringLiteral("config/mimeapps.list")),
        "[Default Applications]\n" + m_defaults.toUtf8());
}

} // namespace tw::testsupport
