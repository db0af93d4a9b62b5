/*
 * Tests the list of user accounts at two levels. The server fixture saves and loads the stored
 * file, also after changing it by hand or with MD5 unavailable, and looks at what a fresh list
 * makes of it. The editing fixture stays in memory, with a scripted dialog and recorded audit
 * events around the list. There New and Edit need an event log, a registered editor and an OK from
 * the dialog; then the password is turned into a digest, the list changes and an audit entry is
 * written. A refusal before that change leaves the list as it was, whereas a failed audit does not
 * undo it.
 */
#include "console/access/UserAccounts.h"
#include "console/access/AccessEntries.h"
#include "console/access/AccessProfiles.h"
#include "console/access/AccountDigest.h"
#include "console/access/UserAccountEditor.h"

#include "console/core/tests/RecordedEvents.h"
#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "testing/FipsOnlyDefaults.h"

#include <optional>

#include <gtest/gtest.h>

namespace tw::access {
namespace user_accounts_test {

using definitions::kSystemArea;

// The values are chosen to be hard to store or easy to lose: quotes, a colon, a dollar sign and an
// accented letter in the comment, plus a lockout time and a base account. The edit tests also
// count on the three failed logons and on the base name "base".
CUserAccount MakeAccount(const QString& name, const QString& profile, const QString& password)
{
    CUserAccount account;
    account.SetUserName(name);
    account.SetProfile(profile);
    account.SetPasswordDigest(PasswordDigest(password));
    // Reads the digest back from the account, so it has to follow SetPasswordDigest.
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
    ASSERT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(readBack.GetCount(), 2);
    // Whole accounts are compared, position by position, so both the fields and the order must
    // survive the file.
    EXPECT_EQ(readBack.GetAt(0), accounts.GetAt(0));
    EXPECT_EQ(readBack.GetAt(1), accounts.GetAt(1));
    EXPECT_TRUE(readBack.IsValid());
    EXPECT_TRUE(readBack.CheckPassword(QStringLiteral("J\u00d6RG \u4e2d"), QStringLiteral("pw1")));
    EXPECT_FALSE(readBack.CheckPassword(QStringLiteral("J\u00f6rg \u4e2d"), QStringLiteral("pw2")));
    EXPECT_EQ(readBack.GetProfileName(QStringLiteral("ANN")), QStringLiteral("Administrators"));
    // A load without trouble is silent; the next test shows that a dropped entry does leave a
    // line.
    EXPECT_TRUE(m_log->Entries().empty());
}

TEST_F(UserAccountsServerTest, AHandEditedAccountIsDroppedWithALogLine)
{
    CUserAccounts accounts(m_services);
    accounts.Add(MakeAccount(QStringLiteral("kept"), QStringLiteral("P"), QStringLiteral("x")));
    accounts.Add(MakeAccount(QStringLiteral("edited"), QStringLiteral("P"), QStringLiteral("x")));
    QStringList lines;
    accounts.SerializeAll(lines);
    // Both accounts have the profile P, so this line occurs twice. The last one belongs to
    // "edited", which was added second.
    const qsizetype profileLine = lines.lastIndexOf(QStringLiteral("102 : P"));
    ASSERT_GT(profileLine, 0);
    lines[profileLine] = QStringLiteral("102 : Administrators");
    WriteAreaFile(kSystemArea, FileName(), lines);

    CUserAccounts readBack(m_services);
    QString error;
    // The load as a whole still succeeds when an entry is dropped, so the loss has to be looked
    // for in the names and in the log.
    ASSERT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
    QStringList names;
    readBack.GetTitles(names);
    EXPECT_EQ(names, QStringList { QStringLiteral("kept") });
    const auto dropped = m_log->WithTitle(QStringLiteral("User Accounts"));
    ASSERT_FALSE(dropped.empty());
    bool named = false;
    // The title is that of the list, not of the account, so the lines are searched for one that
    // names both the account and the file.
    for (const auto* entry : dropped)
        for (const QString& line : entry->GetLines())
            named = named || (line.contains(QStringLiteral("\"edited\"")) && line.contains(FileName()));
    EXPECT_TRUE(named);
}

TEST_F(UserAccountsServerTest, WithoutMd5NoAccountOrProfileIsReadAndTheReasonIsLogged)
{
    CUserAccounts accounts(m_services);
    accounts.Add(MakeAccount(QStringLiteral("ann"), QStringLiteral("P"), QStringLiteral("pw")));
    CAccessProfiles profiles(m_services);
    CAccessProfile profile;
    profile.Set(QStringLiteral("P"), DefaultPrivileges(false));
    profiles.Add(profile);
    CUserAccounts accountsRead(m_services);
    CAccessProfiles profilesRead(m_services);
    // Both kinds of list share a base class, so one loop can serve them: written supplies the
    // stored lines, read is the list under test.
    struct Case {
        const definitions::CDefinitionList& written;
        definitions::CDefinitionList& read;
        QString fileName;
    };
    const Case cases[]
        = { { accounts, accountsRead, FileName() }, { profiles, profilesRead, QStringLiteral("User Profiles.txt") } };
    for (const Case& c : cases) {
        QStringList stored;
        c.written.SerializeAll(stored);
        // A file with the placeholder checksum passes the file's check
        // without a digest; the entries' own checksums still need one.
        QStringList placeholder = stored;
        // The file's checksum is the last of the serialized lines, which is why replacing that one
        // line is enough.
        placeholder.last() = definitions::kChecksumPrefix.toString() + definitions::kChecksumPlaceholder.toString();
        for (const QStringList& file : { stored, placeholder }) {
            WriteAreaFile(kSystemArea, c.fileName, file);
            // The same list is loaded twice and m_log keeps collecting, so the number before the
            // load is noted and exactly one more entry is expected after it.
            const std::size_t logged = m_log->WithTitle(c.read.Contents()).size();
            QString error;
            {
                // The lines were serialized before this block, while MD5 was available for their
                // checksums; only the load runs without it.
                const testsupport::FipsOnlyDefaults fipsOnly;
                ASSERT_TRUE(fipsOnly.IsSet());
                EXPECT_FALSE(c.read.Load(nullptr, error)) << c.fileName.toStdString();
            }
            EXPECT_EQ(c.read.GetCount(), 0) << c.fileName.toStdString();
            // A count of 0 would look the same for a file without entries, so the list must also
            // report itself as not valid.
            EXPECT_FALSE(c.read.IsValid()) << c.fileName.toStdString();
            const auto entries = m_log->WithTitle(c.read.Contents());
            ASSERT_EQ(entries.size(), logged + 1) << c.fileName.toStdString();
            ASSERT_EQ(entries.back()->GetLines().size(), 1);
            EXPECT_TRUE(entries.back()->GetLines().front().startsWith(
                QStringLiteral("The entries of \"%1\" were not read: MD5 is not available on this system")
                    .arg(c.fileName)))
                << entries.back()->GetLines().front().toStdString();
        }
    }
}

TEST(UserAccountsTest, LookUpsIgnoreCaseTheSerializerDoesNot)
{
    definitions::test::FixedServices fixed;
    CUserAccounts accounts(fixed.Services());
    accounts.Add(MakeAccount(QStringLiteral("Ann"), QStringLiteral("P"), QStringLiteral("x")));
    CUserAccount normal = MakeAccount(QStringLiteral("Bob"), QStringLiteral("Q"), QStringLiteral("y"));
    // MakeAccount makes mirrors, so Bob is changed to a normal account and the list by type has
    // something to leave out.
    normal.SetAccountType(CUserAccount::kNormal);
    accounts.Add(normal);
    EXPECT_TRUE(accounts.Exists(QStringLiteral("ANN")));
    EXPECT_TRUE(accounts.TitleExists(QStringLiteral("bob")));
    QStringList mirrors;
    accounts.GetNamesOfType(CUserAccount::kMirror, mirrors);
    EXPECT_EQ(mirrors, QStringList { QStringLiteral("Ann") });

    QStringList lines;
    // Names are matched exactly here: "ann" does not pick "Ann", so Bob alone is written and
    // parsed back.
    accounts.Serialize({ QStringLiteral("ann"), QStringLiteral("Bob") }, lines);
    CUserAccounts parsed(fixed.Services());
    parsed.ParseLines(nullptr, lines);
    EXPECT_EQ(parsed.GetLoadedNames(), QStringList { QStringLiteral("Bob") });

    CUserAccount changed = normal;
    changed.SetComment(QStringLiteral("changed"));
    // Replace and Remove go by the look-up's rule instead, so "BOB" and "aNN" reach their
    // accounts.
    accounts.Replace(QStringLiteral("BOB"), changed);
    EXPECT_EQ(accounts.FindAccount(QStringLiteral("bob"))->GetComment(), QStringLiteral("changed"));
    accounts.Remove(QStringLiteral("aNN"));
    EXPECT_EQ(accounts.GetCount(), 1);
}

// Plays the "User Access" dialog: records what it was shown and answers
// OK with the prepared values, or Cancel without them.
class ScriptedAccessDialog final : public UserAccountEditor {
public:
    bool Run(
        const CUserAccount& account, bool isNew, const QStringList& existingNames, UserAccessAnswers& answers) override
    {
        ++runs;
        // Copies are kept, because the arguments are references and the tests look at them after
        // New or Edit has returned.
        seen = account;
        seenNew = isNew;
        seenNames = existingNames;
        // Without a prepared answer the caller's values stay untouched, and the false returned
        // below stands for Cancel.
        if (ok)
            answers = *ok;
        return ok.has_value();
    }
    std::optional<UserAccessAnswers> ok;
    int runs = 0;
    CUserAccount seen;
    bool seenNew = false;
    QStringList seenNames;
};

// Plays the text the dialog puts into the password field. An answer whose password equals its
// placeholder says that the password was left alone.
const QString kPlaceholder = QStringLiteral("Qz7Xw2Lk9Vb4");

class UserAccountsEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // New and Edit find their dialog under this key; once a test removes it, they report that
        // no editor is available.
        m_fixed.Editors().add(definitions::kUserAccounts, m_dialog);
        m_accounts.Add(MakeAccount(QStringLiteral("Ann"), QStringLiteral("P"), QStringLiteral("x")));
    }
    std::int64_t Now() { return m_fixed.Clock().now().toSecsSinceEpoch(); }
    // The one audit entry written, as "type|category|id|text".
    QString AuditEntry() const
    {
        // With no entry or several, the number comes back as text, so the comparison in the test
        // fails and shows how many there were.
        if (m_events.Entries().size() != 1)
            return QStringLiteral("%1 entries").arg(m_events.Entries().size());
        const tools::EventEntry& e = m_events.Entries().front();
        return QStringLiteral("%1|%2|%3|%4").arg(int(e.type)).arg(e.category).arg(e.eventId).arg(e.strings.join(u'/'));
    }

