/*
 * Collects the loaded files, the executable's version lines and the host report into three
 * separate lists, all in the constructor. Later changes to the process do not show in an existing
 * object.
 */
#include "console/ui/core/CModuleList.h"

#include "console/core/ProgramFolders.h"
#include "console/core/VersionInfo.h"
#include "platform/hostinfo/HostInfo.h"
#include "platform/hostinfo/LoadedModules.h"

#include <algorithm>

namespace tw::ui {

CModuleList::CModuleList()
{
    for (const std::string& file : tw::hostinfo::loadedModuleFiles())
        m_modules.append(QString::fromStdString(file));
    // Names that differ only in case compare as equal and may come in either order.
    std::sort(m_modules.begin(), m_modules.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    m_executable = tw::CVersionInfo(tw::CProgramFolders().GetProgramPath()).GetAllFields();

    const tw::hostinfo::CHostInfo host;
    for (const std::string& line : host.ReportLines())
        m_host.append(QString::fromStdString(line));
}

bool CModuleList::HasCompatibilityDisplayDriver(const QStringList& modules)
{
    // The backslash makes the whole file name match, so "mywinex11.drv" does not count.
    return std::any_of(modules.begin(), modules.end(),
        [](const QString& name) { return name.endsWith(QStringLiteral("\\winex11.drv"), Qt::CaseInsensitive); });
}

} // namespace tw::ui
