#include "platform/shares/UserShares.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/AccountSwitch.h"
#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::shares {
namespace user_shares_test {

// A private smb.conf whose user shares live in the test's folder.
class UserSharesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string shares = m_folder.makeFolder("usershares");
        ::chmod(shares.c_str(), 01770);
        m_folder.write("smb.conf",
            "[global]\nusershare path = " + shares
                + "\nusershare max shares = 100\nusershare owner only = no\nusershare allow guests = yes\n");
        m_data = m_folder.makeFolder("data");
        if (!m_shares.list())
            GTEST_SKIP() << "the net program does not run here";
    }

    testsupport::TempFolder m_folder { "tw-shares" };
    UserShares m_shares { m_folder.file("smb.conf") };
    std::string m_data;
};

TEST(UserSharesParseTest, ReadsSectionsAndKeys)
{
    const std::vector<UserShare> shares = parseShareInfo(
        "[docs]\npath=/srv/docs\ncomment=My docs\nusershare_acl=S-1-1-0:R,\nguest_ok=n\n\n[two]\npath=/x\n");
    ASSERT_EQ(shares.size(), 2U);
    EXPECT_EQ(shares[0].name, "docs");
    EXPECT_EQ(shares[0].path, "/srv/docs");
    EXPECT_EQ(shares[0].comment, "My docs");
    EXPECT_EQ(shares[0].acl, "S-1-1-0:R");
    EXPECT_EQ(shares[1].path, "/x");
}

TEST(UserSharesParseTest, HostileNames)
{
    for (const char* name : { "", "a/b", "a\\b", "..", "x..y", "line\nbreak", "tab\t" })
        EXPECT_FALSE(UserShares::validName(name)) << name;
    EXPECT_TRUE(UserShares::validName("Docs 2"));
    for (const char* name : { "ipc$", "IPC$", "homes", "Homes", "printers", "GLOBAL" })
        EXPECT_TRUE(UserShares::reservedName(name)) << name;
    for (const char* name : { "ipc", "home", "globals", "docs$" })
        EXPECT_FALSE(UserShares::reservedName(name)) << name;
}

TEST_F(UserSharesTest, AddListChangeAndDelete)
{
    ASSERT_TRUE(m_shares.add({ "docs", m_data, "My docs", "S-1-1-0:R" }).isOk());
    Result<std::vector<UserShare>> listed = m_shares.list();
    ASSERT_TRUE(listed.isOk());
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front().name, "docs");
    EXPECT_EQ(listed->front().path, m_data);
    EXPECT_EQ(listed->front().acl, "S-1-1-0:R");

    ASSERT_TRUE(m_shares.add({ "docs", m_data, "changed", "S-1-1-0:F" }).isOk());
    Result<UserShare> found = m_shares.info("docs");
    ASSERT_TRUE(found.isOk());
    EXPECT_EQ(found->comment, "changed");
    EXPECT_EQ(found->acl, "S-1-1-0:F");

    EXPECT_TRUE(m_shares.remove("docs").isOk());
    EXPECT_EQ(m_shares.remove("docs").code(), 2310);
    EXPECT_EQ(m_shares.info("docs").status().code(), 2310);
    EXPECT_EQ(m_shares.list()->size(), 0U);
}

// net failing (user shares switched off, their folder gone) is its own
// error, never "no such share".
TEST_F(UserSharesTest, ANetThatFailsIsNotANameNotFound)
{
    const std::pair<const char*, const char*> rows[] = {
        { "usershare max shares = 0\nusershare path = ", "usershares are currently disabled" },
        { "usershare path = /nonexistent", "cannot open usershare directory" },
    };
    for (const auto& [settings, said] : rows) {
        m_folder.write("failing.conf", "[global]\n" + std::string(settings) + m_folder.file("usershares") + "\n");
        const UserShares failing(m_folder.file("failing.conf"));
        for (const Status& status : { failing.info("docs").status(), failing.remove("docs") }) {
            EXPECT_EQ(status.code(), 31) << settings;
            EXPECT_NE(status.message().find(said), std::string::npos) << status.message();
        }
    }
}

