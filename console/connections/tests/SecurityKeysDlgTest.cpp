// The "Security Keys" and "Installation Key" dialogs, offscreen, on the bed's
// private key store and against the real server issuing keys with -SI.

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/KeyStoreChecks.h"

#include "console/connections/ui/InstallationKeyDlg.h"
#include "console/connections/ui/SecurityKeysDlg.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"

#include "common/security/DomainList.h"

#include "testing/FileSizeLimit.h"
#include "testing/FipsOnlyDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace security_keys_dlg_test {

// 0x2A appears as 0000002a in the dialogs' messages and as 42 in the lines of KnownDomains.
constexpr std::uint32_t kDomainId = 0x2A;
const std::string kDomainSubKey = security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, kDomainId);
// Sixteen asterisks stand for a domain key whatever its length: "domain key" has 10 characters, so
// the field does not tell how long the key is.
const QString kMasked = QStringLiteral("****************");

// The dialogs' controls are found by object name, which is the control's ID in decimal. A missing
// control, or one of another type, is reported with that ID.
template <typename Control> Control* control(const QWidget* dialog, int id)
{
    auto* found = dialog->findChild<Control*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

QLineEdit* keyEdit(const QWidget* dialog, unsigned slot)
{
    // The fields' IDs come from the dialog's own table, while the state labels below are numbered
    // on from IDC_FIRST_STATE.
    return control<QLineEdit>(dialog, CSecurityKeysDlg::kKeyEdits[slot]);
}

int stateOf(const QWidget* dialog, unsigned slot)
{
    // The label carries the ID of its picture in a dynamic property, so a test can tell the state
    // without comparing pixels. An unset property reads as 0.
    return control<QLabel>(dialog, CSecurityKeysDlg::IDC_FIRST_STATE + int(slot))->property("stateBitmap").toInt();
}

// The click goes through the button's own event handling, so a disabled button does not react to
// it.
void click(const QWidget* dialog, int id)
{
    QTest::mouseClick(control<QPushButton>(dialog, id), Qt::LeftButton);
}

// The texts come in list order, so comparing them also checks the sorting.
QStringList entries(const QWidget* dialog)
{
    const auto* list = control<QComboBox>(dialog, CSecurityKeysDlg::IDC_DOMAINS);
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

void fillInstallationKey(QWidget* dialog, const QString& server, const QString& port, const QString& key)
{
    control<QLineEdit>(dialog, CInstallationKeyDlg::IDC_SERVER)->setText(server);
    control<QLineEdit>(dialog, CInstallationKeyDlg::IDC_PORT)->setText(port);
    control<QLineEdit>(dialog, CInstallationKeyDlg::IDC_KEY)->setText(key);
}

// Holds a logged-on client, a console key store that knows one other domain, and an installation
// key the server has issued but the console has not used yet.
class SecurityKeysDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key is issued before the server starts. It is key number 4 of the domain, and slot 4
        // is where the tests look for it once installed.
        m_issued = m_bed.IssueInstallationKey(kDomainId, "Test Domain", 4, "domain key");
        ASSERT_FALSE(m_issued.isEmpty());
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
        // A second known domain whose name sorts before the test domain's.
        ASSERT_TRUE(security::CDomainList(keys().MachineRegistry())
                        .Write(keys().Identity().GetId(), security::kKnownDomains, "alpha", 7));
    }

    const security::CSecurityKeyStore& keys() { return m_bed.ConsoleKeys(); }

    // The dialog is shown without a modal loop, so the test goes on at once. All dialogs of a test
    // report to the same m_boxes, and the box counts below therefore run on from one dialog to the
    // next.
    std::unique_ptr<CSecurityKeysDlg> OpenKeysDialog()
    {
        auto dialog = std::make_unique<CSecurityKeysDlg>(nullptr, *m_client, keys(), m_boxes);
        dialog->show();
        return dialog;
    }

    // Presses "Use Installation Key..." and fills the modal dialog that opens.
    void UseInstallationKey(CSecurityKeysDlg& keysDialog)
    {
        // The timer has to be set before the click: the click does not return while the modal
        // dialog is open, and only that dialog's event loop gets to run this function.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<CInstallationKeyDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The dialog opens with the server and port of the client's connection filled in, so
            // only the key has to be entered.
            EXPECT_EQ(control<QLineEdit>(dialog, CInstallationKeyDlg::IDC_SERVER)->text(), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(control<QLineEdit>(dialog, CInstallationKeyDlg::IDC_PORT)->text(), m_bed.Port());
            EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "") << "every field is named by its label";
            control<QLineEdit>(dialog, CInstallationKeyDlg::IDC_KEY)->setText(m_issued);
            // A successful installation closes the modal dialog, which lets the click that opened
            // it return.
            click(dialog, CInstallationKeyDlg::IDOK);
        });
        click(&keysDialog, CSecurityKeysDlg::IDC_USE_INSTALLATION_KEY);
    }

    AuthSvrTestBed m_bed;
    // Made by m_bed, so it has to stay declared after it: members are initialized in the order of
    // their declaration.
    std::unique_ptr<CAuthSvrClient> m_client = m_bed.MakeClient();
    tw::test::RecordedBoxes m_boxes;
    QString m_issued;
};

