/*
 * Builds a throwaway desktop by pointing the XDG variables at folders below one root and writing
 * entries and lists there. The constructor finds the real MIME database, clears the root, links
 * the database in and then switches the environment. AddApplication and SetDefault write where
 * those variables lead.
 */
#include "platform/filetypes/tests/TempDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace tw::testsupport {

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// The one place of this program's desktops, below the temporary folder the
// program started with.
const std::filesystem::path& desktopPlace()
{
    // Being static, the path stays the same for the whole run; the process id keeps programs
    // running side by side apart.
    static const std::filesystem::path place
        = std::filesystem::temp_directory_path() / ("tw-desktop-" + std::to_string(getpid()));
    return place;
}

} // namespace

TempDesktop::TempDesktop()
    : m_root(desktopPlace())
{
    // Must come before the variables are set: afterwards the search would see only the new, empty
    // folders.
    const QString mime = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime"), QStandardPaths::LocateDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    std::filesystem::create_directories(m_root);
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all);
    const std::string data = makeFolder("data");
    if (!mime.isEmpty())
        QFile::link(mime, QDir(QString::fromStdString(data)).filePath(QStringLiteral("mime")));
    m_environment.set("XDG_CONFIG_HOME", makeFolder("config"));
    m_environment.set("XDG_CONFIG_DIRS", makeFolder("etc"));
    m_environment.set("XDG_DATA_HOME", makeFolder("home"));
    m_environment.set("XDG_DATA_DIRS", data);
    m_environment.unset("XDG_CURRENT_DESKTOP");
}

TempDesktop::~TempDesktop()
{
    std::error_code ignored;
    // remove_all deletes the link to the MIME database, not the folder it points to.
    std::filesystem::remove_all(m_root, ignored);
}

std::string TempDesktop::makeFolder(const char* name) const
{
    const std::filesystem::path folder = m_root / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

QString TempDesktop::ApplicationsFolder() const
{
    // "home" is the folder given as XDG_DATA_HOME, so the path must change together with the
    // constructor.
    return QDir(Root()).filePath(QStringLiteral("home/applications"));
}

void TempDesktop::AddApplication(const QString& id, const QString& name, const QString& exec) const
{
    writeFile(QDir(ApplicationsFolder()).filePath(id),
        "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + "\n");
}

void TempDesktop::SetDefault(const QString& mimeType, const QString& ids)
{
    // The file is rewritten with all the defaults so far. A second call for the same type adds a
    // later line, and the reader takes the first.
    m_defaults += mimeType + QLatin1Char('=') + ids + QLatin1Char('\n');
    writeFile(QDir(Root()).filePath(QStringLiteral("config/mimeapps.list")),
        "[Default Applications]\n" + m_defaults.toUtf8());
}

} // namespace tw::testsupport
