#include "console/core/ProgramFolders.h"

#include "console/core/Branding.h"
#include "console/core/LogFunctions.h"
#include "console/core/PrivateFolder.h"
#include "console/core/ServiceRoot.h"
#include "console/core/VersionInfo.h"

#include "platform/posix/AccountHome.h"
#include "platform/posix/PrivateFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace tw {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// base, base/<company> and base/<company>/<product>, with the record's own
// names (not the branding's).
QStringList companyProductLevels(const QString& base)
{
    const CVersionInfo version;
    const QString company = base + QLatin1Char('/') + version.GetCompanyName();
    return { base, company, company + QLatin1Char('/') + version.QueryValue(QStringLiteral("ProductName")) };
}

// Enters `folders` in turn; returns the last one entered, or empty.
QString enterDeepest(const QStringList& folders)
{
    QString entered;
    for (const QString& folder : folders) {
        if (QDir::setCurrent(folder))
            entered = folder;
    }
    return entered;
}

// Qt's folders follow $HOME, and "/" without it: a service manager, cron or
// `env -i` start the console so, and then its folders lie in the home the
// account database names; empty when the account has none.
bool homeIsSet()
{
    return !qEnvironmentVariableIsEmpty("HOME");
}

QString belowAccountHome(const char* subPath)
{
    const std::string home = accountHomeFolder();
    return home.empty() ? QString() : QFile::decodeName(home.c_str()) + QLatin1StringView(subPath);
}

// Makes `folder` and its missing parents for the console's own files, which
// it writes readable by the user alone: made with the umask's mode, a folder
// would show their names to everyone. True when the folder is there.
bool makeOwnFolders(const QString& folder)
{
    return makePrivateFolders(QFile::encodeName(folder).toStdString()) && QFileInfo(folder).isDir();
}

} // namespace

const QString& CProgramFolders::GetProgramPath()
{
    Lock lock(m_lock);
    if (m_programPath.isEmpty()) {
        m_programPath = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        if (m_programPath.isEmpty() && QCoreApplication::instance())
            m_programPath = QCoreApplication::applicationFilePath();
    }
    return m_programPath;
}