// An ordinary user outside the group of the user-share folder may read the
// samba configuration but not the folder: every change of a share is
// refused as access denied, not as a device that failed, and so is the
// listing of the shares; the share stays as it was.
TEST_F(UserSharesTest, AnOrdinaryUserWithoutTheFolderIsDeniedAccess)
{
    const auto codeAsNobody
        = [](const std::function<int()>& change) { return testsupport::codeAsAccount(65534, 65534, change); };
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test gives root's rights up to be an ordinary user";
    ASSERT_TRUE(m_shares.add({ "docs", m_data, "My docs", "S-1-1-0:R" }).isOk());
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(m_folder.file("smb.conf").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(m_data.c_str(), 0755), 0);

    EXPECT_EQ(codeAsNobody([&] { return m_shares.list().status().code(); }), 5);
    EXPECT_EQ(codeAsNobody([&] { return m_shares.remove("docs").code(); }), 5);
    EXPECT_EQ(codeAsNobody([&] { return m_shares.add({ "more", m_data, "", "S-1-1-0:R" }).code(); }), 5);
    EXPECT_EQ(codeAsNobody([&] { return m_shares.create({ "more", m_data, "", "S-1-1-0:R" }).code(); }), 5);
    EXPECT_EQ(codeAsNobody([&] { return m_shares.modify("docs", "docs", m_data, "changed").code(); }), 5);
    const Result<std::vector<UserShare>> listed = m_shares.list();
    ASSERT_TRUE(listed.isOk());
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front().comment, "My docs");
}

// A share an administrator opened to guests with net itself stays open to
// them when it is renamed, moved or given another comment.
TEST_F(UserSharesTest, AChangedShareKeepsItsGuestAccess)
{
    testsupport::ChildSpec net;
    net.arguments = { "/usr/bin/net", "-s", m_folder.file("smb.conf"), "usershare", "add", "open", m_data, "c",
        "S-1-1-0:R", "guest_ok=y" };
    ASSERT_EQ(testsupport::runToEnd(net), 0);
    ASSERT_NE(m_folder.read("usershares/open").find("guest_ok=y"), std::string::npos);

    ASSERT_TRUE(m_shares.modify("open", "open", m_data, "another comment").isOk());
    EXPECT_NE(m_folder.read("usershares/open").find("guest_ok=y"), std::string::npos)
        << m_folder.read("usershares/open");
    ASSERT_TRUE(m_shares.modify("open", "renamed", m_data, "renamed").isOk());
    EXPECT_NE(m_folder.read("usershares/renamed").find("guest_ok=y"), std::string::npos)
        << m_folder.read("usershares/renamed");
    EXPECT_EQ(m_shares.info("open").status().code(), 2310);

    // Where guests are no longer allowed the change is still made.
    m_folder.write("closed.conf", "[global]\nusershare path = " + m_folder.file("usershares") + "\n");
    ASSERT_TRUE(UserShares(m_folder.file("closed.conf")).modify("renamed", "renamed", m_data, "closed").isOk());
    EXPECT_NE(m_folder.read("usershares/renamed").find("comment=closed"), std::string::npos);
}

TEST_F(UserSharesTest, WordsThatBeginWithADashStayWords)
{
    // Without "--" net would read them as options (-V prints its version
    // and succeeds, making nothing).
    ASSERT_TRUE(m_shares.add({ "-V", m_data, "-V", "S-1-1-0:R" }).isOk());
    Result<UserShare> found = m_shares.info("-V");
    ASSERT_TRUE(found.isOk());
    EXPECT_EQ(found->name, "-V");
    EXPECT_EQ(found->comment, "-V");
    EXPECT_TRUE(m_shares.remove("-V").isOk());
    EXPECT_EQ(m_shares.list()->size(), 0U);
}