    definitions::test::FixedServices m_fixed;
    tw::test::LogCapture m_log;
    tools::test::RecordedEvents m_events;
    ScriptedAccessDialog m_dialog;
    // The list takes the services and the event recorder when it is constructed, so it is declared
    // after both.
    CUserAccounts m_accounts { m_fixed.Services(), &m_events };
};

TEST_F(UserAccountsEditTest, NewStoresTheDialogsAccountWithItsPasswordAndAudits)
{
    UserAccessAnswers answers;
    answers.account.SetUserName(QStringLiteral("Carol"));
    answers.account.SetProfile(QStringLiteral("Operators"));
    answers.account.SetComment(QStringLiteral("night shift"));
    answers.account.SetConnectionLimit(2);
    answers.account.SetDisabled(true);
    answers.password = QStringLiteral("s3cret");
    m_dialog.ok = answers;

    ASSERT_TRUE(m_accounts.New());
    EXPECT_TRUE(m_dialog.seenNew);
    // The name and the list of names are what the dialog was given; the stored account takes its
    // name from the answer.
    EXPECT_EQ(m_dialog.seen.GetUserName(), QStringLiteral("<New Account>"));
    EXPECT_EQ(m_dialog.seenNames, QStringList { QStringLiteral("Ann") });
    const CUserAccount* created = m_accounts.FindAccount(QStringLiteral("Carol"));
    ASSERT_NE(created, nullptr);
    const QString digest = PasswordDigest(QStringLiteral("s3cret"));
    // The dialog answers with the password as typed. The list makes the digest from it, starts the
    // history with that digest and stamps the time, none of which the answer contained.
    EXPECT_EQ(created->GetPasswordDigest(), digest);
    EXPECT_EQ(created->GetPasswordHistory(), digest);
    EXPECT_EQ(created->GetPasswordTime(), std::uint32_t(Now()));
    EXPECT_EQ(created->GetFailedLogons(), 0u);
    EXPECT_EQ(created->GetComment(), QStringLiteral("night shift"));
    EXPECT_EQ(created->GetConnectionLimit(), 2u);
    EXPECT_TRUE(created->GetDisabled());
    // The base account is empty, so the text ends after the equals sign. The event id is 5 for a
    // new account, while the edit test expects 4.
    EXPECT_EQ(AuditEntry(),
        QStringLiteral("4|3|5|KOR account Created, Username = Carol, Profile = Operators, Base account = "));
}

