/*
 * Drives the dialog that installs, reports on, starts, stops and removes the service "KOR
 * Autostart". The tests press its controls by id and queue the answers to its questions
 * beforehand. They then compare the recorded boxes and the lines of the status list with what was
 * left behind: the entry in a fake service control, the values in a registry under a temporary
 * folder, and a real options file. That state belongs to the fixture and not to the dialog, so a
 * second dialog in the same test finds what the first one installed. Some checks on file ownership
 * need root and are skipped without it.
 */
#include "console/shell/ui/UnattendedOperationDlg.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/shell/UnattendedOptions.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "platform/posix/ProgramRun.h"
#include "platform/registry/Registry.h"
#include "platform/service/FakeServiceControl.h"
#include "testing/CurrentFolder.h"
#include "testing/PrivateAccounts.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace tw::shell {
namespace unattended_operation_dlg_test {

using Dlg = CUnattendedOperationDlg;
using Operation = service::FakeServiceControl::Operation;

// Expected both as the unit's executable and as the registry value Application.
const QString kApplication = QStringLiteral("/opt/tarnwell/bin/TarnwellConsole");

// The boxes of a test: each one is recorded as "<icon>:<title>|<text>" and a
// question is answered with the next queued answer (No when none is queued).
class BoxAnswers final : public MessageBoxPresenter {
public:
    // A plain message needs no answer, so it is recorded and the dialog goes on at once.
    void showWarning(const QString& caption, const QString& text) override { record("warning", caption, text); }
    void showError(const QString& caption, const QString& text) override { record("error", caption, text); }
    void showInformation(const QString& caption, const QString& text) override { record("information", caption, text); }
    BoxAnswer ask(const QString& caption, const QString& text, BoxButtons buttons) override
    {
        // Only the warning icon is told apart; a box with another icon is recorded as "question".
        record(buttons.icon == BoxButtons::Icon::Warning ? "warning" : "question", caption, text);
        // Defaults go into a list of their own, so Take() leaves them and a test that compares
        // them must clear them with TakeDefaults().
        m_defaults << (buttons.defaultAnswer == BoxAnswer::Yes);
        return m_answers.isEmpty() ? BoxAnswer::No : m_answers.takeFirst();
    }

    // An answer no question has used stays queued for the next one, even after Take(). A test that
    // queues Yes for a refused installation leaves that Yes behind.
    void Queue(BoxAnswer answer) { m_answers << answer; }
    // Hands over the boxes and empties the list, so each comparison covers only what was shown
    // since the last call.
    QStringList Take() { return std::exchange(m_boxes, {}); }
    // Whether each question had Yes as its default, in order.
    QList<bool> TakeDefaults() { return std::exchange(m_defaults, {}); }

private:
    void record(const char* icon, const QString& caption, const QString& text)
    {
        // An empty session gives "error:Error|Session must be specified.", for example.
        m_boxes << QString::fromLatin1(icon) + u':' + caption + u'|' + text;
    }

    QList<BoxAnswer> m_answers;
    QStringList m_boxes;
    QList<bool> m_defaults;
};

// The service's accounts: run as root, the tests give them numbers of
// their own, so that a file given to one is another user's; otherwise they
// are the caller, to whom a file can be given without root.
std::uint32_t accountNumber(std::uint32_t own, std::uint32_t mine)
{
    return ::geteuid() == 0 ? own : mine;
}

class UnattendedOperationDlgTest : public testing::Test {
protected:
    // Prepares the accounts and the folder rights before a dialog is opened, since an installation
    // looks up the service's account and checks that it can reach the options file.
    UnattendedOperationDlgTest()
    {
        // The result is "uid:gid" as a passwd line has it: "64071:64071" as root, or the caller's
        // own pair, such as "1000:1000", otherwise.
        const std::string tarnwell
            = std::to_string(accountNumber(64071, ::getuid())) + ':' + std::to_string(accountNumber(64071, ::getgid()));
        const std::string korsvc
            = std::to_string(accountNumber(64072, ::getuid())) + ':' + std::to_string(accountNumber(64072, ::getgid()));
        // Only these three accounts are listed, which lets a test name one that does not exist.
        m_accounts.folder().write("etc/passwd",
            "root:x:0:0:root:/root:/bin/sh\ntarnwell:x:" + tarnwell
                + "::/nonexistent:/usr/sbin/nologin\nkorsvc:x:" + korsvc + "::/nonexistent:/usr/sbin/nologin\n");
        // Every account may pass through the test's folder and the private
        // temporary folders above it, as through /tmp.
        for (std::filesystem::path folder = m_folder.path(); folder.has_relative_path();
             folder = folder.parent_path()) {
            // The walk goes up from the test's folder and stops at "/", which has no relative part
            // left. Folders of other users are left as they are, since only the owner or root may
            // change their mode.
            struct stat info { };
            // The mask drops the file type bits that stat() puts into st_mode, and only the right
            // to pass through is added: 0700 becomes 0701, which still does not let others list
            // the folder.
            if (::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid())
                ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IXOTH);
        }
    }

