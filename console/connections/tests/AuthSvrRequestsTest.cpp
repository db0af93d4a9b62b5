// The client's requests against the real server: settings, files, users,
// status reports, locks and library changes, and the logon checks that wait
// for the accounts code.

#include "console/connections/tests/AuthSvrTestBed.h"

#include "common/text/BlockStringArray.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_requests_test {

class AuthSvrRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer({ "-debug", "-D9" }));
        ASSERT_TRUE(m_bed.LogOn(*m_alice, QStringLiteral("alice"), QStringLiteral("ALICE-PC")));
    }

    AuthSvrTestBed m_bed;
    std::unique_ptr<CAuthSvrClient> m_alice = m_bed.MakeClient();
};

TEST_F(AuthSvrRequestsTest, SettingsBelongToTheRegisteredUser)
{
    EXPECT_TRUE(m_alice->RegSetInt(QStringLiteral("Count"), 42));
    EXPECT_TRUE(m_alice->RegSetString(QStringLiteral("Colour"), QStringLiteral("grün")));
    EXPECT_EQ(m_alice->RegGetInt(QStringLiteral("Count"), 7), 42u);
    EXPECT_EQ(m_alice->RegGetString(QStringLiteral("Colour"), QString()), QStringLiteral("grün"));
    EXPECT_EQ(m_alice->RegGetInt(QStringLiteral("Missing"), 7), 7u);
    EXPECT_EQ(m_alice->RegGetString(QStringLiteral("Missing"), QStringLiteral("none")), QStringLiteral("none"));

    const auto bob = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*bob, QStringLiteral("bob")));
    EXPECT_EQ(bob->RegGetInt(QStringLiteral("Count"), 7), 7u);
}

TEST_F(AuthSvrRequestsTest, FilesOfTheUserAndTheSystemArea)
{
    const QStringList mine = { QStringLiteral("line 1"), QString(), QStringLiteral("line 3") };
    const QStringList shared = { QStringLiteral("shared") };
    QString error;
    ASSERT_TRUE(m_alice->WriteFile(false, QStringLiteral("Agents.txt"), mine, error)) << error.toStdString();
    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("Agents.txt"), shared, error)) << error.toStdString();

    QStringList lines;
    std::uint32_t errorCode = 99;
    ASSERT_TRUE(m_alice->ReadFile(false, QStringLiteral("Agents.txt"), lines, error, errorCode));
    EXPECT_EQ(lines, mine);
    EXPECT_EQ(errorCode, 0u);
    ASSERT_TRUE(m_alice->ReadFileLines(true, QStringLiteral("Agents.txt"), lines, error));
    EXPECT_EQ(lines, shared);

    text::CBlockStringArray block;
    ASSERT_TRUE(m_alice->ReadFileBuffer(false, QStringLiteral("Agents.txt"), block, error, errorCode));
    ASSERT_EQ(block.GetCount(), 3u);
    EXPECT_EQ(block.GetAt(2), "line 3");

    EXPECT_FALSE(m_alice->ReadFile(false, QStringLiteral("Missing.txt"), lines, error, errorCode));
    EXPECT_EQ(errorCode, CAuthSvrClient::kFileNotFound);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(m_alice->ReadFileBuffer(false, QStringLiteral("Missing.txt"), block, error, errorCode));
    EXPECT_EQ(block.GetCount(), 0u);

    EXPECT_FALSE(m_alice->WriteFile(false, QStringLiteral("../Escape.txt"), mine, error));
    EXPECT_EQ(error, QStringLiteral("Invalid file name."));
}

TEST_F(AuthSvrRequestsTest, FileLinesCarryAnyTextAndOtherRequestsStayLatin1)
{
    const QStringList lines = { QStringLiteral("Ωmega ✓"), QStringLiteral("漢字 and café") };
    QString error;
    ASSERT_TRUE(m_alice->WriteFile(false, QStringLiteral("Notes.txt"), lines, error)) << error.toStdString();
    QStringList readBack;
    ASSERT_TRUE(m_alice->ReadFileLines(false, QStringLiteral("Notes.txt"), readBack, error)) << error.toStdString();
    EXPECT_EQ(readBack, lines);

    EXPECT_EQ(m_alice->RegGetInt(QStringLiteral("Count"), 7), 7u);
    EXPECT_FALSE(m_alice->Message().IsUnicode());
}