TEST_F(UserAccountsEditTest, EditKeepsOrReplacesThePasswordAndAuditsTheOldValues)
{
    struct Case {
        QString password;
        QString placeholder;
        QString digest;
    };
    const QString stored = PasswordDigest(QStringLiteral("x"));
    // The digest is kept when password and placeholder are equal, also when both are empty, as in
    // row 3. Row 4 has an empty password against a filled placeholder, which means the user
    // cleared the field, so the digest of the empty text is stored.
    const Case cases[] = {
        { kPlaceholder, kPlaceholder, stored },
        { QStringLiteral("n3w"), kPlaceholder, PasswordDigest(QStringLiteral("n3w")) },
        { QString(), QString(), stored },
        { QString(), kPlaceholder, PasswordDigest(QString()) },
    };
    for (const Case& c : cases) {
        // Every row renames the account, so the list and its events are built anew each time.
        tools::test::RecordedEvents events;
        CUserAccounts accounts(m_fixed.Services(), &events);
        accounts.Add(MakeAccount(QStringLiteral("Ann"), QStringLiteral("P"), QStringLiteral("x")));
        UserAccessAnswers answers { *accounts.FindAccount(QStringLiteral("Ann")), c.password, c.placeholder };
        answers.account.SetUserName(QStringLiteral("Anna"));
        answers.account.SetProfile(QStringLiteral("Q"));
        // A dialog's copy never carries another digest; the store keeps its own.
        answers.account.SetPasswordDigest(QStringLiteral("forged"));
        m_dialog.ok = answers;

        // The account is found under its old name, whatever the case; the new name comes with the
        // dialog's answer.
        ASSERT_TRUE(accounts.Edit(QStringLiteral("ann"))) << c.password.toStdString();
        EXPECT_FALSE(m_dialog.seenNew);
        EXPECT_EQ(m_dialog.seen.GetUserName(), QStringLiteral("Ann"));
        // Renaming has to replace the entry: the count stays at 1 and the old name is gone.
        EXPECT_EQ(accounts.GetCount(), 1);
        EXPECT_FALSE(accounts.Exists(QStringLiteral("Ann")));
        const CUserAccount* changed = accounts.FindAccount(QStringLiteral("Anna"));
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->GetProfile(), QStringLiteral("Q"));
        EXPECT_EQ(changed->GetPasswordDigest(), c.digest) << c.password.toStdString();
        // A new password clears the three failed logons, and an untouched one leaves them. The
        // history starts with the valid digest in both cases.
        const bool renewed = c.digest != stored;
        EXPECT_EQ(changed->GetFailedLogons(), renewed ? 0u : 3u);
        EXPECT_TRUE(changed->GetPasswordHistory().startsWith(c.digest));
        ASSERT_EQ(events.Entries().size(), 1u);
        EXPECT_EQ(events.Entries().front().eventId, 4u);
        // The audit names the values from before the edit, Ann and P, although the account is now
        // Anna with profile Q.
        EXPECT_EQ(events.Entries().front().strings,
            QStringList { QStringLiteral("KOR account modified, Username = Ann, Profile = P, Base account = base") });
    }
}