TEST_F(SecurityKeysDlgTest, TheStandardKeysAreShownSelectedAndEditable)
{
    const auto dialog = OpenKeysDialog();
    // The entries are sorted by their whole text: "Domain Keys for alpha" comes before "Standard
    // Security Keys", which puts the standard keys at index 1. They are selected although they are
    // not the first entry.
    EXPECT_EQ(entries(dialog.get()),
        (QStringList { QStringLiteral("Domain Keys for alpha"), QStringLiteral("Standard Security Keys") }));
    EXPECT_EQ(control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS)->currentIndex(), 1);
    EXPECT_EQ(keyEdit(dialog.get(), 0)->text(), QStringLiteral("alpha key"));
    EXPECT_EQ(keyEdit(dialog.get(), 0)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(keyEdit(dialog.get(), 1)->text(), QStringLiteral("gamma key"));
    EXPECT_EQ(stateOf(dialog.get(), 0), CSecurityKeysDlg::IDB_KEY_VALID);
    // The bed gives the console keys in slots 0 and 1, so slot 2 is the first empty one.
    EXPECT_EQ(stateOf(dialog.get(), 2), CSecurityKeysDlg::IDB_KEY_NOT_DEFINED);
    // The state picture and its tooltip reach only the mouse; the keyboard
    // reaches the key's field, named by its label and telling the state.
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "");
    for (const auto& [slot, state] : { std::pair { 0, "Valid" }, std::pair { 2, "Not Defined" } }) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(keyEdit(dialog.get(), slot));
        ASSERT_NE(field, nullptr) << slot;
        EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Key %1:").arg(slot));
        EXPECT_EQ(field->text(QAccessible::Description), QLatin1StringView(state)) << slot;
    }
    // An empty slot of the standard keys can be filled, unlike an empty slot of a domain, which is
    // disabled.
    EXPECT_TRUE(keyEdit(dialog.get(), 9)->isEnabled());
    EXPECT_EQ(control<QLabel>(dialog.get(), CSecurityKeysDlg::IDC_HINT)->text(),
        QStringLiteral("Standard security keys can be changed, added or cleared."));
    // The button with the ID IDOK is the one that reads "Apply"; with nothing edited it has
    // nothing to do.
    EXPECT_FALSE(control<QPushButton>(dialog.get(), CSecurityKeysDlg::IDOK)->isEnabled());

    // An edit makes the dialog dirty: only Apply leads on.
    keyEdit(dialog.get(), 1)->clear();
    // One key is cleared and another added before a single Apply, which has to carry out both and
    // leave slot 0 alone.
    keyEdit(dialog.get(), 7)->setText(QStringLiteral("seventh key"));
    EXPECT_TRUE(control<QPushButton>(dialog.get(), CSecurityKeysDlg::IDOK)->isEnabled());
    // Choosing another entry or installing a key would replace what the fields show, so both are
    // barred while edits are waiting.
    EXPECT_FALSE(control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(dialog.get(), CSecurityKeysDlg::IDC_USE_INSTALLATION_KEY)->isEnabled());

    click(dialog.get(), CSecurityKeysDlg::IDOK);
    // Apply stores the keys and leaves the dialog open; being clean again, it lets the list be
    // used once more.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsDirty());
    EXPECT_TRUE(control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS)->isEnabled());
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 0), "alpha key");
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 1), "<none>");
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 7), "seventh key");
    EXPECT_EQ(stateOf(dialog.get(), 7), CSecurityKeysDlg::IDB_KEY_VALID);
    EXPECT_EQ(stateOf(dialog.get(), 1), CSecurityKeysDlg::IDB_KEY_NOT_DEFINED);
}