    // The values the dialog opens with. The password holds quotes and a blank to show that they
    // survive the options file, and the sessions are out of order to show that the dialog sorts
    // them.
    UnattendedOperationContext context(bool becomeUser = false)
    {
        return { { m_services, m_machine, m_data, kApplication, QStringLiteral("codec key") },
            QStringLiteral("operator"), QStringLiteral("secret \"pw\""), QStringLiteral("authsvr.example"),
            QStringLiteral("7001"), { QStringLiteral("Night Shift"), QStringLiteral("Alarms"), QStringLiteral("Day") },
            becomeUser };
    }
    // Each call makes a new dialog on the same services, registry and data folder, so what an
    // earlier one installed is visible to it.
    std::unique_ptr<Dlg> open(bool becomeUser = false)
    {
        auto dialog = std::make_unique<Dlg>(nullptr, nullptr, m_boxes, context(becomeUser));
        dialog->show();
        return dialog;
    }
    // The cast is unchecked, so the id must be that of a button. Qt ignores click() on a disabled
    // button, and the test then sees no effect at all.
    static void click(Dlg& dialog, int id) { static_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click(); }
    // The caller must name the control's real type, as static_cast does not check it.
    template <typename Control> static Control* control(Dlg& dialog, int id)
    {
        return static_cast<Control*>(dialog.GetDlgItem(id));
    }
    // The status list as "<level> <line>".
    static QStringList lines(Dlg& dialog)
    {
        // The level is kept in the item's user data: 0 marks a step that worked, 2 an error or a
        // missing service, and 6 a line of the options file.
        auto* list = control<QTreeWidget>(dialog, Dlg::IDC_STATUS_LIST);
        QStringList result;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            result << QString::number(item->data(0, Qt::UserRole).toInt()) + u' ' + item->text(0);
        }
        return result;
    }
    // The list's only column title tells which action filled it, such as "Installing" or
    // "Testing".
    static QString heading(Dlg& dialog)
    {
        return control<QTreeWidget>(dialog, Dlg::IDC_STATUS_LIST)->headerItem()->text(0);
    }
    // The status lines without those of the options file.
    static QStringList steps(Dlg& dialog)
    {
        // The level comes first in each line, so a leading "6" picks out the file's lines whatever
        // their text is.
        QStringList result = lines(dialog);
        result.removeIf([](const QString& line) { return line.startsWith(u'6'); });
        return result;
    }
    // Answers the install question with Yes and throws the boxes away, an error box included. A
    // caller that depends on the installation has to check the service or the status list itself.
    void install(Dlg& dialog)
    {
        m_boxes.Queue(BoxAnswer::Yes);
        click(dialog, Dlg::IDC_INSTALL);
        m_boxes.Take();
        m_boxes.TakeDefaults();
    }
    // Installs with the chosen user account and a password.
    void installAs(Dlg& dialog, const QString& account)
    {
        // The account fields count only while the user account is chosen; with the system account
        // they may stay empty.
        control<QRadioButton>(dialog, Dlg::IDC_USER_ACCOUNT)->click();
        control<QLineEdit>(dialog, Dlg::IDC_ACCOUNT_NAME)->setText(account);
        // A text that occurs nowhere else, so a test can search the options file for it.
        control<QLineEdit>(dialog, Dlg::IDC_ACCOUNT_PASSWORD)->setText(QStringLiteral("account-pw"));
        install(dialog);
    }
    // The dialog writes this file on installing and passes its path to the service as
    // "-auto=<path>".
    QString optionsFile() const { return m_data + QStringLiteral("/Autostart.txt"); }

    testsupport::PrivateAccounts m_accounts;
    // The registry and the data path below are built from this folder, so it has to be declared
    // before them.
    testsupport::TempFolder m_folder { "tw-unattended" };
    registry::Registry m_machine { m_folder.path() / "machine" };
    QString m_data = QString::fromStdString(m_folder.file("data"));
    service::FakeServiceControl m_services;
    BoxAnswers m_boxes;
};

// The key below HKEY_LOCAL_MACHINE that holds the service's Application and AppParameters values;
// m_machine stands for that root.
const QString kParameters = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\KOR Autostart\\Parameters");

// A label's "&" marks its field's mnemonic; none shows as an ampersand.
TEST_F(UnattendedOperationDlgTest, TheLabelsMnemonicsReachTheirFields)
{
    auto dialog = open();
    // The account fields are disabled under the system account, and a disabled field cannot take
    // the focus for Alt+N and Alt+W.
    control<QRadioButton>(*dialog, Dlg::IDC_USER_ACCOUNT)->setChecked(true);
    dialog->activateWindow();
    // Shortcuts work only in the active window, so the key presses have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    int marked = 0;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        // "&&" is how Qt writes a plain ampersand, so those pairs are removed before looking for a
        // mnemonic.
        if (!label->text().remove(QStringLiteral("&&")).contains(u'&'))
            continue;
        ++marked;
        // Without a buddy a QLabel has no mnemonic and draws the "&" as it stands.
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows its \"&\"";
    }
    // The count keeps the loop from passing with nothing checked. It is the six labels tried below
    // and "&Session:".
    EXPECT_EQ(marked, 7);
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "") << "every field is named by its label";
    // Alt+S is shared by "&Session:" and "&Status", as the dialog's texts have it.
    const struct {
        // Qt treats a key that two widgets share as ambiguous and does not settle on one of them,
        // so S has no row here.
        Qt::Key key;
        int field;
    } mnemonics[] = { { Qt::Key_U, Dlg::IDC_USER_NAME }, { Qt::Key_P, Dlg::IDC_PASSWORD },
        { Qt::Key_A, Dlg::IDC_SERVER_ADDRESS }, { Qt::Key_O, Dlg::IDC_SERVER_PORT },
        { Qt::Key_N, Dlg::IDC_ACCOUNT_NAME }, { Qt::Key_W, Dlg::IDC_ACCOUNT_PASSWORD } };
    for (const auto& mnemonic : mnemonics) {
        QTest::keyClick(dialog.get(), mnemonic.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(mnemonic.field)) << mnemonic.field;
    }
}

TEST_F(UnattendedOperationDlgTest, TheKeyboardStartsOnTheFirstFieldAndEndsOnTheClosingButtons)
{
    const auto dialog = open();
    // With the user account chosen its fields are enabled and take part in the Tab order;
    // otherwise the check would pass over them.
    control<QRadioButton>(*dialog, Dlg::IDC_USER_ACCOUNT)->click();
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    // The left column of fields runs down before the account column beside it.
    EXPECT_EQ(tw::ui::test::FocusFaults(
                  *dialog, { QStringLiteral("Tab: Start &minimized -> Local System account goes back") }),
        "");
}

