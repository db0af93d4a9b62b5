#include "platform/accounts/SideStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/AccountSwitch.h"
#include "testing/ProcessesAtOnce.h"
#include "testing/TempFolder.h"

namespace side_store_test {

using namespace tw::accounts;

constexpr uid_t kNobody = 65534;

// A change of one account's values where the store exists but cannot be
// read: by another user than its owner (root gives its rights up in a child
// for that), with the store's folder open to writing. The store must stay as
// it was rather than be replaced by that one account's values.
TEST(SideStoreTest, AChangeFailsAndKeepsAStoreThatCannotBeRead)
{
    tw::testsupport::TempFolder folder("tw-side-store");
    const AccountsRoot root(folder.path());
    ASSERT_TRUE(SideStore(root).set("alice", { { "comment", "kept" } }));
    const std::filesystem::path store = folder.path() / "var/lib/tarnwell/accounts";
    const std::string before = folder.read("var/lib/tarnwell/accounts");
    ASSERT_NE(before.find("alice"), std::string::npos);

    const bool rootRuns = ::geteuid() == 0;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    for (const char* part : { "var", "var/lib" })
        ASSERT_EQ(::chmod((folder.path() / part).c_str(), 0711), 0);
    ASSERT_EQ(::chmod(store.parent_path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(store.c_str(), rootRuns ? 0600 : 0000), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (rootRuns && !tw::testsupport::becomeAccount(kNobody, kNobody))
            ::_exit(2);
        ::_exit(SideStore(root).set("bob", { { "comment", "new" } }) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(::chmod(store.c_str(), 0600), 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the change reports the store it could not read";
    EXPECT_EQ(folder.read("var/lib/tarnwell/accounts"), before);
    EXPECT_EQ(SideStore(root).valuesOf("alice").at("comment"), "kept");
}

// A change under the store's lock removes the temporaries a killed change
// left beside the store, each a copy of every account's values; a fresh one
// stays.
TEST(SideStoreTest, AChangeRemovesTheTemporariesOfAKilledChange)
{
    using namespace std::chrono_literals;
    tw::testsupport::TempFolder folder("tw-side-store");
    const AccountsRoot root(folder.path());
    folder.makeFolder("var/lib/tarnwell");
    folder.write("var/lib/tarnwell/accounts.partial-Ab3dE9", "alice\tcomment\told\n");
    ASSERT_TRUE(folder.setAge("var/lib/tarnwell/accounts.partial-Ab3dE9", 11min));
    folder.write("var/lib/tarnwell/accounts.partial-Fresh1", "being written");

    ASSERT_TRUE(SideStore(root).set("alice", { { "comment", "new" } }));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "var/lib/tarnwell/accounts.partial-Ab3dE9"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "var/lib/tarnwell/accounts.partial-Fresh1"));
}

TEST(SideStoreTest, AMissingStoreStartsEmpty)
{
    tw::testsupport::TempFolder folder("tw-side-store");
    const AccountsRoot root(folder.path());
    const SideStore store(root);
    EXPECT_TRUE(store.valuesOf("alice").empty());
    ASSERT_TRUE(store.set("alice", { { "comment", "first" } }));
    EXPECT_EQ(store.valuesOf("alice").at("comment"), "first");
    EXPECT_TRUE(SideStore(root).remove("nobody-here"));
    EXPECT_TRUE(SideStore(root).rename("nobody-here", "other"));
}

// A store holding a line that is no "<account>\t<key>\t<value>" record (cut
// short, or written by hand) among good ones: the good records on either
// side are read, and a change of one account writes the line back as it
// stands rather than dropping it for good.
TEST(SideStoreTest, AChangeKeepsLinesThatHoldNoRecord)
{
    tw::testsupport::TempFolder folder("tw-side-store");
    const AccountsRoot root(folder.path());
    folder.makeFolder("var/lib/tarnwell");
    const std::string unread = "carol\tcomment-without-a-value";
    folder.write("var/lib/tarnwell/accounts", "alice\tcomment\tfirst\n" + unread + "\nbob\tcomment\tlast\n");

    const std::map<std::string, SideValues> before = SideStore(root).all();
    EXPECT_EQ(before.size(), 2U);
    EXPECT_EQ(SideStore(root).valuesOf("bob").at("comment"), "last") << "the record after the bad line is read";

    ASSERT_TRUE(SideStore(root).set("alice", { { "comment", "changed" } }));
    ASSERT_TRUE(SideStore(root).remove("bob"));
    ASSERT_TRUE(SideStore(root).rename("alice", "alicia"));
    const std::string text = folder.read("var/lib/tarnwell/accounts");
    EXPECT_NE(text.find(unread + "\n"), std::string::npos) << text;
    EXPECT_EQ(SideStore(root).valuesOf("alicia").at("comment"), "changed");
    EXPECT_EQ(SideStore(root).all().size(), 1U);
}

// Writers in several processes at once, each setting values of accounts of
// its own: every value is in the store afterwards, and every change reports
// success.
TEST(SideStoreTest, ChangesFromSeveralProcessesAtOnceAreAllKept)
{
    tw::testsupport::TempFolder folder("tw-side-store");
    const AccountsRoot root(folder.path());
    ASSERT_TRUE(SideStore(root).set("seed", { { "comment", "first" } }));
    constexpr int kWriters = 4;
    constexpr int kChanges = 40;
    EXPECT_TRUE(tw::testsupport::RunsInProcessesAtOnce(kWriters, [&](int writer) {
        bool done = true;
        for (int change = 0; change < kChanges; ++change) {
            const std::string account = "u" + std::to_string(writer) + "-" + std::to_string(change);
            done = SideStore(root).set(account, { { "comment", account } }).isOk() && done;
        }
        return done;
    })) << "every change reports success";
    const std::map<std::string, SideValues> all = SideStore(root).all();
    EXPECT_EQ(all.size(), std::size_t(kWriters * kChanges + 1));
    for (int writer = 0; writer < kWriters; ++writer)
        for (int change = 0; change < kChanges; ++change) {
            const std::string account = "u" + std::to_string(writer) + "-" + std::to_string(change);
            const auto found = all.find(account);
            EXPECT_TRUE(found != all.end() && found->second.at("comment") == account) << account << " was lost";
        }
}

} // namespace side_store_test