TEST_F(UserSharesTest, RefusalsBeforeNetRuns)
{
    struct Row {
        UserShare share;
        int code;
    };
    const Row rows[] = {
        { { "../evil", m_data, "", "S-1-1-0:R" }, 123 },
        { { "a*", m_data, "", "S-1-1-0:R" }, 123 },
        { { "docs", m_folder.file("missing"), "", "S-1-1-0:R" }, 2116 },
        { { "docs", "relative", "", "S-1-1-0:R" }, 2116 },
        { { "docs", m_data, "two\npath=/etc", "S-1-1-0:R" }, 87 },
        { { "ipc$", m_data, "", "S-1-1-0:R" }, 2118 },
        { { "HOMES", m_data, "", "S-1-1-0:R" }, 2118 },
        { { "Printers", m_data, "", "S-1-1-0:R" }, 2118 },
        { { "global", m_data, "", "S-1-1-0:R" }, 2118 },
        { { "a%U", m_data, "", "S-1-1-0:R" }, 123 },
        { { "a;b", m_data, "", "S-1-1-0:R" }, 123 },
        { { "a=b", m_data, "", "S-1-1-0:R" }, 123 },
        { { "docs", m_data, "for %U", "S-1-1-0:R" }, 87 },
        // Samba would read these comments back as "docs".
        { { "docs", m_data, " docs", "S-1-1-0:R" }, 87 },
        { { "docs", m_data, "docs ", "S-1-1-0:R" }, 87 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(m_shares.add(row.share).code(), row.code) << row.share.name << " " << row.share.path;
    EXPECT_EQ(m_shares.info("*").status().code(), 2310);
    EXPECT_EQ(m_shares.list()->size(), 0U);
}

// Samba trims the blanks at the end of a share's path as it reads the
// share, so the share would serve the folder without them.
TEST_F(UserSharesTest, APathEndingInABlankIsRefused)
{
    const std::string blankEnd = m_folder.makeFolder("data ");
    EXPECT_EQ(m_shares.add({ "docs", blankEnd, "", "S-1-1-0:R" }).code(), 87);
    EXPECT_EQ(m_shares.create({ "docs", blankEnd, "", "S-1-1-0:R" }).code(), 87);
    EXPECT_EQ(m_shares.list()->size(), 0U);

    const std::string other = m_folder.makeFolder("other");
    ASSERT_TRUE(m_shares.add({ "docs", other, "", "S-1-1-0:R" }).isOk());
    EXPECT_EQ(m_shares.modify("docs", "docs", blankEnd, "").code(), 87);
    Result<UserShare> found = m_shares.info("docs");
    ASSERT_TRUE(found.isOk());
    EXPECT_EQ(found->path, other);
}

// Samba expands "%" substitutions in a share's path as a client connects
// (a share of "/srv/data%U" serves "/srv/dataroot" to root), and has no
// way to write a literal "%" there.
TEST_F(UserSharesTest, APathHoldingAPercentIsRefused)
{
    const std::string other = m_folder.makeFolder("other");
    ASSERT_TRUE(m_shares.add({ "docs", other, "", "S-1-1-0:R" }).isOk());
    for (const std::string name : { "data%U", "data%m", "100%", "%%" }) {
        const std::string substituted = m_folder.makeFolder(name);
        EXPECT_EQ(m_shares.add({ "more", substituted, "", "S-1-1-0:R" }).code(), 87) << name;
        EXPECT_EQ(m_shares.create({ "more", substituted, "", "S-1-1-0:R" }).code(), 87) << name;
        EXPECT_EQ(m_shares.modify("docs", "docs", substituted, "").code(), 87) << name;
    }
    EXPECT_EQ(m_shares.list()->size(), 1U);
    Result<UserShare> found = m_shares.info("docs");
    ASSERT_TRUE(found.isOk());
    EXPECT_EQ(found->path, other);
}

TEST(UserSharesMissingNetTest, WithoutTheProgramNothingIsSupported)
{
    const UserShares shares({}, "/nonexistent/net");
    EXPECT_EQ(shares.list().status().code(), 50);
}

} // namespace user_shares_test
} // namespace tw::shares