TEST_F(UnattendedOperationDlgTest, OpensWithDefaultsAndTheStatus)
{
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Unattended Operation - Configuration"));
    EXPECT_EQ(control<QLineEdit>(*dialog, Dlg::IDC_USER_NAME)->text(), QStringLiteral("operator"));
    EXPECT_EQ(control<QLineEdit>(*dialog, Dlg::IDC_SERVER_PORT)->text(), QStringLiteral("7001"));
    EXPECT_TRUE(control<QCheckBox>(*dialog, Dlg::IDC_LOCK_PROGRAM)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*dialog, Dlg::IDC_MINIMIZE)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*dialog, Dlg::IDC_SYSTEM_ACCOUNT)->isChecked());
    // Nothing here applies yet: the account fields belong to the user account, and the log folder
    // to logging into a file, while both logging lists start at their first choice.
    for (const int id : { Dlg::IDC_ACCOUNT_NAME, Dlg::IDC_ACCOUNT_PASSWORD, Dlg::IDC_ACCOUNT_NAME_LABEL,
             Dlg::IDC_ACCOUNT_PASSWORD_LABEL, Dlg::IDC_LOG_FOLDER, Dlg::IDC_LOG_FOLDER_LABEL })
        EXPECT_FALSE(dialog->GetDlgItem(id)->isEnabled()) << id;
    // Night Shift, Alarms and Day were passed in that order. Sorted they are Alarms, Day and Night
    // Shift, so the first is Alarms and row 2 is Night Shift.
    auto* session = control<QComboBox>(*dialog, Dlg::IDC_SESSION);
    ASSERT_EQ(session->count(), 3);
    EXPECT_EQ(session->currentText(), QStringLiteral("Alarms"));
    EXPECT_EQ(session->itemText(2), QStringLiteral("Night Shift"));
    EXPECT_EQ(control<QComboBox>(*dialog, Dlg::IDC_SCRIPTS_LOGGING)->currentText(), QStringLiteral("No logging"));
    EXPECT_EQ(heading(*dialog), QStringLiteral("Installation Status"));
    // With nothing installed the report ends after this line, and no options file is listed.
    EXPECT_EQ(lines(*dialog), QStringList { QStringLiteral("2 Service 'KOR Autostart' is NOT installed") });
    EXPECT_EQ(control<QPushButton>(*dialog, Dlg::IDC_START_TEST)->text(), QStringLiteral("Start / &Test"));
    // A missing service is reported in the list only; opening the dialog shows no box.
    EXPECT_TRUE(m_boxes.Take().isEmpty());
}

TEST_F(UnattendedOperationDlgTest, FollowingControls)
{
    const auto dialog = open();
    control<QRadioButton>(*dialog, Dlg::IDC_USER_ACCOUNT)->click();
    EXPECT_TRUE(dialog->GetDlgItem(Dlg::IDC_ACCOUNT_NAME)->isEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(Dlg::IDC_ACCOUNT_PASSWORD_LABEL)->isEnabled());
    control<QRadioButton>(*dialog, Dlg::IDC_SYSTEM_ACCOUNT)->click();
    EXPECT_FALSE(dialog->GetDlgItem(Dlg::IDC_ACCOUNT_NAME)->isEnabled());
    // Starting at 1 and ending at 0 makes each step a real change, as the list opens on 0, and
    // shows the folder being disabled again. Choice 1 logs to the window only and needs no folder;
    // from 2 on a file is written.
    for (const int choice : { 1, 2, 3, 0 }) {
        control<QComboBox>(*dialog, Dlg::IDC_RECEIVED_LOGGING)->setCurrentIndex(choice);
        EXPECT_EQ(dialog->GetDlgItem(Dlg::IDC_LOG_FOLDER)->isEnabled(), choice >= 2) << choice;
        EXPECT_EQ(dialog->GetDlgItem(Dlg::IDC_LOG_FOLDER_LABEL)->isEnabled(), choice >= 2) << choice;
    }
}

TEST_F(UnattendedOperationDlgTest, InstallRefusesEmptyValuesInOrder)
{
    struct Case {
        int emptied;
        const char* name;
    };
    // The rows are in the order in which the dialog checks the fields. Each row gets a fresh
    // dialog with everything else filled in, so the one emptied field decides the message.
    for (const Case row :
        { Case { Dlg::IDC_USER_NAME, "Username" }, Case { Dlg::IDC_SERVER_ADDRESS, "Authorization Server Address" },
            Case { Dlg::IDC_SERVER_PORT, "Authorization Server Port" },
            Case { Dlg::IDC_ACCOUNT_NAME, "Logon Username" }, Case { Dlg::IDC_ACCOUNT_PASSWORD, "Logon Password" } }) {
        SCOPED_TRACE(row.name);
        const auto dialog = open();
        // Under the system account empty account fields are accepted, so the last two rows need
        // this choice.
        control<QRadioButton>(*dialog, Dlg::IDC_USER_ACCOUNT)->click();
        control<QLineEdit>(*dialog, Dlg::IDC_ACCOUNT_NAME)->setText(QStringLiteral("svc"));
        control<QLineEdit>(*dialog, Dlg::IDC_ACCOUNT_PASSWORD)->setText(QStringLiteral("pw"));
        // Blanks count as empty, because values are trimmed before they are checked.
        control<QLineEdit>(*dialog, row.emptied)->setText(QStringLiteral("   "));
        // An earlier field with blanks around its value keeps the trimmed value.
        control<QLineEdit>(*dialog, Dlg::IDC_USER_NAME)
            ->setText(row.emptied == Dlg::IDC_USER_NAME ? QStringLiteral(" ") : QStringLiteral("  operator "));
        click(*dialog, Dlg::IDC_INSTALL);
        EXPECT_EQ(m_boxes.Take(),
            QStringList { QStringLiteral("error:Error|%1 must be specified.").arg(QLatin1String(row.name)) });
        // The user name is checked first and its trimmed value is written back to the field, even
        // when a later field then stops the installation.
        if (row.emptied != Dlg::IDC_USER_NAME) {
            EXPECT_EQ(control<QLineEdit>(*dialog, Dlg::IDC_USER_NAME)->text(), QStringLiteral("operator"));
        }
        // The values are checked before anything is written, so a refusal leaves neither service
        // nor file.
        EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
        EXPECT_FALSE(QFile::exists(optionsFile()));
    }

    UnattendedOperationContext noSessions = context();
    noSessions.sessions.clear();
    Dlg dialog(nullptr, nullptr, m_boxes, noSessions);
    dialog.show();
    // An empty session list still shows one row, but that row does not count as a session and
    // installing is refused.
    EXPECT_EQ(control<QComboBox>(dialog, Dlg::IDC_SESSION)->count(), 1);
    click(dialog, Dlg::IDC_INSTALL);
    EXPECT_EQ(m_boxes.Take(), QStringList { QStringLiteral("error:Error|Session must be specified.") });
}

