/*
 * Checks what CModuleList gathers when it is constructed: the files loaded in the running process,
 * the version fields of the executable and the lines about the host. The expected values are read
 * from the same sources the program uses, so the test holds on different machines. The driver
 * check is static and takes a list, so it can be tested with made-up paths.
 */
#include "console/ui/core/CModuleList.h"

#include "console/core/ProgramFolders.h"
#include "console/core/VersionInfo.h"
#include "platform/hostinfo/HostInfo.h"

#include <QSet>

#include <gtest/gtest.h>

namespace cmodule_list_test {

using tw::ui::CModuleList;

TEST(CModuleList, ListsTheFilesOfThisProcessOnceEachInCaseFreeOrder)
{
    const CModuleList list;
    const QStringList& modules = list.Modules();
    EXPECT_TRUE(modules.contains(tw::CProgramFolders().GetProgramPath()));
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(),
        [](const QString& name) { return name.contains(QStringLiteral("libQt6Core")); }));
    // A set drops duplicates, so equal sizes prove that no path is listed twice.
    EXPECT_EQ(QSet<QString>(modules.begin(), modules.end()).size(), modules.size());
    // Comparing neighbours is enough to prove the whole order. Equality is allowed, since two
    // paths may differ in case alone.
    for (int i = 1; i < modules.size(); ++i)
        EXPECT_LE(modules[i - 1].compare(modules[i], Qt::CaseInsensitive), 0) << modules[i].toStdString();
}

TEST(CModuleList, ExecutableAndHostLinesComeFromTheirSources)
{
    const CModuleList list;
    EXPECT_EQ(list.Executable(), tw::CVersionInfo(tw::CProgramFolders().GetProgramPath()).GetAllFields());
    QStringList host;
    const tw::hostinfo::CHostInfo info;
    for (const std::string& line : info.ReportLines())
        host.append(QString::fromStdString(line));
    EXPECT_EQ(list.Host(), host);
    EXPECT_FALSE(list.Host().isEmpty());
}

TEST(CModuleList, CompatibilityDriverIsFoundInAnyCase)
{
    // A path matches when it ends in a backslash and the driver's name, in any case. The copy
    // ending in .bak fails because the name is not at the end.
    const struct {
        QStringList modules;
        bool found;
    } cases[] = {
        { { QStringLiteral("C:\\windows\\system32\\winex11.drv") }, true },
        { { QStringLiteral("a.dll"), QStringLiteral("C:\\WINDOWS\\SYSTEM32\\WINEX11.DRV") }, true },
        { { QStringLiteral("/usr/lib/wine/winex11.drv") }, false }, // needs the backslash
        { { QStringLiteral("C:\\x\\winex11.drv.bak") }, false },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CModuleList::HasCompatibilityDisplayDriver(c.modules), c.found) << c.modules.join(u',').toStdString();
    EXPECT_FALSE(CModuleList::HasCompatibilityDisplayDriver(CModuleList().Modules()));
}

} // namespace cmodule_list_test