TEST_F(UserAccountsEditTest, CancelAndUnknownNamesChangeNothing)
{
    EXPECT_FALSE(m_accounts.New());
    EXPECT_FALSE(m_accounts.Edit(QStringLiteral("Ann")));
    // Both cancelled calls did open the dialog. The unknown name further down must be refused
    // before that, so the number stays at 2.
    EXPECT_EQ(m_dialog.runs, 2);
    // The dialog would now answer OK, so the refusal can come only from the name.
    m_dialog.ok = UserAccessAnswers {};
    EXPECT_FALSE(m_accounts.Edit(QStringLiteral("nobody")));
    EXPECT_EQ(m_dialog.runs, 2);
    EXPECT_EQ(m_accounts.GetCount(), 1);
    EXPECT_EQ(m_accounts.FindAccount(QStringLiteral("Ann"))->GetPasswordDigest(), PasswordDigest(QStringLiteral("x")));
    EXPECT_TRUE(m_events.Entries().empty());
}

TEST_F(UserAccountsEditTest, WithoutMd5NoPasswordIsSetAndTheReasonIsLogged)
{
    UserAccessAnswers answers { *m_accounts.FindAccount(QStringLiteral("Ann")), QStringLiteral("n3w"), kPlaceholder };
    const QString stored = answers.account.GetPasswordDigest();
    {
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        // The dialog answers OK with a changed password, so the digest is the step that fails. The
        // count of 2 runs below confirms that both calls got as far as the dialog.
        m_dialog.ok = answers;
        EXPECT_FALSE(m_accounts.Edit(QStringLiteral("Ann")));
        // A name not yet in the list keeps New from depending on how a duplicate is handled.
        answers.account.SetUserName(QStringLiteral("Carol"));
        m_dialog.ok = answers;
        EXPECT_FALSE(m_accounts.New());
    }
    EXPECT_EQ(m_dialog.runs, 2);
    EXPECT_EQ(m_accounts.GetCount(), 1);
    EXPECT_EQ(m_accounts.FindAccount(QStringLiteral("Ann"))->GetPasswordDigest(), stored);
    EXPECT_TRUE(m_events.Entries().empty());
    const auto entries = m_log.WithTitle(QStringLiteral("User Accounts"));
    // One entry for Edit and one for New, with the same reason in both.
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        ASSERT_EQ(entry->GetLines().size(), 1);
        EXPECT_TRUE(entry->GetLines().front().startsWith(
            QStringLiteral("The password was not set: MD5 is not available on this system")))
            << entry->GetLines().front().toStdString();
    }
}

