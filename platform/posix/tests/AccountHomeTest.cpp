/*
 * Runs accountHomeFolder() under several settings of HOME and compares each result with a fixed
 * path or with the account database's folder for the real user.
 */
#include "platform/posix/AccountHome.h"

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "testing/EnvironmentOverride.h"

namespace tw {
namespace account_home_test {

TEST(AccountHomeTest, HomeComesFromTheEnvironmentElseTheAccountDatabaseButIsNeverTheRoot)
{
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied, since a later getpwuid may overwrite the record.
    const std::string database = account->pw_dir != nullptr ? account->pw_dir : "";
    struct Case {
        std::optional<std::string> home;
        std::string expected;
    };
    // An empty HOME counts as unset and falls back to the database; "/" gives an empty result, not
    // the database's folder.
    const Case cases[] = {
        { "/srv/someone", "/srv/someone" },
        { "/srv/someone/", "/srv/someone" },
        { "/", "" },
        { "", database == "/" ? "" : database },
        { std::nullopt, database == "/" ? "" : database },
    };
    for (const Case& c : cases) {
        testsupport::EnvironmentOverride environment;
        if (c.home)
            environment.set("HOME", *c.home);
        else
            environment.unset("HOME");
        EXPECT_EQ(accountHomeFolder(), c.expected) << c.home.value_or("(unset)");
    }
}

} // namespace account_home_test
} // namespace tw
