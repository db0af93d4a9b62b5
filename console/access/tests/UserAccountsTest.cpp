#include "console/access/UserAccounts.h"
#include "console/access/AccountDigest.h"

#include "console/definitions/tests/DefinitionServerFixture.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace user_accounts_test {

using definitions::kSystemArea;

CUserAccount MakeAccount(const QString& name, const QString& profile, const QString& password)
{
    CUserAccount account;
    account.SetUserName(name);
    account.SetProfile(profile);
    account.SetPasswordDigest(PasswordDigest(password));
    account.AddToHistory(account.GetPasswordDigest());
    account.SetComment(QStringLiteral("a \"comment\" : with $ and \u00e9"));
    account.SetLockoutTime(1'700'000'000);
    account.SetFailedLogons(3);
    account.SetAccountType(CUserAccount::kMirror);
    account.SetBaseAccount(QStringLiteral("base"));
    return account;
}

class UserAccountsServerTest : public definitions::test::DefinitionServerFixture {
protected:
    QString FileName() const { return QStringLiteral("User Accounts.txt"); }
};

TEST_F(UserAccountsServerTest, AccountsRoundTripThroughTheServer)
{
    CUserAccounts accounts(m_services);
    accounts.Add(MakeAccount(QStringLiteral("J\u00f6rg \u4e2d"), QStringLiteral("Operators"), QStringLiteral("pw1")));
    accounts.Add(MakeAccount(QStringLiteral("ann"), QStringLiteral("Administrators"), QStringLiteral("pw2")));
    QString error;
    ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
    EXPECT_FALSE(ReadAreaFile(kSystemArea, FileName()).isEmpty());

    CUserAccounts readBack(m_services);
    ASSERT_TRUE(readBack.Load(error)) << error.toStdString();
    ASSERT_EQ(readBack.GetCount(), 2);
    EXPECT_EQ(readBack.GetAt(0), accounts.GetAt(0));
    EXPECT_EQ(readBack.GetAt(1), accounts.GetAt(1));
    EXPECT_TRUE(readBack.IsValid());
    EXPECT_TRUE(readBack.CheckPassword(QStringLiteral("J\u00d6RG \u4e2d"), QStringLiteral("pw1")));
    EXPECT_FALSE(readBack.CheckPassword(QStringLiteral("J\u00f6rg \u4e2d"), QStringLiteral("pw2")));
    EXPECT_EQ(readBack.GetProfileName(QStringLiteral("ANN")), QStringLiteral("Administrators"));
    EXPECT_TRUE(m_log->Entries().empty());
}

TEST_F(UserAccountsServerTest, AHandEditedAccountIsDroppedWithALogLine)
{
    CUserAccounts accounts(m_services);
    accounts.Add(MakeAccount(QStringLiteral("kept"), QStringLiteral("P"), QStringLiteral("x")));
    accounts.Add(MakeAccount(QStringLiteral("edited"), QStringLiteral("P"), QStringLiteral("x")));
    QStringList lines;
    accounts.SerializeAll(lines);
    const qsizetype profileLine = lines.lastIndexOf(QStringLiteral("102 : P"));
    ASSERT_GT(profileLine, 0);
    lines[profileLine] = QStringLiteral("102 : Administrators");
    WriteAreaFile(kSystemArea, FileName(), lines);

    CUserAccounts readBack(m_services);
    QString error;
    ASSERT_TRUE(readBack.Load(error)) << error.toStdString();
    QStringList names;
    readBack.GetTitles(names);
    EXPECT_EQ(names, QStringList { QStringLiteral("kept") });
    const auto dropped = m_log->WithTitle(QStringLiteral("User Accounts"));
    ASSERT_FALSE(dropped.empty());
    bool named = false;
    for (const auto* entry : dropped)
        for (const QString& line : entry->GetLines())
            named = named || (line.contains(QStringLiteral("\"edited\"")) && line.contains(FileName()));
    EXPECT_TRUE(named);
}

TEST(UserAccountsTest, LookUpsIgnoreCaseTheSerializerDoesNot)
{
    definitions::test::FixedServices fixed;
    CUserAccounts accounts(fixed.Services());
    accounts.Add(MakeAccount(QStringLiteral("Ann"), QStringLiteral("P"), QStringLiteral("x")));
    CUserAccount normal = MakeAccount(QStringLiteral("Bob"), QStringLiteral("Q"), QStringLiteral("y"));
    normal.SetAccountType(CUserAccount::kNormal);
    accounts.Add(normal);
    EXPECT_TRUE(accounts.Exists(QStringLiteral("ANN")));
    EXPECT_TRUE(accounts.TitleExists(QStringLiteral("bob")));
    QStringList mirrors;
    accounts.GetNamesOfType(CUserAccount::kMirror, mirrors);
    EXPECT_EQ(mirrors, QStringList { QStringLiteral("Ann") });

    QStringList lines;
    accounts.Serialize({ QStringLiteral("ann"), QStringLiteral("Bob") }, lines);
    CUserAccounts parsed(fixed.Services());
    parsed.Parse(lines);
    EXPECT_EQ(parsed.GetLoadedNames(), QStringList { QStringLiteral("Bob") });

    CUserAccount changed = normal;
    changed.SetComment(QStringLiteral("changed"));
    accounts.Replace(QStringLiteral("BOB"), changed);
    EXPECT_EQ(accounts.FindAccount(QStringLiteral("bob"))->GetComment(), QStringLiteral("changed"));
    accounts.Remove(QStringLiteral("aNN"));
    EXPECT_EQ(accounts.GetCount(), 1);
}

TEST(UserAccountsTest, NewAndEditWithoutAnEditorAnswerFalse)
{
    definitions::test::FixedServices fixed;
    tw::test::LogCapture log;
    CUserAccounts accounts(fixed.Services());
    accounts.Add(MakeAccount(QStringLiteral("Ann"), QStringLiteral("P"), QStringLiteral("x")));
    EXPECT_FALSE(accounts.New());
    EXPECT_FALSE(accounts.Edit(QStringLiteral("Ann")));
    EXPECT_EQ(accounts.GetCount(), 1);
    EXPECT_EQ(log.WithTitle(QStringLiteral("User Accounts")).size(), 2u);
}

} // namespace user_accounts_test
} // namespace tw::access