TEST_F(UserAccountsEditTest, AFailedAuditIsLoggedAndTheAccountStillAdded)
{
    m_dialog.ok = UserAccessAnswers {};
    m_dialog.ok->account.SetUserName(QStringLiteral("Dan"));
    m_events.FailWith("sendto(/dev/log): No such file or directory");
    // New reports success although the audit failed: the account stays in the list, and the
    // failure goes to the log under a title of its own.
    ASSERT_TRUE(m_accounts.New());
    EXPECT_TRUE(m_accounts.Exists(QStringLiteral("Dan")));
    const auto entries = m_log.WithTitle(QStringLiteral("Reporting Event"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(
        entries.front()->GetLines(), QStringList { QStringLiteral("sendto(/dev/log): No such file or directory") });
}

TEST_F(UserAccountsEditTest, WithoutTheDialogOrTheAuditLogNothingIsEdited)
{
    // With an OK prepared, a dialog that did open would change the list, so the checks below
    // cannot pass by way of Cancel.
    m_dialog.ok = UserAccessAnswers {};
    // This list is constructed without an event log, and its calls must stop before the dialog,
    // hence the 0 runs.
    CUserAccounts unaudited(m_fixed.Services());
    unaudited.Add(MakeAccount(QStringLiteral("Ann"), QStringLiteral("P"), QStringLiteral("x")));
    EXPECT_FALSE(unaudited.New());
    EXPECT_FALSE(unaudited.Edit(QStringLiteral("Ann")));
    EXPECT_EQ(m_dialog.runs, 0);
    // From here the event log is there and the editor is not, so the other reason is the one
    // reported.
    m_fixed.Editors().remove(definitions::kUserAccounts);
    EXPECT_FALSE(m_accounts.New());
    EXPECT_FALSE(m_accounts.Edit(QStringLiteral("Ann")));
    EXPECT_EQ(m_accounts.GetCount(), 1);

    QStringList lines;
    for (const auto* entry : m_log.WithTitle(QStringLiteral("User Accounts")))
        lines += entry->GetLines();
    // One line per refused call, in the order of the calls: two from the list without an event
    // log, then two from the one without an editor. Both write to the same log.
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("No event log is available for the account audit."),
            QStringLiteral("No event log is available for the account audit."),
            QStringLiteral("No user account editor is available."),
            QStringLiteral("No user account editor is available.") }));
}

} // namespace user_accounts_test
} // namespace tw::access