// Tab runs from the list down the key slots (each column as its numbers go)
// to the bottom row's buttons from left to right; Enter in a key applies.
TEST_F(SecurityKeysDlgTest, TabRunsThroughTheKeysToTheButtonsAndEnterApplies)
{
    // Built here and not by OpenKeysDialog, so that the dialog is still hidden when
    // OpenForKeyboard receives it.
    auto dialog = std::make_unique<CSecurityKeysDlg>(nullptr, *m_client, keys(), m_boxes);
    ASSERT_TRUE(ui::test::OpenForKeyboard(*dialog));
    EXPECT_EQ(dialog->focusWidget(), control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS));
    // The slots run down the left column before the right one, as numbered.
    const QString downTheColumns = QStringLiteral("Tab: ") + ui::test::ControlName(keyEdit(dialog.get(), 4))
        + QStringLiteral(" -> ") + ui::test::ControlName(keyEdit(dialog.get(), 5)) + QStringLiteral(" goes back");
    // The step from key 4 at the foot of the left column to key 5 at the head of the right one
    // goes back up the dialog. It is the one jump named as expected; any other fault fails the
    // test.
    EXPECT_EQ(ui::test::FocusFaults(*dialog, { downTheColumns }), "");

    keyEdit(dialog.get(), 7)->setFocus();
    QTest::keyClicks(keyEdit(dialog.get(), 7), QStringLiteral("seventh key"));
    EXPECT_EQ(ui::test::DefaultButtonText(*dialog), QStringLiteral("Apply"));
    // Enter reaches the default button from within the key's field, so the key is stored without
    // the focus leaving it.
    QTest::keyClick(keyEdit(dialog.get(), 7), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsDirty());
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 7), "seventh key");
}

TEST_F(SecurityKeysDlgTest, TheInstallationKeyDialogOpensOnItsFieldsWithOkTheDefault)
{
    // Opened directly, without the keys dialog, as only its own tab order and default button
    // matter here.
    CInstallationKeyDlg dialog(nullptr, *m_client, keys(), m_boxes);
    ASSERT_TRUE(ui::test::OpenForKeyboard(dialog));
    EXPECT_EQ(ui::test::FocusFaults(dialog), "");
    EXPECT_EQ(ui::test::DefaultButtonText(dialog), QStringLiteral("OK"));
}

TEST_F(SecurityKeysDlgTest, AnInstalledDomainShowsOnlyAsterisksThatCanBeCleared)
{
    const auto dialog = OpenKeysDialog();
    UseInstallationKey(*dialog);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList {
            QStringLiteral("information:Key Installed|Key 4 installed for domain Test Domain (ID=0000002a).") });
    EXPECT_EQ(entries(dialog.get()),
        (QStringList { QStringLiteral("Domain Keys for alpha"), QStringLiteral("Domain Keys for Test Domain"),
            QStringLiteral("Standard Security Keys") }));
    // The new domain sorts in between the two old entries and moves the standard keys from index 1
    // to 2. The selection has to follow its entry and not keep the old index, which would now show
    // the domain.
    EXPECT_EQ(control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS)->currentIndex(), 2);

    control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS)->setCurrentIndex(1);
    EXPECT_EQ(keyEdit(dialog.get(), 4)->text(), kMasked);
    EXPECT_TRUE(keyEdit(dialog.get(), 4)->isEnabled());
    EXPECT_EQ(stateOf(dialog.get(), 4), CSecurityKeysDlg::IDB_KEY_VALID);
    // Only slot 4 holds a key of this domain. The others are empty and disabled, because a
    // domain's keys come from installation keys and not from typing.
    EXPECT_TRUE(keyEdit(dialog.get(), 0)->text().isEmpty());
    EXPECT_FALSE(keyEdit(dialog.get(), 0)->isEnabled());
    EXPECT_EQ(control<QLabel>(dialog.get(), CSecurityKeysDlg::IDC_HINT)->text(),
        QStringLiteral("Existing domain keys can only be cleared."));

    // Typing over the asterisks does not change the domain's key.
    keyEdit(dialog.get(), 4)->setText(QStringLiteral("typed over"));
    // Apply ignores the typed text and puts the asterisks back, so the field again shows that a
    // key is stored.
    click(dialog.get(), CSecurityKeysDlg::IDOK);
    EXPECT_EQ(StoredKey(keys(), kDomainSubKey, 4), "domain key");
    EXPECT_EQ(keyEdit(dialog.get(), 4)->text(), kMasked);

    // Cleared, the key goes, and with the last key the domain.
    keyEdit(dialog.get(), 4)->clear();
    click(dialog.get(), CSecurityKeysDlg::IDOK);
    EXPECT_EQ(StoredKey(keys(), kDomainSubKey, 4), "<none>");
    // With its key gone the slot is like the domain's other empty ones and can no longer be typed
    // in.
    EXPECT_FALSE(keyEdit(dialog.get(), 4)->isEnabled());
    EXPECT_EQ(entries(dialog.get()).size(), 3) << "the entry stays until the list is filled again";
    // Clearing the domain's slots must not touch the standard keys.
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 0), "alpha key");

    // A new dialog fills its list from the stored domains, so it shows that the domain itself has
    // been removed and not merely its key.
    const auto reopened = OpenKeysDialog();
    EXPECT_EQ(entries(reopened.get()),
        (QStringList { QStringLiteral("Domain Keys for alpha"), QStringLiteral("Standard Security Keys") }));
}

