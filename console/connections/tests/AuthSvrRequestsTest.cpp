// The client's requests against the real server: settings, files, users,
// status reports, locks and library changes, and the logon checks on the
// accounts and profiles files.

#include "console/connections/tests/AuthSvrTestBed.h"

#include "console/access/AccessProfile.h"
#include "console/access/AccountDigest.h"

#include "common/text/BlockStringArray.h"
#include "testing/FipsOnlyDefaults.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_requests_test {

// Exercises the client's ordinary requests against a running server with alice logged on from
// ALICE-PC. Tests that need a second party log on another client from the same test bed, so that
// both share the server's files, locks and user list. The account and profile tests first write
// those files to the system area through the client, then let the client look entries up in them.
// Many output variables are reused between calls or preset to odd values, to show what a call
// overwrites, clears or leaves alone.
class AuthSvrRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The debug options matter to LocksAndLibraryChanges, which searches the server's output
        // for the names it received.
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
    // A setting that does not exist yields the caller's default, for numbers and texts alike.
    EXPECT_EQ(m_alice->RegGetInt(QStringLiteral("Missing"), 7), 7u);
    EXPECT_EQ(m_alice->RegGetString(QStringLiteral("Missing"), QStringLiteral("none")), QStringLiteral("none"));

    // Bob asks the same server for the same name and gets his default, so alice's 42 is kept for
    // her alone.
    const auto bob = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*bob, QStringLiteral("bob")));
    EXPECT_EQ(bob->RegGetInt(QStringLiteral("Count"), 7), 7u);
}

TEST_F(AuthSvrRequestsTest, ASettingTheServerRefusesToStoreIsNotStored)
{
    // The server keeps no settings for a user name that could name a folder.
    const auto pathLike = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*pathLike, QStringLiteral("..\\alice")));
    EXPECT_FALSE(pathLike->RegSetInt(QStringLiteral("Count"), 42));
    EXPECT_FALSE(pathLike->RegSetString(QStringLiteral("Colour"), QStringLiteral("red")));
    // The default 7 comes back instead of 42, so the false result above was not merely a lost
    // confirmation.
    EXPECT_EQ(pathLike->RegGetInt(QStringLiteral("Count"), 7), 7u);
}

TEST_F(AuthSvrRequestsTest, FilesOfTheUserAndTheSystemArea)
{
    // The empty middle line has to survive the round trip. A reader that skipped blank lines would
    // return two lines instead of three.
    const QStringList mine = { QStringLiteral("line 1"), QString(), QStringLiteral("line 3") };
    const QStringList shared = { QStringLiteral("shared") };
    QString error;
    ASSERT_TRUE(m_alice->WriteFile(false, QStringLiteral("Agents.txt"), mine, error)) << error.toStdString();
    // The same name is written to both areas: true selects the system area, false the user's own.
    // The differing contents show that neither write replaced the other.
    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("Agents.txt"), shared, error)) << error.toStdString();

    QStringList lines;
    // Preset to a value that is not success, so the 0 checked below must have been set by the
    // call.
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

    // `lines` still holds the shared file and `block` three entries. A failed read must empty
    // them, or a caller could take old content for the missing file's.
    EXPECT_FALSE(m_alice->ReadFile(false, QStringLiteral("Missing.txt"), lines, error, errorCode));
    EXPECT_EQ(errorCode, CAuthSvrClient::kFileNotFound);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(m_alice->ReadFileBuffer(false, QStringLiteral("Missing.txt"), block, error, errorCode));
    EXPECT_EQ(block.GetCount(), 0u);

    // A name that climbs out of the user's folder is refused, although the same content was
    // accepted under a plain name.
    EXPECT_FALSE(m_alice->WriteFile(false, QStringLiteral("../Escape.txt"), mine, error));
    EXPECT_EQ(error, QStringLiteral("Invalid file name."));
}

TEST_F(AuthSvrRequestsTest, FileLinesCarryAnyTextAndOtherRequestsStayLatin1)
{
    // These characters lie outside Latin-1 except for the é, so they come back intact only if the
    // file transfer uses a wider encoding.
    const QStringList lines = { QStringLiteral("Ωmega ✓"), QStringLiteral("漢字 and café") };
    QString error;
    ASSERT_TRUE(m_alice->WriteFile(false, QStringLiteral("Notes.txt"), lines, error)) << error.toStdString();
    QStringList readBack;
    ASSERT_TRUE(m_alice->ReadFileLines(false, QStringLiteral("Notes.txt"), readBack, error)) << error.toStdString();
    EXPECT_EQ(readBack, lines);

    // An ordinary request after the file transfer. It must work as usual and leave the client's
    // message out of Unicode mode, so the file's encoding does not stick to later requests.
    EXPECT_EQ(m_alice->RegGetInt(QStringLiteral("Count"), 7), 7u);
    EXPECT_FALSE(m_alice->Message().IsUnicode());
}