const QString& CProgramFolders::GetProgramFolder()
{
    Lock lock(m_lock);
    if (m_programFolder.isEmpty()) {
        const QString& path = GetProgramPath();
        m_programFolder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return m_programFolder;
}

const QString& CProgramFolders::belowProgramFolder(QString& member, const char* subPath)
{
    Lock lock(m_lock);
    if (member.isEmpty() && !GetProgramFolder().isEmpty())
        member = GetProgramFolder() + QLatin1StringView(subPath);
    return member;
}

const QString& CProgramFolders::GetExamplesFolder()
{
    return belowProgramFolder(m_examplesFolder, "Examples/");
}
const QString& CProgramFolders::GetSamplesFolder()
{
    return belowProgramFolder(m_samplesFolder, "Samples/");
}
const QString& CProgramFolders::GetHtmlSamplesFolder()
{
    return belowProgramFolder(m_htmlSamplesFolder, "HTML Samples/");
}
const QString& CProgramFolders::GetModulesFolder()
{
    return belowProgramFolder(m_modulesFolder, "Modules/");
}
const QString& CProgramFolders::GetVariousFolder()
{
    return belowProgramFolder(m_variousFolder, "Various/");
}
const QString& CProgramFolders::GetStyleSheetsFolder()
{
    return belowProgramFolder(m_styleSheetsFolder, "Style Sheets/");
}
const QString& CProgramFolders::GetChartTemplatesFolder()
{
    return belowProgramFolder(m_chartTemplatesFolder, "Chart/Templates/");
}
const QString& CProgramFolders::GetChartTexturesFolder()
{
    return belowProgramFolder(m_chartTexturesFolder, "Chart/Textures/");
}
const QString& CProgramFolders::GetStylesFolder()
{
    return belowProgramFolder(m_stylesFolder, "Styles/");
}

const QString& CProgramFolders::GetAppDataFolder()
{
    Lock lock(m_lock);
    if (m_appDataFolder.isEmpty()) {
        if (homeIsSet())
            m_appDataFolder
                = withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        else
            m_appDataFolder = withoutTrailingSlash(QFile::decodeName(accountDataFolder().c_str()));
    }
    return m_appDataFolder;
}

const QString& CProgramFolders::GetCommonAppDataFolder()
{
    Lock lock(m_lock);
    if (m_commonAppDataFolder.isEmpty()) {
        m_commonAppDataFolder = GetAppDataFolder();
        if (m_commonAppDataFolder.isEmpty())
            m_commonAppDataFolder = GetProgramFolder();
    }
    return m_commonAppDataFolder;
}

const QString& CProgramFolders::GetDocumentsFolder()
{
    Lock lock(m_lock);
    if (m_documentsFolder.isEmpty()) {
        if (homeIsSet())
            m_documentsFolder
                = withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        else
            m_documentsFolder = belowAccountHome("/Documents");
    }
    return m_documentsFolder;
}

const QString& CProgramFolders::GetDataFolder()
{
    Lock lock(m_lock);
    if (m_dataFolder.isEmpty() && !GetAppDataFolder().isEmpty()) {
        const QString folder = companyProductLevels(GetAppDataFolder()).last();
        if (makeOwnFolders(folder))
            m_dataFolder = folder + QLatin1Char('/');
    }
    return m_dataFolder;
}

const QString& CProgramFolders::GetTempFolder()
{
    Lock lock(m_lock);
    if (m_tempFolder.isEmpty()) {
        QString base = qEnvironmentVariable("TMPDIR");
        if (!base.startsWith(QLatin1Char('/')))
            base = QStringLiteral("/tmp");
        const QString folder = withoutTrailingSlash(base) + QStringLiteral("/tarnwell-%1").arg(::geteuid());
        if (EnsurePrivateFolder(folder))
            m_tempFolder = folder;
    }
    return m_tempFolder;
}

const QString& CProgramFolders::GetProgramTempFolder()
{
    QStringList unprepared; // the folder that could not be made private, and why
    {
        Lock lock(m_lock);
        if (m_programTempFolder.isEmpty()) {
            // The reseller name comes from a file: only a plain folder name is used.
            const QString reseller = GetBrandingNames().GetReseller();
            const bool plainName = !reseller.isEmpty() && !reseller.contains(QLatin1Char('/'))
                && reseller != QStringLiteral(".") && reseller != QStringLiteral("..");
            if (plainName && !GetTempFolder().isEmpty())
                m_programTempFolder = GetTempFolder() + QLatin1Char('/') + reseller;
        }
        // Both levels again: a cleaner may have removed the temporary folder meanwhile.
        if (!m_programTempFolder.isEmpty()) {
            for (const QString* folder : { &m_tempFolder, &m_programTempFolder }) {
                if (const Status made = EnsurePrivateFolder(*folder); !made) {
                    unprepared = { *folder, QString::fromStdString(made.message()) };
                    break;
                }
            }
        }
    }
    // Only logged: writing a file into the folder fails later and is reported
    // there. Logged outside the lock, as the log's first use asks for the
    // data folder.
    if (!unprepared.isEmpty())
        LogErrorAlt(QStringLiteral("The temporary folder could not be prepared"), unprepared);
    return m_programTempFolder;
}

const QString& CProgramFolders::privateTempName(QString& member, const char* suffix)
{
    Lock lock(m_lock);
    if (member.isEmpty() && !GetTempFolder().isEmpty())
        member = GetTempFolder() + QLatin1Char('/') + CVersionInfo().GetProductName() + QLatin1StringView(suffix);
    return member;
}

const QString& CProgramFolders::GetTempTextFile()
{
    return privateTempName(m_tempTextFile, " tmp.txt");
}
const QString& CProgramFolders::GetTempHtmlFile()
{
    return privateTempName(m_tempHtmlFile, " tmp.htm");
}

QString CProgramFolders::GetVersionedTextFile() const
{
    return CVersionInfo().GetProductName() + QStringLiteral(".txt");
}

bool CProgramFolders::Init()
{
    Lock lock(m_lock);
    m_workFolder.clear();
    if (!GetAppDataFolder().isEmpty()) {
        const QStringList folders = companyProductLevels(GetAppDataFolder());
        makeOwnFolders(folders.last());
        m_workFolder = enterDeepest(folders);
    }
    m_commonWorkFolder.clear();
    const QStringList common = companyProductLevels(withoutTrailingSlash(GetCommonAppDataFolder()));
    makeOwnFolders(common.last());
    m_commonWorkFolder = enterDeepest(common);
    return true;
}

CProgramFolders& GetProgramFolders()
{
    CProgramFolders* folders = serviceRoot().programFolders;
    if (!folders)
        qFatal("No program folders are registered.");
    return *folders;
}

} // namespace tw