TEST_F(AuthSvrRequestsTest, ValidateUserFindsNoAccountUntilTheAccountsCodeExists)
{
    QString profile;
    QString error;
    EXPECT_FALSE(m_alice->ValidateUser(QStringLiteral("bob"), QStringLiteral("secret"), true, profile, error));
    EXPECT_FALSE(error.isEmpty()) << "the accounts file does not exist yet";

    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("User Accounts.txt"), { QStringLiteral("bob") }, error));
    QStringList lines;
    ASSERT_TRUE(m_alice->ReadAccountsFile(lines, error));
    EXPECT_EQ(lines, QStringList({ QStringLiteral("bob") }));
    EXPECT_FALSE(m_alice->ValidateUser(QStringLiteral("bob"), QStringLiteral("secret"), false, profile, error));
    EXPECT_EQ(error, QStringLiteral("No entry found for \"bob\""));
    EXPECT_TRUE(profile.isEmpty());
}

TEST_F(AuthSvrRequestsTest, UsersListsEveryRegisteredConnection)
{
    const auto bob = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*bob, QStringLiteral("bob"), QStringLiteral("BOB-PC")));
    QStringList addresses;
    QStringList computers;
    QStringList users;
    EXPECT_TRUE(m_alice->GetUsers(addresses, computers, users));
    ASSERT_EQ(users.size(), 2);
    EXPECT_TRUE(users.contains(QStringLiteral("alice")));
    EXPECT_TRUE(users.contains(QStringLiteral("bob")));
    EXPECT_EQ(computers.at(users.indexOf(QStringLiteral("bob"))), QStringLiteral("BOB-PC"));
    EXPECT_EQ(addresses, QStringList({ QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1") }));
}

TEST_F(AuthSvrRequestsTest, StatusReportsOfTheSession)
{
    const QStringList report = { QStringLiteral("Displays: 3"), QStringLiteral("Alarms: 1") };
    QString error;
    ASSERT_NE(m_alice->GetStatusSessionId(), 0u);
    ASSERT_TRUE(m_alice->SaveStatusReport(report, error)) << error.toStdString();
    QStringList lines;
    ASSERT_TRUE(m_alice->GetStatusReport(m_alice->GetStatusSessionId(), lines, error)) << error.toStdString();
    EXPECT_EQ(lines.mid(0, 2), report) << "the server adds the time of the report";
    ASSERT_TRUE(m_alice->GetStatusSummary(lines, error)) << error.toStdString();
    EXPECT_FALSE(lines.isEmpty());
}

TEST_F(AuthSvrRequestsTest, LocksAndLibraryChanges)
{
    const auto bob = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*bob, QStringLiteral("bob"), QStringLiteral("BOB-PC")));
    const QString item = QStringLiteral("Disk Space");
    const QString library = QStringLiteral("Standard Displays");
    QString user;
    QString computer;

    ASSERT_TRUE(m_alice->TakeLock(4, item, library, user, computer));
    EXPECT_EQ(user, QStringLiteral("alice"));
    EXPECT_EQ(computer, QStringLiteral("ALICE-PC"));
    EXPECT_FALSE(bob->TakeLock(4, item, library, user, computer));
    EXPECT_EQ(user, QStringLiteral("alice"));
    EXPECT_TRUE(bob->TakeLock(4, item, QStringLiteral("Other Library"), user, computer));

    m_alice->ReleaseLock(4, item, library);
    ASSERT_TRUE(bob->TakeLock(4, item, library, user, computer));
    m_alice->ForceLock(4, item, library);
    EXPECT_FALSE(bob->TakeLock(4, item, library, user, computer));
    EXPECT_EQ(user, QStringLiteral("alice"));

    // Changed means: changed since this connection last asked.
    EXPECT_TRUE(bob->HasLibraryChanged(4, library));
    EXPECT_FALSE(bob->HasLibraryChanged(4, library));
    m_alice->MarkLibraryChange(4, library);
    EXPECT_TRUE(bob->HasLibraryChanged(4, library));
    EXPECT_FALSE(m_alice->HasLibraryChanged(4, library));

    // The server reads String 8 as the item's name and String 9 as its library.
    const std::string output = m_bed.Server().Output();
    EXPECT_NE(output.find("Item name .......: Disk Space"), std::string::npos) << output;
    EXPECT_NE(output.find("Item location ...: Standard Displays"), std::string::npos);
}

TEST_F(AuthSvrRequestsTest, WithoutLockSupportLocksAreGrantedWithoutAsking)
{
    // A client that never connected has not seen the server's lock flag.
    const auto offline = m_bed.MakeClient();
    QString user = QStringLiteral("unchanged");
    QString computer;
    EXPECT_TRUE(offline->TakeLock(1, QStringLiteral("Item"), QStringLiteral("Library"), user, computer));
    EXPECT_EQ(user, QStringLiteral("unchanged"));
    EXPECT_FALSE(offline->HasLibraryChanged(1, QStringLiteral("Library")));
    QString error;
    EXPECT_TRUE(offline->SaveStatusReport({ QStringLiteral("line") }, error)) << "no status session: nothing to send";
}

} // namespace auth_svr_requests_test
} // namespace tw::connections::testing