// One account of the accounts file, or one profile of the profiles file:
// field lines, the entry checksum over the name and the checked field, "@".
QStringList EntryLines(const QString& name, const QString& checked, int nameCode, int checkedCode, int checksumCode)
{
    const auto field
        = [](int code, const QString& value) { return QString::number(code) + QStringLiteral(" : ") + value; };
    // For "edited", "Operators" and the codes 100, 102 and 103 this gives "100 : edited", "102 :
    // Operators", "103 : " with the checksum, and "@". The checksum is taken over the values
    // passed in, so changing a line afterwards makes the entry inconsistent.
    return { field(nameCode, name), field(checkedCode, checked),
        field(checksumCode, access::EntryChecksum(name, checked)), QStringLiteral("@") };
}

TEST_F(AuthSvrRequestsTest, ValidateUserChecksTheAccountsFile)
{
    QString profile;
    QString error;
    EXPECT_FALSE(m_alice->ValidateUser(QStringLiteral("bob"), QStringLiteral("secret"), true, profile, error));
    EXPECT_FALSE(error.isEmpty()) << "the accounts file does not exist yet";

    const QString user = QStringLiteral("J\u00f6rg \u4e2d");
    // Written out by hand because this account also has a password line, 101. Its digest is stored
    // in lower case and must still match. The entry checksum covers the name and the profile
    // title, not the digest.
    QStringList lines = { QStringLiteral("100 : ") + user,
        QStringLiteral("101 : ") + access::PasswordDigest(QStringLiteral("s\u00e9cret")).toLower(),
        QStringLiteral("102 : Operators"),
        QStringLiteral("103 : ") + access::EntryChecksum(user, QStringLiteral("Operators")), QStringLiteral("@") };
    lines += EntryLines(QStringLiteral("edited"), QStringLiteral("Operators"), 100, 102, 103);
    // With 5 + 4 = 9 lines, index 6 is the "102" line of the second account. The profile changes
    // after the checksum was computed, as it would if someone edited the file by hand to gain
    // rights.
    lines[lines.size() - 3] = QStringLiteral("102 : Administrators");
    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("User Accounts.txt"), lines, error));

    struct Case {
        const char* name;
        QString user;
        QString password;
        bool check;
        bool valid;
        QString error;
    };
    // Without the check a wrong password still yields the profile, but the entry must exist and be
    // intact. The edited account is therefore reported exactly like an unknown one, even with the
    // check off.
    const Case cases[] = {
        { "name in other case", QStringLiteral("J\u00d6RG \u4e2d"), QStringLiteral("s\u00e9cret"), true, true,
            QString() },
        { "wrong password", user, QStringLiteral("secret"), true, false, QStringLiteral("Invalid password entered.") },
        { "no check", user, QStringLiteral("secret"), false, true, QString() },
        { "unknown user", QStringLiteral("bob"), QString(), false, false,
            QStringLiteral("No entry found for \"bob\"") },
        { "hand-edited account", QStringLiteral("edited"), QString(), false, false,
            QStringLiteral("No entry found for \"edited\"") },
    };
    for (const Case& c : cases) {
        // Both outputs are cleared so that each row is judged on what its own call wrote. The
        // profile must be filled on success and stay empty on a refusal.
        profile.clear();
        error.clear();
        EXPECT_EQ(m_alice->ValidateUser(c.user, c.password, c.check, profile, error), c.valid) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(profile, c.valid ? QStringLiteral("Operators") : QString()) << c.name;
    }
}

TEST_F(AuthSvrRequestsTest, WithoutMd5NoAccountOrProfileIsTakenAndTheReasonIsGiven)
{
    QString error;
    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("User Accounts.txt"),
        EntryLines(QStringLiteral("carol"), QStringLiteral("Operators"), 100, 102, 103), error));
    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("User Profiles.txt"),
        EntryLines(QStringLiteral("Operators"), QString(50, QLatin1Char('1')), 100, 101, 102), error));
    // Set only after both files are written, checksums included, so the refusals below arise while
    // the entries are being read and not while they are being made.
    const testsupport::FipsOnlyDefaults fipsOnly;
    ASSERT_TRUE(fipsOnly.IsSet());
    // Skipping the password check does not help: the account is refused with the MD5 reason either
    // way.
    for (const bool checkPassword : { false, true }) {
        QString profile;
        error.clear();
        EXPECT_FALSE(m_alice->ValidateUser(QStringLiteral("carol"), QString(), checkPassword, profile, error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("MD5 is not available on this system"))) << error.toStdString();
        EXPECT_TRUE(profile.isEmpty());
    }
    access::CAccessProfile profile;
    error.clear();
    EXPECT_FALSE(m_alice->GetProfile(QStringLiteral("Operators"), profile, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("MD5 is not available on this system"))) << error.toStdString();
}

