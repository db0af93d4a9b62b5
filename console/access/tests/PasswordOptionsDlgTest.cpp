/*
 * Drives the password options dialog through its controls and judges an accepted edit by what the
 * server holds afterwards. Such a case saves an account with Store, opens the dialog on the
 * account read back, edits it and presses OK. WrittenBack then takes the dialog's account, puts it
 * into the list, saves it and loads it into a fresh list; the dialog's OK is thus followed by a
 * separate save. The keyboard case looks at focus and mnemonics, and the cancel case compares
 * accounts in memory.
 */
#include "console/access/ui/PasswordOptionsDlg.h"
#include "console/access/UserAccounts.h"

#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::access {
namespace password_options_dlg_test {

// The cast gives null for a control of another class, and the tests use the result unchecked, so
// the id must be that of a line edit.
QLineEdit* Edit(CPasswordOptionsDlg& dialog, int id)
{
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
}

QCheckBox* Box(CPasswordOptionsDlg& dialog, int id)
{
    return qobject_cast<QCheckBox*>(dialog.GetDlgItem(id));
}

class PasswordOptionsDlgTest : public definitions::test::DefinitionServerFixture {
protected:
    // Stores the account on the server and reads the accounts back.
    void Store(const CUserAccount& account)
    {
        m_accounts.Add(account);
        QString error;
        ASSERT_TRUE(m_accounts.Save(error)) << error.toStdString();
        // Loading again makes the dialogs start from the values as stored. A failed ASSERT leaves
        // this function but not the test, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_accounts.Load(nullptr, error)) << error.toStdString();
    }

    // Stores what the dialog's OK made of "ann" and reads it back from the server.
    CUserAccount WrittenBack(const CPasswordOptionsDlg& dialog)
    {
        CUserAccount changed;
        changed.Assign(dialog.GetAccount());
        // The entry is found by name, so this helper fits tests whose account is called "ann".
        m_accounts.Replace(QStringLiteral("ann"), changed);
        QString error;
        EXPECT_TRUE(m_accounts.Save(error)) << error.toStdString();
        CUserAccounts readBack(m_services);
        EXPECT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
        const CUserAccount* stored = readBack.FindAccount(QStringLiteral("ann"));
        EXPECT_NE(stored, nullptr);
        // ASSERT cannot be used in a function that returns a value, and EXPECT_NE goes on after a
        // failure, so a missing account is answered with an empty one instead of being
        // dereferenced.
        return stored != nullptr ? *stored : CUserAccount();
    }

    CUserAccounts m_accounts { m_services };
};

TEST_F(PasswordOptionsDlgTest, TheKeyboardStartsOnTheFirstFieldWithEveryFieldEnabled)
{
    CUserAccount ann;
    ann.SetUserName(QStringLiteral("ann"));
    ASSERT_NO_FATAL_FAILURE(Store(ann));
    CPasswordOptionsDlg dialog(nullptr, *m_accounts.FindAccount(QStringLiteral("ann")));
    ASSERT_TRUE(ui::test::OpenForKeyboard(dialog));
    // A new account's password does not expire, which keeps the maximum age field disabled.
    // Clearing the box enables that field, so the audits below meet it enabled.
    Box(dialog, CPasswordOptionsDlg::IDC_NEVER_EXPIRES)->click();
    EXPECT_EQ(ui::test::FocusFaults(dialog), "");
    EXPECT_EQ(ui::test::MnemonicFaults(dialog), "");
}

TEST_F(PasswordOptionsDlgTest, ThePolicyIsEditedAndWrittenBack)
{
    CUserAccount ann;
    ann.SetUserName(QStringLiteral("ann"));
    ASSERT_NO_FATAL_FAILURE(Store(ann));

    CPasswordOptionsDlg dialog(nullptr, *m_accounts.FindAccount(QStringLiteral("ann")));
    dialog.show();
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "") << "each number is named by its label";
    EXPECT_FALSE(Edit(dialog, CPasswordOptionsDlg::IDC_MAXIMUM_AGE)->isEnabled()) << "never expires by default";
    Box(dialog, CPasswordOptionsDlg::IDC_NEVER_EXPIRES)->click();
    EXPECT_TRUE(Edit(dialog, CPasswordOptionsDlg::IDC_MAXIMUM_AGE)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(1027)->isEnabled());
    // The test set no age, so 30 is the account's default; it is also what comes back from the
    // server at the end.
    EXPECT_EQ(Edit(dialog, CPasswordOptionsDlg::IDC_MAXIMUM_AGE)->text(), QStringLiteral("30"));
    EXPECT_FALSE(Box(dialog, CPasswordOptionsDlg::IDC_DICTIONARY)->isEnabled());