TEST_F(SecurityKeysDlgTest, ADomainWhoseKeysCouldNotBeClearedStaysKnown)
{
    // The key and the domain are written straight to the store, as this test needs the installed
    // state and not the installation.
    ASSERT_TRUE(keys().SetKey(kDomainSubKey, 4, "domain key"));
    ASSERT_TRUE(security::CDomainList(keys().MachineRegistry())
                    .Write(keys().Identity().GetId(), security::kKnownDomains, "Test Domain", kDomainId));
    // The domain's key file outgrows the limit below; the list of domains does not.
    ASSERT_TRUE(keys().MachineRegistry().setString(keys().KeyPath(kDomainSubKey), "Padding", std::string(4096, 'x')));

    const auto dialog = OpenKeysDialog();
    control<QComboBox>(dialog.get(), CSecurityKeysDlg::IDC_DOMAINS)->setCurrentIndex(1);
    ASSERT_EQ(keyEdit(dialog.get(), 4)->text(), kMasked);
    keyEdit(dialog.get(), 4)->clear();
    // WritesWithFileSizeLimit hands back what the function returns. The constant true shows only
    // that the click was carried out; the outcome is read from the store afterwards.
    const auto apply = [&] {
        click(dialog.get(), CSecurityKeysDlg::IDOK);
        return true;
    };
    EXPECT_EQ(tw::testsupport::WritesWithFileSizeLimit(2048, apply), true);

    EXPECT_EQ(StoredKey(keys(), kDomainSubKey, 4), "domain key");
    // The short list of domains would have fitted under the limit, so domain 42 is still listed
    // because the dialog kept it after the failed clearing, not because the list could not be
    // written.
    EXPECT_EQ(KnownDomains(keys()), (std::vector<std::string> { "7=alpha", "42=Test Domain" }));
}

TEST_F(SecurityKeysDlgTest, AnApplyThatCannotStoreTheKeysKeepsTheEditsToApplyAgain)
{
    // One case adds a key to an empty slot, the other clears a stored one; both need the key file
    // rewritten.
    const struct {
        unsigned slot;
        QString typed;
    } cases[] = { { 7, QStringLiteral("seventh key") }, { 1, QString() } };
    for (const auto& c : cases) {
        const auto dialog = OpenKeysDialog();
        // An empty text clears the slot, just as clear() does in the other tests.
        keyEdit(dialog.get(), c.slot)->setText(c.typed);
        // The key file cannot be rewritten, as on a full disk.
        const auto kept = [&] {
            // The conditions are judged inside the function, while the limit of 16 bytes still
            // holds, and come out as a single bool. They ask that the edit, the dirty mark and an
            // enabled Apply all remain, so that the user can try again.
            click(dialog.get(), CSecurityKeysDlg::IDOK);
            return keyEdit(dialog.get(), c.slot)->text() == c.typed && dialog->IsDirty()
                && control<QPushButton>(dialog.get(), CSecurityKeysDlg::IDOK)->isEnabled()
                && m_boxes.boxes()
                == QStringList { QStringLiteral("error:Security Keys|The security keys could not all be stored.\n\n"
                                                "Your changes are still shown: press Apply to try again.") };
        };
        EXPECT_EQ(tw::testsupport::WritesWithFileSizeLimit(16, kept), true) << c.slot;
    }
    // Neither edit reached the store: slot 7 is still empty and slot 1 keeps its old key.
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 7), "<none>");
    EXPECT_EQ(StoredKey(keys(), std::string(security::kConsoleKeys), 1), "gamma key");
}