// The service's console reads the options file in a folder of its own, as
// another account: a log folder typed relative is written as the folder it
// names where this console works (its data folder, entered at start-up).
TEST_F(UnattendedOperationDlgTest, ARelativeLogFolderIsWrittenAsTheFolderItNamesHere)
{
    const testsupport::CurrentFolder kept;
    kept.enter(m_folder.path());
    const auto dialog = open();
    // Choice 2 writes what is received to a file, which enables the folder field.
    control<QComboBox>(*dialog, Dlg::IDC_RECEIVED_LOGGING)->setCurrentIndex(2);
    control<QLineEdit>(*dialog, Dlg::IDC_LOG_FOLDER)->setText(QStringLiteral("kor logs"));
    install(*dialog);
    const tw::CUnattendedOptions written(optionsFile(), QStringLiteral("codec key"));
    // From the current folder set above, "kor logs" becomes the full path of that folder inside
    // the test's folder, blank included.
    EXPECT_EQ(written.GetLogFolder().toStdString(), m_folder.file("kor logs"));
}

TEST_F(UnattendedOperationDlgTest, InstallAsksAndNoStops)
{
    const auto dialog = open();
    click(*dialog, Dlg::IDC_INSTALL); // answered No
    EXPECT_EQ(m_boxes.Take(),
        QStringList { QStringLiteral("question:Install|Install service 'KOR Autostart' with these values ?") });
    // No is the default, so confirming without reading installs nothing.
    EXPECT_EQ(m_boxes.TakeDefaults(), QList<bool> { false });
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);

    // Started as another user with no password: one more question first.
    const auto become = open(true);
    control<QLineEdit>(*become, Dlg::IDC_PASSWORD)->clear();
    click(*become, Dlg::IDC_INSTALL);
    const QStringList boxes = m_boxes.Take();
    // The queue is empty, so the warning is answered No, and that ends the action before the
    // install question is asked.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral(
        "warning:Install|This KOR session was started using the Become User option.\nAs a result, the Password")));
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    // One Yes covers the warning only. The install question finds the queue empty and gets No,
    // which makes two boxes and still no service.
    m_boxes.Queue(BoxAnswer::Yes);
    click(*become, Dlg::IDC_INSTALL); // Yes, then No to the install question
    EXPECT_EQ(m_boxes.Take().size(), 2);
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
}

