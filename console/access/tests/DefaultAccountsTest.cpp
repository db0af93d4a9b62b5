/*
 * Checks the account names and password used by default, first from an empty registry and then
 * from values written under the installation key.
 */
#include "console/access/DefaultAccounts.h"

#include "console/core/InstalledSetting.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace default_accounts_test {

TEST(DefaultAccountsTest, BuiltInUnlessInstalled)
{
    const testsupport::TempFolder folder;
    const registry::Registry machine(folder.path());
    EXPECT_EQ(DefaultAccountNames(machine),
        QStringList({ QStringLiteral("programmer"), QStringLiteral("simple"), QStringLiteral("demo"),
            QStringLiteral("filesync"), QStringLiteral("helpdesk"), QStringLiteral("system") }));
    EXPECT_EQ(DefaultAccountPassword(machine), QStringLiteral("plumet"));

    ASSERT_TRUE(machine.createKey(kInstallationKeyPath));
    // Split at the commas this gives " admin ", " ", "guest" and an empty end. Blanks around a
    // name are cut and empty parts dropped, which leaves two names. Installed names replace the
    // built-in list and are not added to it.
    ASSERT_TRUE(machine.setString(kInstallationKeyPath, kDefaultAccountsName, " admin , ,guest,"));
    ASSERT_TRUE(machine.setString(kInstallationKeyPath, kDefaultAccountPasswordName, "Shipped 1"));
    EXPECT_EQ(DefaultAccountNames(machine), QStringList({ QStringLiteral("admin"), QStringLiteral("guest") }));
    EXPECT_EQ(DefaultAccountPassword(machine), QStringLiteral("Shipped 1"));
}

} // namespace default_accounts_test
} // namespace tw::access