    QLineEdit* lockout = Edit(dialog, CPasswordOptionsDlg::IDC_LOCKOUT_AFTER);
    lockout->clear();
    // The x is refused and the field holds two characters: 1 and 2 are taken, then 3 and 4 find no
    // room.
    QTest::keyClicks(lockout, QStringLiteral("1x234"));
    EXPECT_EQ(lockout->text(), QStringLiteral("12"));
    QLineEdit* duration = Edit(dialog, CPasswordOptionsDlg::IDC_LOCKOUT_DURATION);
    duration->clear();
    // Eight digits are typed and six fit, so 999999 is stored.
    QTest::keyClicks(duration, QStringLiteral("99999999"));
    // A number field left empty is read as 0, as the stored history length shows below.
    Edit(dialog, CPasswordOptionsDlg::IDC_HISTORY_LENGTH)->clear();
    Box(dialog, CPasswordOptionsDlg::IDC_MUST_CHANGE)->click();
    dialog.GetDlgItem(CPasswordOptionsDlg::IDOK)->setFocus();
    QTest::mouseClick(qobject_cast<QWidget*>(dialog.GetDlgItem(CPasswordOptionsDlg::IDOK)), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const CUserAccount stored = WrittenBack(dialog);
    EXPECT_EQ(stored.GetLockoutAfter(), 12u);
    EXPECT_EQ(stored.GetLockoutDuration(), 999999u);
    EXPECT_EQ(stored.GetHistoryLength(), 0u);
    EXPECT_TRUE(stored.GetMustChangePassword());
    EXPECT_FALSE(stored.GetPasswordNeverExpires());
    EXPECT_EQ(stored.GetMaximumAge(), 30u);
}

// The other test shows the usual room for typing: two digits for the lockout count, six for its
// duration. A longer stored number must widen its field, because a QLineEdit limited to two
// characters would cut 100 to 10 and OK would then store 10.
TEST_F(PasswordOptionsDlgTest, AStoredNumberWiderThanItsFieldIsShownAndWrittenBackWhole)
{
    CUserAccount ann;
    ann.SetUserName(QStringLiteral("ann"));
    ann.SetMinimumLength(120);
    ann.SetHistoryLength(1000);
    ann.SetLockoutAfter(100);
    ann.SetLockoutDuration(1234567);
    ann.SetMaximumAge(123456);
    ASSERT_NO_FATAL_FAILURE(Store(ann));

    CPasswordOptionsDlg dialog(nullptr, *m_accounts.FindAccount(QStringLiteral("ann")));
    dialog.show();
    EXPECT_EQ(Edit(dialog, CPasswordOptionsDlg::IDC_LOCKOUT_AFTER)->text(), QStringLiteral("100"));
    EXPECT_EQ(Edit(dialog, CPasswordOptionsDlg::IDC_LOCKOUT_DURATION)->text(), QStringLiteral("1234567"));
    // Only a flag is changed; the numbers go back as they were stored.
    Box(dialog, CPasswordOptionsDlg::IDC_MUST_CHANGE)->click();
    QTest::mouseClick(qobject_cast<QWidget*>(dialog.GetDlgItem(CPasswordOptionsDlg::IDOK)), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const CUserAccount stored = WrittenBack(dialog);
    EXPECT_TRUE(stored.GetMustChangePassword());
    EXPECT_EQ(stored.GetMinimumLength(), 120u);
    EXPECT_EQ(stored.GetHistoryLength(), 1000u);
    EXPECT_EQ(stored.GetLockoutAfter(), 100u);
    EXPECT_EQ(stored.GetLockoutDuration(), 1234567u);
    EXPECT_EQ(stored.GetMaximumAge(), 123456u);
}

// A widened field takes digits past 32 bits; the number is held at the
// largest one, never read as 0 (an age of 0 days expires every password).
TEST_F(PasswordOptionsDlgTest, ANumberPast32BitsIsHeldAtTheLargest)
{
    CUserAccount ann;
    ann.SetUserName(QStringLiteral("ann"));
    // With a password that does not expire the age field would be disabled and could not be typed
    // into.
    ann.SetPasswordNeverExpires(false);
    // Ten stored digits widen the field enough for the ten typed below. The duration is not
    // edited; at 3000000000 it is above the signed 32-bit limit of 2147483647, so it has to pass
    // through the dialog as an unsigned number.
    ann.SetMaximumAge(4294967295u);
    ann.SetLockoutDuration(3000000000u);
    ASSERT_NO_FATAL_FAILURE(Store(ann));

    CPasswordOptionsDlg dialog(nullptr, *m_accounts.FindAccount(QStringLiteral("ann")));
    dialog.show();
    QLineEdit* age = Edit(dialog, CPasswordOptionsDlg::IDC_MAXIMUM_AGE);
    age->selectAll();
    QTest::keyClicks(age, QStringLiteral("5294967295"));
    // Checking the text first shows that the field took the digits and that the limit is applied
    // when the number is read. Wrapping round at 32 bits would have stored 999999999 instead of
    // 4294967295.
    ASSERT_EQ(age->text(), QStringLiteral("5294967295"));
    QTest::mouseClick(qobject_cast<QWidget*>(dialog.GetDlgItem(CPasswordOptionsDlg::IDOK)), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const CUserAccount stored = WrittenBack(dialog);
    EXPECT_EQ(stored.GetMaximumAge(), 4294967295u);
    EXPECT_EQ(stored.GetLockoutDuration(), 3000000000u);
}

TEST_F(PasswordOptionsDlgTest, CancelChangesNothing)
{
    CUserAccount ann;
    ann.SetUserName(QStringLiteral("ann"));
    CPasswordOptionsDlg dialog(nullptr, ann);
    dialog.show();
    // The text in the field must not reach the dialog's account before OK. Nothing is saved here,
    // so the account goes to the dialog without Store.
    Edit(dialog, CPasswordOptionsDlg::IDC_MINIMUM_LENGTH)->setText(QStringLiteral("9"));
    dialog.reject();
    EXPECT_EQ(dialog.GetAccount(), ann);
}

} // namespace password_options_dlg_test
} // namespace tw::access