TEST_F(AuthSvrRequestsTest, GetProfileCopiesTheProfileOfThatTitle)
{
    access::CAccessProfile profile;
    QString error;
    // With no profiles file yet, the answer is the same as for a title that the existing file
    // lacks, as tested at the end.
    EXPECT_FALSE(m_alice->GetProfile(QStringLiteral("Operators"), profile, error));
    EXPECT_EQ(error, QStringLiteral("Profile not found."));

    // Fifty '1' characters grant privileges 0 to 49, which is why 49 is granted below and 50 is
    // not.
    const QString privileges = QString(50, QLatin1Char('1'));
    ASSERT_TRUE(m_alice->WriteFile(true, QStringLiteral("User Profiles.txt"),
        EntryLines(QStringLiteral("Op\u00e9rateurs"), privileges, 100, 101, 102), error));
    // The title is matched without regard to case, accented letters included, and the profile then
    // carries the spelling stored in the file.
    ASSERT_TRUE(m_alice->GetProfile(QStringLiteral("OP\u00c9RATEURS"), profile, error)) << error.toStdString();
    EXPECT_EQ(profile.GetTitle(), QStringLiteral("Op\u00e9rateurs"));
    EXPECT_EQ(profile.GetPrivilegeString().size(), access::CAccessProfile::kPrivilegeCount);
    EXPECT_TRUE(profile.HasPrivilege(49));
    EXPECT_FALSE(profile.HasPrivilege(50));
    EXPECT_FALSE(m_alice->GetProfile(QStringLiteral("Others"), profile, error));
    EXPECT_EQ(error, QStringLiteral("Profile not found."));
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
    // The three lists run in parallel, one index for each connection. The position is looked up
    // because the order of the connections is not assumed.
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
    // Compares only the first two lines, since the returned report is longer than the one saved.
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

    // On success the two outputs name the caller, on a refusal the present holder. That is why
    // they read alice both here and after bob's failed attempt.
    ASSERT_TRUE(m_alice->TakeLock(4, item, library, user, computer));
    EXPECT_EQ(user, QStringLiteral("alice"));
    EXPECT_EQ(computer, QStringLiteral("ALICE-PC"));
    EXPECT_FALSE(bob->TakeLock(4, item, library, user, computer));
    EXPECT_EQ(user, QStringLiteral("alice"));
    // Item and library together identify a lock, so the same item name in another library is free.
    EXPECT_TRUE(bob->TakeLock(4, item, QStringLiteral("Other Library"), user, computer));

    m_alice->ReleaseLock(4, item, library);
    ASSERT_TRUE(bob->TakeLock(4, item, library, user, computer));
    // Takes the lock away from bob, who obtained it one line earlier and never released it. His
    // next attempt is refused in alice's name.
    m_alice->ForceLock(4, item, library);
    EXPECT_FALSE(bob->TakeLock(4, item, library, user, computer));
    EXPECT_EQ(user, QStringLiteral("alice"));

    // Changed means: changed since this connection last asked.
    EXPECT_TRUE(bob->HasLibraryChanged(4, library));
    EXPECT_FALSE(bob->HasLibraryChanged(4, library));
    m_alice->MarkLibraryChange(4, library);
    EXPECT_TRUE(bob->HasLibraryChanged(4, library));
    // Alice made the change herself and is not told of it, whereas bob is.
    EXPECT_FALSE(m_alice->HasLibraryChanged(4, library));

    // The server reads String 8 as the item's name and String 9 as its library.
    const std::string output = m_bed.Server().Output();
    // Swapped fields would go unnoticed above, because both clients would swap them alike. The
    // server's own output shows which name it took for the item and which for the library.
    EXPECT_NE(output.find("Item name .......: Disk Space"), std::string::npos) << output;
    EXPECT_NE(output.find("Item location ...: Standard Displays"), std::string::npos);
}

TEST_F(AuthSvrRequestsTest, WithoutLockSupportLocksAreGrantedWithoutAsking)
{
    // A client that never connected has not seen the server's lock flag.
    const auto offline = m_bed.MakeClient();
    // Preset so that the check below can tell that a lock granted without a server leaves the
    // holder's name untouched.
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