TEST_F(UnattendedOperationDlgTest, InstallWritesTheFileTheServiceAndTheRegistryValues)
{
    const auto dialog = open();
    control<QComboBox>(*dialog, Dlg::IDC_SESSION)->setCurrentText(QStringLiteral("Night Shift"));
    // Choice 3 logs to both file and window, and choice 1 below to the window only. That gives the
    // 1, 1, 0, 1 read back from the options file.
    control<QComboBox>(*dialog, Dlg::IDC_SCRIPTS_LOGGING)->setCurrentIndex(3);
    control<QComboBox>(*dialog, Dlg::IDC_RECEIVED_LOGGING)->setCurrentIndex(1);
    // The received logging leaves this field disabled, yet its text is still written to the
    // options file.
    control<QLineEdit>(*dialog, Dlg::IDC_LOG_FOLDER)->setText(QStringLiteral("/var/log/kor"));
    install(*dialog);
    EXPECT_EQ(heading(*dialog), QStringLiteral("Installing"));
    const QString parameters = QStringLiteral("-auto=") + optionsFile();
    // The Parameters key is created under the service's own key and then opened again for each of
    // the two values, which is why its "Opening" line appears twice.
    EXPECT_EQ(steps(*dialog),
        (QStringList { QStringLiteral("0 Service 'KOR Autostart' has been installed"),
            QStringLiteral("0 Opening HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\KOR Autostart"),
            QStringLiteral("0 Created HKEY_LOCAL_MACHINE\\") + kParameters,
            QStringLiteral("0 Opening HKEY_LOCAL_MACHINE\\") + kParameters,
            QStringLiteral("0 Created HKEY_LOCAL_MACHINE\\%1 value Application = %2").arg(kParameters, kApplication),
            QStringLiteral("0 Opening HKEY_LOCAL_MACHINE\\") + kParameters,
            QStringLiteral("0 Created HKEY_LOCAL_MACHINE\\%1 value AppParameters = %2")
                .arg(kParameters, parameters) }));

    // The options file's lines follow, the password masked.
    const QStringList all = lines(*dialog);
    // Seven lines for the steps, then the 19 lines of the options file, so the file's first line
    // is at index 7.
    ASSERT_EQ(all.size(), 7 + 19);
    EXPECT_EQ(all[7], QStringLiteral("6 #"));
    // The password is field 11, on the file's seventh line. The list shows asterisks in its place.
    EXPECT_TRUE(all[7 + 6].startsWith(QStringLiteral("6 11=********"))) << all[7 + 6].toStdString();
    EXPECT_FALSE(all.join(u'\n').contains(QStringLiteral("secret")));

    // Reading the file back with the same codec key gives the password as it was typed, quotes
    // included.
    const tw::CUnattendedOptions written(optionsFile(), QStringLiteral("codec key"));
    EXPECT_EQ(written.GetPassword(), QStringLiteral("secret \"pw\""));
    EXPECT_EQ(written.GetSession(), QStringLiteral("Night Shift"));
    EXPECT_EQ(written.GetLockProgram(), 1);
    EXPECT_EQ(written.GetServiceHostMode(), 0);
    EXPECT_EQ(written.GetLogFolder(), QStringLiteral("/var/log/kor"));
    EXPECT_EQ((std::array { written.GetLogTxToFile(), written.GetLogTxToWindow(), written.GetLogRxToFile(),
                  written.GetLogRxToWindow() }),
        (std::array { 1, 1, 0, 1 }));
    struct stat info { };
    ASSERT_EQ(::stat(optionsFile().toLocal8Bit().constData(), &info), 0);
    // Only the owner may read or write the file, and the owner is the service's account, which has
    // to read it at start-up. Without root that account is the caller.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, accountNumber(64071, ::getuid()));
    ASSERT_EQ(::stat(m_data.toLocal8Bit().constData(), &info), 0);
    // The service's group may pass through the data folder but not list it, and others may do
    // neither.
    EXPECT_EQ(info.st_mode & 0777, 0710u);
    EXPECT_EQ(info.st_gid, accountNumber(64071, ::getgid()));

    const service::FakeServiceControl::Service* installed = m_services.Find("KOR Autostart");
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->unit.executable, kApplication.toStdString());
    // Option and path form one argument, so the unit must hold a single entry here.
    EXPECT_EQ(installed->unit.arguments, std::vector<std::string> { parameters.toStdString() });
    // The "Local System account" choice installs the service under the account tarnwell.
    EXPECT_EQ(installed->unit.account, "tarnwell");
    EXPECT_EQ(installed->state.startType, service::StartType::Automatic);
    EXPECT_EQ(m_machine.getString(kParameters.toStdString(), "Application").value(), kApplication.toStdString());
    EXPECT_EQ(m_machine.getString(kParameters.toStdString(), "AppParameters").value(), parameters.toStdString());
}

