/*
 * Types into the password-change dialog's own fields and presses its OK button, for an account
 * "ann" saved beforehand through the fixture's services. A refused attempt and a good one run in
 * the same open dialog, and the recorded message boxes show what the user was told. The stored
 * accounts are then loaded afresh, so the final check rests on what was saved and not on the
 * dialog's state.
 */
#include "console/access/ui/ChangePasswordDlg.h"
#include "console/access/AccountDigest.h"
#include "console/access/UserAccounts.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/DefinitionServerFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::access {
namespace change_password_dlg_test {

class ChangePasswordDlgTest : public definitions::test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        CUserAccount ann;
        ann.SetUserName(QStringLiteral("ann"));
        ann.SetProfile(QStringLiteral("P"));
        ann.SetPasswordDigest(PasswordDigest(QStringLiteral("current")));
        CUserAccounts accounts(m_services);
        accounts.Add(ann);
        QString error;
        ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
    }

    void Type(int id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(m_dialog.GetDlgItem(id));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->clear();
        // keyClicks knows only ASCII keys.
        edit->insert(text);
    }
    void PressOk()
    {
        QTest::mouseClick(qobject_cast<QPushButton*>(m_dialog.GetDlgItem(CChangePasswordDlg::IDOK)), Qt::LeftButton);
    }

    // Must stay declared before the dialog, whose initialiser takes it. Both are built before
    // SetUp runs, so the dialog exists before "ann" is saved.
    tw::test::RecordedBoxes m_boxes;
    CChangePasswordDlg m_dialog { nullptr, m_services, *m_client, QStringLiteral("ann"), m_boxes };
};

TEST_F(ChangePasswordDlgTest, AFailureKeepsTheDialogOpenAndSuccessWritesTheAccount)
{
    m_dialog.show();
    Type(CChangePasswordDlg::IDC_OLD_PASSWORD, QStringLiteral("wrong"));
    Type(CChangePasswordDlg::IDC_NEW_PASSWORD, QStringLiteral("n\u00e9w pass"));
    Type(CChangePasswordDlg::IDC_CONFIRMATION, QStringLiteral("n\u00e9w pass"));
    PressOk();
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Error|Error validating old password\n \nInvalid password entered.") });

    // Only the old password is retyped. The final password check therefore also depends on the
    // failed attempt having left the new password and its confirmation in their fields.
    Type(CChangePasswordDlg::IDC_OLD_PASSWORD, QStringLiteral("current"));
    PressOk();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_boxes.boxes().last(), QStringLiteral("information:Changed|Password successfully changed."));

    CUserAccounts accounts(m_services);
    QString error;
    ASSERT_TRUE(accounts.Load(nullptr, error)) << error.toStdString();
    EXPECT_TRUE(accounts.CheckPassword(QStringLiteral("ann"), QStringLiteral("n\u00e9w pass")));
}

} // namespace change_password_dlg_test
} // namespace tw::access
