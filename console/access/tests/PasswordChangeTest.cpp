/*
 * Exercises a user's own password change against a definition server. The fixture stores one
 * account, "ann", and Change hands the four typed texts to ChangeOwnPassword. The cases look at
 * both ends of that call: the caption and text meant for the user, and the stored accounts file,
 * which is compared as bytes around a refusal. A successful change is read back through a second
 * account list, so the verdict rests on what was written.
 */
#include "console/access/PasswordChange.h"
#include "console/access/AccountDigest.h"
#include "console/access/UserAccounts.h"

#include "console/definitions/tests/DefinitionServerFixture.h"

#include "testing/FipsOnlyDefaults.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace password_change_test {

class PasswordChangeTest : public definitions::test::DefinitionServerFixture {
protected:
    // The account starts with the marks a successful change must clear, a forced change and two
    // failed logons, so the last test can see them go.
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        CUserAccount ann;
        ann.SetUserName(QStringLiteral("ann"));
        ann.SetProfile(QStringLiteral("P"));
        ann.SetHistoryLength(3);
        ann.SetMinimumLength(4);
        ann.SetMustChangePassword(true);
        ann.SetFailedLogons(2);
        // AddToHistory puts the newest digest in front, so adding from oldest to newest gives
        // current, old2, old3, old4. With a history length of 3, old2 is still refused and old4 is
        // free again.
        for (const char* old : { "old4", "old3", "old2", "current" })
            ann.AddToHistory(PasswordDigest(QString::fromLatin1(old)));
        ann.SetPasswordDigest(PasswordDigest(QStringLiteral("current")));
        CUserAccounts accounts(m_services);
        accounts.Add(ann);
        QString error;
        ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
    }

    PasswordChangeOutcome Change(const QString& user, const char* oldPassword, const char* next, const char* confirm)
    {
        return ChangeOwnPassword(m_services, *m_client, user, QString::fromUtf8(oldPassword), QString::fromUtf8(next),
            QString::fromUtf8(confirm));
    }
};

TEST_F(PasswordChangeTest, FailuresAreReportedInOrderAndWriteNothing)
{
    struct Case {
        const char* user;
        const char* oldPassword;
        const char* next;
        const char* confirm;
        const char* caption;
        const char* text;
    };
    // Several rows carry more than one fault, which fixes the order of the checks. Row 1 has an
    // empty new password but reports the mismatch, row 2 has a wrong old password but reports the
    // empty one, and row 3 reports the wrong old password although "abc" is shorter than 4.
    const Case cases[] = {
        { "ann", "current", "", "x", "Confirmation", "The new passwords you entered do not match!" },
        { "ann", "wrong", "", "", "New Password", "New password cannot be empty!" },
        { "ann", "wrong", "abc", "abc", "Error", "Error validating old password\n \nInvalid password entered." },
        { "bob", "x", "abcd", "abcd", "Error", "Error validating old password\n \nNo entry found for \"bob\"" },
        { "ann", "current", "abc", "abc", "Length", "Password too short, minimum length is 4 characters." },
        { "ann", "current", "current", "current", "History", "Password found in history list - try again!" },
        { "ann", "current", "old2", "old2", "History", "Password found in history list - try again!" },
    };
    // Read once before the loop, so the refusals together must leave the file as it was. That
    // includes the wrong old password, which must not raise the stored count of failed logons.
    const QByteArray before = ReadAreaFile(definitions::kSystemArea, QStringLiteral("User Accounts.txt"));
    for (const Case& c : cases) {
        const PasswordChangeOutcome outcome = Change(QString::fromLatin1(c.user), c.oldPassword, c.next, c.confirm);
        EXPECT_FALSE(outcome.changed) << c.text;
        EXPECT_EQ(outcome.caption, QString::fromLatin1(c.caption)) << c.text;
        EXPECT_EQ(outcome.text, QString::fromLatin1(c.text)) << c.text;
    }
    EXPECT_EQ(ReadAreaFile(definitions::kSystemArea, QStringLiteral("User Accounts.txt")), before);
}

TEST_F(PasswordChangeTest, WithoutMd5TheChangeIsRefusedWithTheReasonAndWritesNothing)
{
    const QByteArray before = ReadAreaFile(definitions::kSystemArea, QStringLiteral("User Accounts.txt"));
    // Declared outside the block so that the outcome outlives fipsOnly, and MD5 is missing during
    // the change alone.
    PasswordChangeOutcome outcome;
    {
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        outcome = Change(QStringLiteral("ann"), "current", "fresh1", "fresh1");
    }
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.caption, QStringLiteral("Error"));
    EXPECT_TRUE(outcome.text.startsWith(
        QStringLiteral("Error validating old password\n \nMD5 is not available on this system")))
        << outcome.text.toStdString();
    EXPECT_EQ(ReadAreaFile(definitions::kSystemArea, QStringLiteral("User Accounts.txt")), before);
}

TEST_F(PasswordChangeTest, AChangedPasswordIsWrittenBack)
{
    // The fourth digest back is beyond the history length of 3.
    const PasswordChangeOutcome outcome = Change(QStringLiteral("ANN"), "current", "old4", "old4");
    // The user is given as "ANN" and stored as "ann", so the look-up has to ignore case.
    ASSERT_TRUE(outcome.changed) << outcome.text.toStdString();
    EXPECT_EQ(outcome.caption, QStringLiteral("Changed"));

    CUserAccounts accounts(m_services);
    QString error;
    ASSERT_TRUE(accounts.Load(nullptr, error)) << error.toStdString();
    const CUserAccount* ann = accounts.FindAccount(QStringLiteral("ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(accounts.CheckPassword(QStringLiteral("ann"), QStringLiteral("old4")));
    EXPECT_FALSE(ann->GetMustChangePassword());
    EXPECT_EQ(ann->GetFailedLogons(), 0u);
    EXPECT_EQ(ann->GetPasswordTime(), std::uint32_t(m_fixed.Clock().now().toSecsSinceEpoch()));
    EXPECT_TRUE(ann->GetPasswordHistory().startsWith(PasswordDigest(QStringLiteral("old4"))));
    // The old password is right and four characters are enough, so this refusal comes from the
    // history, where old4 now stands first.
    EXPECT_FALSE(Change(QStringLiteral("ann"), "old4", "old4", "old4").changed);
}

} // namespace password_change_test
} // namespace tw::access
