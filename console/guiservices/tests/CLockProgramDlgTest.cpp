// The "Lock Program" dialog offscreen against the real authorization server:
// only the logged-on user's password, checked by the server, lets it go.

#include "console/guiservices/CLockProgramDlg.h"

#include "console/access/AccountDigest.h"
#include "console/base/Clock.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/VersionInfo.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tw {
namespace c_lock_program_dlg_test {

// Time stands still here, so the text the dialog first puts in the password field can be foretold.
class FixedClock final : public Clock {
public:
    QDateTime now() const override
    {
        // 0x5F5E1000 seconds plus 0x2A7 (679) milliseconds since the epoch. The dialog shows both
        // in hexadecimal, the milliseconds padded to four digits, hence the "5F5E100002A7"
        // expected below.
        return QDateTime::fromMSecsSinceEpoch(0x5F5E1000LL * 1000 + 0x2A7, QTimeZone::utc());
    }
};

class CLockProgramDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without the server, the logon or the account file.
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
        const QString user = QStringLiteral("ann");
        const QStringList accounts = { QStringLiteral("100 : ") + user,
            QStringLiteral("101 : ") + access::PasswordDigest(QStringLiteral("s\u00e9cret")).toLower(),
            QStringLiteral("102 : Operators"),
            QStringLiteral("103 : ") + access::EntryChecksum(user, QStringLiteral("Operators")), QStringLiteral("@") };
        QString error;
        ASSERT_TRUE(m_client->WriteFile(true, QStringLiteral("User Accounts.txt"), accounts, error))
            << error.toStdString();
    }

    // The dialog's controls bear their numeric id, in decimal, as object name; Continue finds its
    // button the same way.
    QLineEdit* Password(const QWidget& dialog) const
    {
        return dialog.findChild<QLineEdit*>(QString::number(CLockProgramDlg::IDC_PASSWORD));
    }
    void Continue(const QWidget& dialog) const
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(CLockProgramDlg::IDOK)), Qt::LeftButton);
    }

    // Declared before the client made from it, because members are built in this order and
    // destroyed in reverse.
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    FixedClock m_clock;
    // Keeps each message box as "kind:title|text" for the tests to compare.
    test::RecordedBoxes m_boxes;
};

TEST_F(CLockProgramDlgTest, OnlyTheRightPasswordUnlocks)
{
    CLockProgramDlg dialog(nullptr, *m_client, QStringLiteral("ann"), m_clock, m_boxes);
    dialog.show();
    const QString caption = QStringLiteral("%1 (ann)").arg(CVersionInfo().GetProductName());
    EXPECT_EQ(dialog.windowTitle(), caption);
    EXPECT_EQ(Password(dialog)->text(), QStringLiteral("5F5E100002A7"));
    EXPECT_EQ(Password(dialog)->echoMode(), QLineEdit::Password);

    // The time-made text and wrong passwords are refused as often as they come.
    for (const QString& typed : { QString(), QStringLiteral("secret"), QStringLiteral("s\u00e9cret ") }) {
        // The null string leaves the field alone, so the first round submits the time-made text.
        // The other two differ from the password by one accent and by one trailing space, so
        // neither may be folded or trimmed away.
        if (!typed.isEmpty())
            Password(dialog)->setText(typed);
        Continue(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(m_boxes.boxes().last(),
            QStringLiteral("error:Error|Error validating password.\n \nInvalid password entered."));
        EXPECT_EQ(dialog.windowTitle(), caption);
    }
    EXPECT_EQ(m_boxes.boxes().size(), 3);

    Password(dialog)->setText(QStringLiteral("s\u00e9cret"));
    Continue(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still three: the accepted password brings up no box.
    EXPECT_EQ(m_boxes.boxes().size(), 3);
}

// The password field stood under the text that asks for it without being
// its buddy: a screen reader named it nothing.
TEST_F(CLockProgramDlgTest, AScreenReaderNamesThePasswordFieldByTheTextAskingForIt)
{
    CLockProgramDlg dialog(nullptr, *m_client, QStringLiteral("ann"), m_clock, m_boxes);
    dialog.show();
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Password(dialog));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name),
        QStringLiteral("This program is locked!\n \nEnter your KOR password to continue..."));
}

// Escape, the window's close and a direct reject() are tried in turn, since each could end a
// QDialog; none may even raise a box.
TEST_F(CLockProgramDlgTest, EscapeAndCloseLeaveItOpen)
{
    CLockProgramDlg dialog(nullptr, *m_client, QStringLiteral("ann"), m_clock, m_boxes);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // close() returns false when the window ignores the close event.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

// The password is ann's valid one, so the refusal can only come from the name, and the box gives
// that reason in place of "Invalid password entered."
TEST_F(CLockProgramDlgTest, AUserTheServerDoesNotKnowIsRefusedWithItsReason)
{
    CLockProgramDlg dialog(nullptr, *m_client, QStringLiteral("bob"), m_clock, m_boxes);
    dialog.show();
    Password(dialog)->setText(QStringLiteral("s\u00e9cret"));
    Continue(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Error|Error validating password.\n \nNo entry found for \"bob\"") });
}

TEST_F(CLockProgramDlgTest, HideMinimisesTheMainWindowAndKeepsTheDialog)
{
    // Declared before its child dialog, so the dialog is destroyed first and the parent never
    // tries to delete it.
    QWidget mainWindow;
    mainWindow.show();
    CLockProgramDlg dialog(&mainWindow, *m_client, QStringLiteral("ann"), m_clock, m_boxes);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(CLockProgramDlg::IDC_HIDE)), Qt::LeftButton);
    EXPECT_TRUE(mainWindow.isMinimized());
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(CLockProgramDlg::IDC_SHOW)), Qt::LeftButton);
    // The window was shown at normal size before, yet it comes back maximised.
    EXPECT_TRUE(mainWindow.isMaximized());
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace c_lock_program_dlg_test
} // namespace tw