TEST_F(SecurityKeysDlgTest, WithoutMd5TheKeysAreNeitherShownNorStoredAndTheReasonIsShown)
{
    const std::string standard(security::kConsoleKeys);
    // Read while MD5 is available, since the store's keys cannot be read without it.
    const std::string before = StoredKey(keys(), standard, 1);
    {
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        const auto dialog = OpenKeysDialog();
        // Opening the dialog reports the failure once, not once for each slot.
        ASSERT_EQ(m_boxes.boxes().size(), 1);
        EXPECT_TRUE(m_boxes.boxes().front().startsWith(QStringLiteral(
            "error:Security Keys|The security keys cannot be read: MD5 is not available on this system")))
            << m_boxes.boxes().front().toStdString();
        // Empty fields here mean unreadable keys, not missing ones. Disabled fields and a disabled
        // Apply keep them from being stored as if the user had cleared every key.
        for (unsigned slot = 0; slot < security::kKeySlots; ++slot) {
            EXPECT_TRUE(keyEdit(dialog.get(), slot)->text().isEmpty()) << slot;
            EXPECT_FALSE(keyEdit(dialog.get(), slot)->isEnabled()) << slot;
        }
        EXPECT_FALSE(control<QPushButton>(dialog.get(), CSecurityKeysDlg::IDOK)->isEnabled());
        EXPECT_FALSE(control<QPushButton>(dialog.get(), CSecurityKeysDlg::IDC_USE_INSTALLATION_KEY)->isEnabled());
    }
    // Opened with MD5, applied where it is refused: nothing is stored.
    const auto dialog = OpenKeysDialog();
    // One key is changed and one cleared, so the test covers both kinds of edit.
    keyEdit(dialog.get(), 1)->setText(QStringLiteral("changed key"));
    keyEdit(dialog.get(), 0)->clear();
    {
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        // MD5 is refused only during the click; the dialog was filled with the real keys before,
        // so this failure comes from storing and not from reading.
        click(dialog.get(), CSecurityKeysDlg::IDOK);
    }
    // The first box came from the dialog opened without MD5 and the second from this Apply.
    // Opening the second dialog added none.
    ASSERT_EQ(m_boxes.boxes().size(), 2);
    EXPECT_TRUE(m_boxes.boxes().back().startsWith(
        QStringLiteral("error:Security Keys|The security keys were not stored: MD5 is not available on this system")))
        << m_boxes.boxes().back().toStdString();
    EXPECT_TRUE(dialog->IsDirty());
    EXPECT_EQ(keyEdit(dialog.get(), 1)->text(), QStringLiteral("changed key"));
    EXPECT_EQ(StoredKey(keys(), standard, 1), before);
    EXPECT_EQ(StoredKey(keys(), standard, 0), "alpha key");
}

TEST_F(SecurityKeysDlgTest, TheInstallationKeyDialogStaysOpenOnEveryFailure)
{
    // The same dialog goes through all the failures, which also shows that it still works after
    // each of them.
    CInstallationKeyDlg dialog(nullptr, *m_client, keys(), m_boxes);
    dialog.show();
    // The first case lacks both the server and the port, yet only the server is reported: it is
    // checked first, and a server of blanks counts as none. The other cases each have one thing
    // wrong.
    const struct {
        QString server;
        QString port;
        QString key;
        QString box;
    } cases[] = {
        { QStringLiteral("  "), QString(), m_issued,
            QStringLiteral("error:Key Not Installed|You must specify an Authorization Server.") },
        { QStringLiteral("127.0.0.1"), QString(), m_issued,
            QStringLiteral("error:Key Not Installed|You must specify a port.") },
        { QStringLiteral("127.0.0.1"), m_bed.Port(), QStringLiteral("ABCD"),
            QStringLiteral("error:Key Not Installed|The given installation key is not in a valid format.") },
    };
    for (const auto& c : cases) {
        fillInstallationKey(&dialog, c.server, c.port, c.key);
        click(&dialog, CInstallationKeyDlg::IDOK);
        EXPECT_TRUE(dialog.isVisible()) << c.box.toStdString();
        EXPECT_EQ(m_boxes.boxes().last(), c.box);
    }

    // A key the server gave that cannot be written is not installed.
    BlockDomain2AKeys(keys());
    // The blanks around the address are trimmed: the message below names the key and its domain,
    // so the server was reached and gave its answer before the storing failed.
    fillInstallationKey(&dialog, QStringLiteral(" 127.0.0.1 "), m_bed.Port(), m_issued);
    click(&dialog, CInstallationKeyDlg::IDOK);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.boxes().last(),
        QStringLiteral("error:Key Not Installed|Unable to store key 4 for domain Test Domain (ID=0000002a)."));
    // Three refused entries and one failed storing make four boxes, one for each press of OK.
    EXPECT_EQ(m_boxes.boxes().size(), 4);
}

} // namespace security_keys_dlg_test
} // namespace tw::connections::testing