TEST_F(UnattendedOperationDlgTest, UserAccountRunsTheServiceWithoutItsPassword)
{
    const auto dialog = open();
    // The blanks around the name are trimmed, or the account would not be found.
    installAs(*dialog, QStringLiteral(" korsvc "));
    ASSERT_NE(m_services.Find("KOR Autostart"), nullptr) << lines(*dialog).join(u'\n').toStdString();
    EXPECT_EQ(m_services.Find("KOR Autostart")->unit.account, "korsvc");
    QFile file(optionsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The unit runs under the account's name alone, so the password must not reach the file, and
    // the field is emptied after the installation.
    EXPECT_FALSE(file.readAll().contains("account-pw"));
    EXPECT_TRUE(control<QLineEdit>(*dialog, Dlg::IDC_ACCOUNT_PASSWORD)->text().isEmpty());
}

// The service's user reads its options, as systemd starts it.
TEST_F(UnattendedOperationDlgTest, TheServicesUserReadsTheOptionsFileAndNobodyElse)
{
    // Only root may switch to another user's number, and without root both accounts are the
    // caller, so there would be no other user to keep out.
    if (::geteuid() != 0)
        GTEST_SKIP() << "reading the file as the service's user needs root (setpriv)";
    const auto dialog = open();
    install(*dialog);
    ASSERT_NE(m_services.Find("KOR Autostart"), nullptr) << lines(*dialog).join(u'\n').toStdString();
    QFile file(optionsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // User and group are both switched and the extra groups dropped, so that none of root's rights
    // can open the file and only its owner and mode decide.
    const auto readAs = [this](const char* uid) {
        return runProgram({ "setpriv", std::string("--reuid=") + uid, std::string("--regid=") + uid, "--clear-groups",
            "cat", optionsFile().toStdString() });
    };
    const ProgramRun service = readAs("64071");
    // A program that could not be started is told apart from one that ran and failed; otherwise a
    // missing setpriv would look like a refused read.
    ASSERT_EQ(service.spawnError, 0) << "setpriv is not installed";
    EXPECT_EQ(service.exitCode, 0) << service.errors;
    EXPECT_EQ(QByteArray::fromStdString(service.output), written);
    // 64072 is korsvc, a real account of the fixture that is neither the file's owner nor in its
    // group.
    const ProgramRun other = readAs("64072");
    EXPECT_NE(other.exitCode, 0);
    EXPECT_TRUE(other.output.empty());
}

TEST_F(UnattendedOperationDlgTest, AnAccountThatDoesNotExistInstallsNothing)
{
    const auto dialog = open();
    // The install question is answered Yes here, so it is the account lookup that stops the
    // installation, before the file, the service and the registry key are made.
    installAs(*dialog, QStringLiteral("nobody-here"));
    EXPECT_EQ(lines(*dialog),
        QStringList { QStringLiteral(
            "2 Service 'KOR Autostart' has NOT been installed - the account 'nobody-here' does not exist") });
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    EXPECT_FALSE(QFile::exists(optionsFile()));
    EXPECT_FALSE(m_machine.keyExists(kParameters.toStdString()));
}

TEST_F(UnattendedOperationDlgTest, AProgramPathSystemdRefusesInstallsNothing)
{
    UnattendedOperationContext hostile = context();
    // The path holds both kinds of quote, and the message repeats it unchanged so that the user
    // can see which program is meant.
    hostile.setup.application = QStringLiteral("/opt/it's \"here\"/TarnwellConsole");
    Dlg dialog(nullptr, nullptr, m_boxes, hostile);
    dialog.show();
    install(dialog);
    EXPECT_EQ(lines(dialog),
        QStringList { QStringLiteral("2 Service 'KOR Autostart' has NOT been installed - systemd cannot start a "
                                     "program whose path holds a quote or a backslash: ")
            + hostile.setup.application });
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    EXPECT_FALSE(QFile::exists(optionsFile()));
}

TEST_F(UnattendedOperationDlgTest, AFolderTheAccountCannotPassInstallsNothing)
{
    // As root the folder is then set back to 0700, which takes away the right to pass that the
    // fixture added. The account 64071 is thereby kept out of everything below it. Without root
    // the account is the folder's owner and would still get through.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the service's account is the caller's own without root";
    ::chmod(m_folder.path().c_str(), 0700);
    const auto dialog = open();
    install(*dialog);
    // The line names the folder that stops the account, which is not the data folder but the one
    // above it.
    EXPECT_EQ(lines(*dialog),
        QStringList { QStringLiteral("2 Service 'KOR Autostart' has NOT been installed - the account 'tarnwell' cannot "
                                     "pass through ")
            + QString::fromStdString(m_folder.path().string()) });
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    EXPECT_FALSE(QFile::exists(optionsFile()));
}

TEST_F(UnattendedOperationDlgTest, InstallOverAnInstallationRemovesItFirst)
{
    const auto dialog = open();
    install(*dialog);
    // From here on creating a service fails, while the removal that comes before it still works.
    m_services.Fail(Operation::Create, Status::error("Access is denied.", 5));
    install(*dialog);
    // The removal's lines were cleared; only the failed creation is left.
    EXPECT_EQ(lines(*dialog),
        QStringList { QStringLiteral("2 Service 'KOR Autostart' has NOT been installed - Access is denied.") });
    // The old service and its key were removed before the creation failed, and they are not put
    // back.
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    EXPECT_FALSE(m_machine.keyExists(kParameters.toStdString()));
}

// A value line of the options file ends at its first "#": a value holding
// one would read back cut off there, so such a value installs nothing and
// an earlier installation stays.
TEST_F(UnattendedOperationDlgTest, InstallRefusesValuesTheOptionsFileCannotHold)
{
    struct Case {
        int field;
        const char* name;
    };
    for (const Case row :
        { Case { Dlg::IDC_USER_NAME, "Username" }, Case { Dlg::IDC_SERVER_ADDRESS, "Authorization Server Address" },
            Case { Dlg::IDC_SERVER_PORT, "Authorization Server Port" }, Case { Dlg::IDC_SESSION, "Session" },
            Case { Dlg::IDC_LOG_FOLDER, "Log directory" } }) {
        SCOPED_TRACE(row.name);
        UnattendedOperationContext sessions = context();
        // The only way to a session with a "#" is to offer one, as the session is picked from a
        // list and not typed.
        sessions.sessions << QStringLiteral("Shift #2");
        const auto dialog = std::make_unique<Dlg>(nullptr, nullptr, m_boxes, std::move(sessions));
        dialog->show();
        // A good installation first, so there is a service and a file that the refused one could
        // damage.
        install(*dialog);
        ASSERT_NE(m_services.Find("KOR Autostart"), nullptr);
        const QByteArray before = [this] {
            QFile file(optionsFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The log folder is checked even while no logging is chosen and its field is disabled.
        if (row.field == Dlg::IDC_SESSION)
            control<QComboBox>(*dialog, Dlg::IDC_SESSION)->setCurrentText(QStringLiteral("Shift #2"));
        else
            control<QLineEdit>(*dialog, row.field)->setText(QStringLiteral("a#b"));
        // With Yes ready, an installation that got as far as the question would go through and
        // change the file. The refusal comes earlier, so this answer stays in the queue.
        m_boxes.Queue(BoxAnswer::Yes);
        click(*dialog, Dlg::IDC_INSTALL);
        EXPECT_EQ(m_boxes.Take(),
            QStringList { QStringLiteral("error:Error|%1 cannot contain \"#\".").arg(QLatin1String(row.name)) });
        EXPECT_NE(m_services.Find("KOR Autostart"), nullptr);
        QFile after(optionsFile());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // The bytes are compared, as the service alone would still be there if only its options
        // had been rewritten.
        EXPECT_EQ(after.readAll(), before);
        m_boxes.TakeDefaults();
    }
}

// The unattended console logs on with the installed port, and a port it
// cannot connect to would fail that logon at every start: such a port
// installs nothing and an earlier installation stays.
TEST_F(UnattendedOperationDlgTest, InstallRefusesAPortNoServerCanHave)
{
    const auto dialog = open();
    install(*dialog);
    ASSERT_NE(m_services.Find("KOR Autostart"), nullptr);
    const QByteArray before = [this] {
        QFile file(optionsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The values on either side of the range 1 to 65535, a number followed by letters, and a
    // negative number.
    for (const char* port : { "0", "65536", "12abc", "-1" }) {
        SCOPED_TRACE(port);
        control<QLineEdit>(*dialog, Dlg::IDC_SERVER_PORT)->setText(QString::fromLatin1(port));
        m_boxes.Queue(BoxAnswer::Yes);
        // The same dialog is used for each port, so a refusal must also leave it able to install
        // the good port at the end.
        click(*dialog, Dlg::IDC_INSTALL);
        EXPECT_EQ(m_boxes.Take(),
            QStringList { QStringLiteral("error:Error|Authorization Server Port must be a number from 1 to 65535.") });
        EXPECT_NE(m_services.Find("KOR Autostart"), nullptr);
        QFile after(optionsFile());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before);
        m_boxes.TakeDefaults();
    }
    control<QLineEdit>(*dialog, Dlg::IDC_SERVER_PORT)->setText(QStringLiteral("65535"));
    install(*dialog);
    QFile after(optionsFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Field 13 is the port. The blank after it ends the value, so a longer number that begins with
    // 65535 would not match.
    EXPECT_TRUE(after.readAll().contains("13=65535 ")) << "the highest port installs";
}

TEST_F(UnattendedOperationDlgTest, StatusReportsTheInstallationAndSelectsItsSession)
{
    {
        // This dialog is gone before the next one opens, so the second can know the installation
        // only from the services, the registry and the options file.
        const auto dialog = open();
        control<QComboBox>(*dialog, Dlg::IDC_SESSION)->setCurrentText(QStringLiteral("Night Shift"));
        install(*dialog);
    }
    const auto dialog = open();
    // The installed session takes the place of the default, which would be Alarms.
    EXPECT_EQ(control<QComboBox>(*dialog, Dlg::IDC_SESSION)->currentText(), QStringLiteral("Night Shift"));
    const QString parameters = QStringLiteral("-auto=") + optionsFile();
    // The report of an existing installation has five lines of its own, ahead of the 19 of the
    // options file.
    EXPECT_EQ(steps(*dialog),
        (QStringList { QStringLiteral("0 Service 'KOR Autostart' is installed"),
            QStringLiteral("0 Service 'KOR Autostart' startup type = Automatic"),
            QStringLiteral("0 Service 'KOR Autostart' is NOT started"),
            QStringLiteral("0 Registry value: Application = ") + kApplication,
            QStringLiteral("0 Registry value: AppParameters = ") + parameters }));
    EXPECT_EQ(lines(*dialog).size(), 5 + 19);

    // A missing value and a manual start type are errors.
    ASSERT_TRUE(m_machine.deleteValue(kParameters.toStdString(), "Application"));
    // A manual start type is reported as "Demand", and at level 2, because such a service does not
    // start by itself.
    ASSERT_TRUE(m_services.SetManualStart("KOR Autostart"));
    ASSERT_TRUE(m_services.Start("KOR Autostart"));
    click(*dialog, Dlg::IDC_STATUS_BUTTON);
    const QStringList report = steps(*dialog);
    // The missing value adds a line: the failed read is reported first, and the value then follows
    // as empty, also at level 2. That makes six lines in place of five.
    ASSERT_EQ(report.size(), 6);
    EXPECT_EQ(report[1], QStringLiteral("2 Service 'KOR Autostart' startup type = Demand"));
    EXPECT_EQ(report[2], QStringLiteral("0 Service 'KOR Autostart' is started"));
    EXPECT_TRUE(report[3].startsWith(QStringLiteral("2 Error reading HKEY_LOCAL_MACHINE\\") + kParameters
        + QStringLiteral(" value Application - ")));
    EXPECT_EQ(report[4], QStringLiteral("2 Registry value: Application = "));
    // The report also sets the button, which now offers to stop the service that was started
    // outside the dialog.
    EXPECT_EQ(control<QPushButton>(*dialog, Dlg::IDC_START_TEST)->text(), QStringLiteral("S&top"));

    // When the query fails, the error takes the second line, where the startup type would be.
    m_services.Fail(Operation::Query, Status::error("The service did not respond.", 1053));
    click(*dialog, Dlg::IDC_STATUS_BUTTON);
    EXPECT_EQ(steps(*dialog)[1],
        QStringLiteral("2 Error getting service 'KOR Autostart' configuration - The service did not respond."));
}

TEST_F(UnattendedOperationDlgTest, StartAndStopFollowTheServiceState)
{
    const auto dialog = open();
    install(*dialog);
    auto* start = control<QPushButton>(*dialog, Dlg::IDC_START_TEST);

    click(*dialog, Dlg::IDC_START_TEST); // No
    EXPECT_EQ(m_boxes.Take(),
        QStringList { QStringLiteral("question:Start Service|The service 'KOR Autostart' will now be started. KOR "
                                     "will start\nusing the session entered on this form.\n \nContinue ?") });
    // Starting is the one question here with Yes as its default; stopping, installing and
    // deinstalling default to No.
    EXPECT_EQ(m_boxes.TakeDefaults(), QList<bool> { true });
    EXPECT_FALSE(m_services.Find("KOR Autostart")->state.running);

    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_START_TEST);
    EXPECT_EQ(heading(*dialog), QStringLiteral("Testing"));
    EXPECT_EQ(lines(*dialog),
        (QStringList {
            QStringLiteral("0 Opened service"), QStringLiteral("0 Service 'KOR Autostart' has been started") }));
    EXPECT_TRUE(m_services.Find("KOR Autostart")->state.running);
    // One button does both jobs, and its text changes with the service's state after each action.
    EXPECT_EQ(start->text(), QStringLiteral("S&top"));
    EXPECT_TRUE(start->isEnabled());
    m_boxes.Take();
    m_boxes.TakeDefaults();

    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_START_TEST);
    EXPECT_EQ(m_boxes.Take(),
        QStringList {
            QStringLiteral("question:Stop Service|The service 'KOR Autostart' will now be stopped.\n\nContinue ?") });
    EXPECT_EQ(m_boxes.TakeDefaults(), QList<bool> { false });
    // The list is cleared for each action, so the lines of the start are gone.
    EXPECT_EQ(lines(*dialog),
        (QStringList {
            QStringLiteral("0 Opened service"), QStringLiteral("0 Service 'KOR Autostart' has been stopped") }));
    EXPECT_EQ(start->text(), QStringLiteral("Start / &Test"));
}

TEST_F(UnattendedOperationDlgTest, StartAndStopFailuresShowABox)
{
    const auto dialog = open();
    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_START_TEST);
    // The question is asked before the service is opened, so a missing service shows up only after
    // the Yes.
    EXPECT_EQ(lines(*dialog),
        QStringList { QStringLiteral("2 Service 'KOR Autostart' has NOT been opened - the service is not installed") });
    m_boxes.Take();

    install(*dialog);
    m_boxes.Take();
    // Only the start itself fails, so the line for opening the service still reports success.
    m_services.Fail(Operation::Start, Status::error("Access is denied.", 5));
    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_START_TEST);
    EXPECT_EQ(lines(*dialog),
        (QStringList { QStringLiteral("0 Opened service"),
            QStringLiteral("2 Service 'KOR Autostart' has NOT been started - Access is denied.") }));
    // The question comes first in the record, so the error box is the last entry.
    EXPECT_EQ(m_boxes.Take().last(),
        QStringLiteral("error:Error|Error starting the service 'KOR Autostart' -\nAccess is denied."));
    EXPECT_EQ(control<QPushButton>(*dialog, Dlg::IDC_START_TEST)->text(), QStringLiteral("Start / &Test"));

    // The failure set above would also hit the direct Start() on the next line.
    m_services.ClearFailures();
    ASSERT_TRUE(m_services.Start("KOR Autostart"));
    m_services.Fail(Operation::Stop, Status::error("Access is denied.", 5));
    m_boxes.Queue(BoxAnswer::Yes);
    // The button still reads "Start / &Test", because the service was started without the dialog.
    // The click stops it all the same: the state at that moment decides, not the text.
    click(*dialog, Dlg::IDC_START_TEST);
    EXPECT_EQ(lines(*dialog),
        (QStringList { QStringLiteral("0 Opened service"),
            QStringLiteral("2 Service 'KOR Autostart' has NOT been stopped - Access is denied.") }));
    EXPECT_EQ(m_boxes.Take().last(), QStringLiteral("error:Error|Error stopping the service -\nAccess is denied."));
    // The stop failed and the service still runs, so the button must go on offering to stop it.
    EXPECT_EQ(control<QPushButton>(*dialog, Dlg::IDC_START_TEST)->text(), QStringLiteral("S&top"));
}

TEST_F(UnattendedOperationDlgTest, DeinstallAsksThenRemovesInOrder)
{
    const auto dialog = open();
    click(*dialog, Dlg::IDC_DEINSTALL); // No
    EXPECT_EQ(m_boxes.Take(),
        QStringList { QStringLiteral("question:Deinstall|Really deinstall service 'KOR Autostart' ?") });
    EXPECT_EQ(m_boxes.TakeDefaults(), QList<bool> { false });

    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_DEINSTALL);
    EXPECT_EQ(heading(*dialog), QStringLiteral("Deinstalling"));
    // Removing a service that is not there ends with a single error line and no further steps.
    EXPECT_EQ(lines(*dialog),
        QStringList {
            QStringLiteral("2 Service 'KOR Autostart' has NOT been deinstalled - the service is not installed") });

    install(*dialog);
    // Only a running service gets a line for being stopped, so it is started to show all four
    // steps.
    ASSERT_TRUE(m_services.Start("KOR Autostart"));
    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_DEINSTALL);
    // The order matters: manual startup comes first, then the stop, and only then the deletion.
    EXPECT_EQ(lines(*dialog),
        (QStringList { QStringLiteral("0 Service 'KOR Autostart' has been configured for Manual startup"),
            QStringLiteral("0 Service 'KOR Autostart' has been stopped"),
            QStringLiteral("0 Service 'KOR Autostart' has been deleted"),
            QStringLiteral("0 Service 'KOR Autostart' has been deinstalled") }));
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    EXPECT_FALSE(m_machine.keyExists(kParameters.toStdString()));

    install(*dialog);
    // A failed change to manual startup does not end the removal, which goes on to the deletion.
    // The service was not running after this installation, so there is no line for a stop between
    // the two errors.
    m_services.Fail(Operation::SetManualStart, Status::error("Access is denied.", 5));
    m_services.Fail(Operation::Delete, Status::error("The service has been marked for deletion.", 1072));
    m_boxes.Queue(BoxAnswer::Yes);
    click(*dialog, Dlg::IDC_DEINSTALL);
    EXPECT_EQ(lines(*dialog),
        (QStringList {
            QStringLiteral("2 Service 'KOR Autostart' has NOT been configured for Manual startup - Access is denied."),
            QStringLiteral(
                "2 Service 'KOR Autostart' has NOT been deinstalled - The service has been marked for deletion.") }));
}

// The dialog has no default button: Enter in a field presses none of
// "&Install", "&Deinstall", "Start / &Test" and "&Status", even with Yes
// ready for the install question.
TEST_F(UnattendedOperationDlgTest, EnterInAFieldPressesNoButton)
{
    const auto dialog = open();
    dialog->activateWindow();
    // Key presses and focus are reliable only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    m_boxes.Take();
    for (const int id : { Dlg::IDC_USER_NAME, Dlg::IDC_SERVER_PORT, Dlg::IDC_PASSWORD }) {
        // If Enter did press "&Install", this answer would let it finish, and the service and file
        // checks at the end would catch it.
        m_boxes.Queue(BoxAnswer::Yes);
        QWidget* field = dialog->GetDlgItem(id);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // Return and the keypad's Enter are two keys in Qt, and a default button would react to
        // both.
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(m_boxes.Take().isEmpty()) << id;
        // Enter must not close the dialog either.
        EXPECT_TRUE(dialog->isVisible()) << id;
    }
    EXPECT_EQ(m_services.Find("KOR Autostart"), nullptr);
    EXPECT_FALSE(QFile::exists(optionsFile()));
    // The list still shows the report from the opening, so no installation, removal or start has
    // replaced it.
    EXPECT_EQ(lines(*dialog), QStringList { QStringLiteral("2 Service 'KOR Autostart' is NOT installed") });
}

} // namespace unattended_operation_dlg_test
} // namespace tw::shell
