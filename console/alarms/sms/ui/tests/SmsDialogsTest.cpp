/*
 * Drives the address book dialog, its entry dialog and the test message dialog against a
 * definition server fixture, with recorded message boxes and settings kept in memory. Tests fill
 * the book through SaveBook, open a dialog, run its commands and then check the rows, the boxes,
 * the log or the stored file. Commands that open the entry dialog block until it closes, so its
 * answer is arranged beforehand with AnswerNextEntry. Sends go to a simulated phone or fail before
 * they need one.
 */
#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/alarms/sms/SmsService.h"
#include "console/alarms/sms/tests/PtyPhone.h"
#include "console/alarms/sms/ui/CGsmAddressBookDlg.h"
#include "console/alarms/sms/ui/CGsmAddressDlg.h"
#include "console/alarms/sms/ui/CSendSMS.h"

#include "console/core/ProgramFolders.h"
#include "console/core/SessionPrivileges.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/html/DisplayIconLookup.h"
#include "console/html/OpenCommandTable.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/tests/DialogTestSupport.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MemorySettingsStore.h"

#include "platform/desktop/ProcessOpener.h"
#include "platform/mail/XdgEmailClient.h"

#include "testing/HostProcesses.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace sms_dialogs_test {

using namespace std::chrono_literals;
using definitions::kSystemArea;
using definitions::test::DefinitionServerFixture;

// BlockFile and the tests that look at the raw file reach the book in the system area by this
// name.
const QString kFile = QStringLiteral("GSM Address Book.txt");

// Answers the next entry dialog that opens: the texts typed, then OK or
// Cancel.
void AnswerNextEntry(bool ok, std::optional<QString> name = {}, std::optional<QString> number = {})
{
    // The caller goes on to a command that blocks in the entry dialog, so the answer has to come
    // from a timer inside that dialog's event loop. The lambda copies its captures, as this
    // function has returned by the time it runs.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* entry = qobject_cast<CGsmAddressDlg*>(QApplication::activeModalWidget());
        // No entry dialog is up yet; the timer tries again after 10 ms.
        if (entry == nullptr)
            return;
        // A text left out keeps what the dialog was opened with.
        if (name)
            qobject_cast<QLineEdit*>(entry->GetDlgItem(CGsmAddressDlg::IDC_NAME))->setText(*name);
        if (number)
            qobject_cast<QLineEdit*>(entry->GetDlgItem(CGsmAddressDlg::IDC_NUMBER))->setText(*number);
        if (ok)
            entry->accept();
        else
            entry->reject();
        // One answer for each call: the timer removes itself, so a second entry dialog needs a
        // call of its own.
        timer->deleteLater();
    });
    timer->start(10);
}

// A session whose one right is editing the GSM address book.
class BookEditor final : public shell::SessionPrivileges {
public:
    bool HasPrivilege(shell::Privilege privilege) const override
    {
        return privilege == shell::Privilege::EditGsmAddressBook;
    }
};

// Holds what the dialogs are built from. Members are initialised in the order they stand, so
// m_opener must come before m_mail, and m_exports after all the members it is given.
class SmsDialogsTest : public DefinitionServerFixture {
protected:
    // Writes the book through an object of its own, so a dialog under test gets the entries from
    // the stored file. A failed assertion leaves only this helper; the test itself runs on.
    void SaveBook(const QList<std::pair<QString, QString>>& entries)
    {
        CGsmAddressBook book(m_services);
        for (const auto& [name, number] : entries)
            book.Add(name, number);
        QString error;
        ASSERT_TRUE(book.Save(error)) << error.toStdString();
    }
    // Puts a directory where the file belongs, so that reading and saving the book both fail. It
    // works only while no book has been saved, as mkpath cannot replace a file.
    void BlockFile() { ASSERT_TRUE(QDir().mkpath(AreaFile(kSystemArea, kFile))); }
    GsmAddressBookContext BookContext()
    {
        return { m_services, m_sms.AddressBook(), m_boxes, m_privileges, m_exports, nullptr };
    }
    static QStringList Column(CGsmAddressBookDlg& dialog, int column) { return dialog.List()->GetItemsToArray(column); }
    // Brings the command up to date and runs it; a test failure when it is
    // disabled.
    static void Run(CGsmAddressBookDlg& dialog, int command)
    {
        // The assertion ends only this helper, so a disabled command is reported and not
        // triggered, and the test continues.
        ASSERT_TRUE(Enabled(dialog, command)) << command;
        dialog.Commands().Action(command)->trigger();
    }
    static bool Enabled(CGsmAddressBookDlg& dialog, int command)
    {
        QAction* action = dialog.Commands().Action(command);
        // The enabled state is as old as the last update; without this call the result could miss
        // a selection made just before.
        dialog.Commands().UpdateCommandUI({ action }, false);
        return action->isEnabled();
    }

    tw::test::RecordedBoxes m_boxes;
    BookEditor m_privileges;
    tw::ui::test::MemorySettingsStore m_settings;
    SmsService m_sms { m_services, QStringLiteral("/nonexistent/tarnwell/by-id") };
    CProgramFolders m_folders;
    html::OpenCommandTable m_applications;
    desktop::ProcessOpener m_opener;
    mail::XdgEmailClient m_mail { m_opener };
    html::NoDisplayIcons m_icons;
    html::ExportServices m_exports { m_settings, m_folders, m_applications, m_mail, m_icons, {}, m_opener };
};

TEST_F(SmsDialogsTest, TestDialogOpensWithTheDefaultTextAndTheBookNames)
{
    // Saved out of order, so the sorted list below shows that the dialog sorts the names itself.
    SaveBook({ { QStringLiteral("Bob"), QStringLiteral("+42") }, { QStringLiteral("Alice"), QStringLiteral("+41") } });
    CSendSMS dialog(nullptr, { m_sms, m_services, m_settings, m_boxes });
    dialog.show();
    auto* text = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(CSendSMS::IDC_TEXT));
    auto* chars = qobject_cast<QLabel*>(dialog.GetDlgItem(CSendSMS::IDC_CHARS));
    auto* address = qobject_cast<QComboBox*>(dialog.GetDlgItem(CSendSMS::IDC_ADDRESS));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("A test SMS message from KOR"));
    // "A test SMS message from KOR" has 22 letters and 5 spaces, which makes 27.
    EXPECT_EQ(chars->text(), QStringLiteral("Chars: 27"));
    EXPECT_EQ(address->currentText(), QString());
    QStringList items;
    for (int i = 0; i < address->count(); ++i)
        items.append(address->itemText(i));
    EXPECT_EQ(items, QStringList({ QString(), QStringLiteral("Alice"), QStringLiteral("Bob") }));
    text->setPlainText(QStringLiteral("Hi"));
    EXPECT_EQ(chars->text(), QStringLiteral("Chars: 2"));

    // The address is still empty, so accept stops at its first check and no send starts.
    dialog.accept();
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Send|All fields are required.") });
}

// Each dialog opens on the field a user fills first, Tab runs down its
// fields to its buttons and out of the message text, and Enter presses the
// dialog's own action.
TEST_F(SmsDialogsTest, TabRunsDownTheFieldsToTheButtonsAndEnterPressesTheAction)
{
    CSendSMS test(nullptr, { m_sms, m_services, m_settings, m_boxes });
    CGsmAddressDlg entry(nullptr, QString(), QString(), m_boxes);
    CGsmAddressBookDlg book(nullptr, BookContext());
    const struct {
        ui::CBaseDialog* dialog;
        int first;
        QString action;
    } cases[] = { { &test, CSendSMS::IDC_ADDRESS, QStringLiteral("Send") },
        { &entry, CGsmAddressDlg::IDC_NAME, QStringLiteral("OK") },
        { &book, CGsmAddressBookDlg::IDC_LIST, QStringLiteral("OK") } };
    // The dialogs are opened one after the other, and each is hidden again before the next needs
    // the keyboard focus.
    for (const auto& c : cases) {
        ASSERT_TRUE(ui::test::OpenForKeyboard(*c.dialog)) << c.action.toStdString();
        EXPECT_EQ(c.dialog->focusWidget(), c.dialog->GetDlgItem(c.first)) << c.first;
        EXPECT_EQ(ui::test::FocusFaults(*c.dialog), "") << c.first;
        EXPECT_EQ(ui::test::DefaultButtonText(*c.dialog), c.action) << c.first;
        c.dialog->hide();
    }
}

TEST_F(SmsDialogsTest, TestDialogSendsToATypedAddressAsTyped)
{
    SaveBook({ { QStringLiteral("Alice"), QStringLiteral("+41") } });
    CSendSMS dialog(nullptr, { m_sms, m_services, m_settings, m_boxes });
    dialog.show();
    // "al" is the start of Alice in lower case, the input that an automatic completion would turn
    // into the book name.
    ui::test::TypeIntoCombo(*qobject_cast<QComboBox*>(dialog.GetDlgItem(CSendSMS::IDC_ADDRESS)), QStringLiteral("al"));
    dialog.accept();
    // The send fails, as sending was not enabled, but the title of its log entry shows which
    // address was used.
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("SMS Not Sent to al")).size(), 1u) << "not to the offered Alice";
    // The address is stored before the send and so survives its failure.
    EXPECT_EQ(m_settings.GetString(QLatin1StringView(CSendSMS::kAddressKey), QString()), QStringLiteral("al"));
}

TEST_F(SmsDialogsTest, TestDialogSendsAndRemembersOrPointsToTheLog)
{
    // Shortens the wait for replies so the test does not take long.
    m_sms.SetReadWait(200ms);
    sms_test::PtyPhone phone;
    CSendSMS dialog(nullptr, { m_sms, m_services, m_settings, m_boxes });
    dialog.SetPort(QString::fromStdString(phone.Port()));
    dialog.show();
    qobject_cast<QComboBox*>(dialog.GetDlgItem(CSendSMS::IDC_ADDRESS))->setEditText(QStringLiteral("+4179"));
    qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(CSendSMS::IDC_TEXT))->setPlainText(QStringLiteral("Hi"));

    // A phone is there, but sending is not enabled yet, so this first send fails.
    dialog.accept();
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Send Test Message|Failed to send message.\nPlease see the Logfile window "
                                     "for details.") });
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("SMS Not Sent to +4179")).size(), 1u);
    EXPECT_TRUE(dialog.isVisible());

    // Clears the failure box, so that the empty list below speaks for the second send alone.
    m_boxes.Clear();
    m_sms.SetEnabled(true);
    // The same dialog sends again with its fields untouched: the failure left it open and usable.
    dialog.accept();
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    // A successful send shows no box; its trace is this log entry.
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Send SMS")).size(), 1u);
    EXPECT_EQ(m_settings.GetString(QLatin1StringView(CSendSMS::kAddressKey), QString()), QStringLiteral("+4179"));
    EXPECT_EQ(m_settings.GetString(QLatin1StringView(CSendSMS::kTextKey), QString()), QStringLiteral("Hi"));
}

TEST_F(SmsDialogsTest, TestDialogSaysWhyWhenTheSendGetsNoThread)
{
    // The console has no room left for another thread's stack: the send is
    // refused its thread, and the dialog says so and stays. New threads ask
    // for a stack larger than any the C library keeps from ended threads,
    // so that none is reused.
    CSendSMS dialog(nullptr, { m_sms, m_services, m_settings, m_boxes });
    // Everything the dialog needs is set up before memory is made tight, so that the thread is
    // what fails.
    dialog.show();
    qobject_cast<QComboBox*>(dialog.GetDlgItem(CSendSMS::IDC_ADDRESS))->setEditText(QStringLiteral("+4179"));
    qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(CSendSMS::IDC_TEXT))->setPlainText(QStringLiteral("Hi"));
    // The default thread attributes hold for the whole process, so the old ones are kept and put
    // back before the test ends.
    pthread_attr_t previous {};
    ASSERT_EQ(::pthread_getattr_default_np(&previous), 0);
    pthread_attr_t large {};
    ASSERT_EQ(::pthread_getattr_default_np(&large), 0);
    // 64 shifted left by 20 bits is 67108864 bytes, or 64 MiB.
    ASSERT_EQ(::pthread_attr_setstacksize(&large, std::size_t { 64 } << 20), 0);
    ASSERT_EQ(::pthread_setattr_default_np(&large), 0);
    ::pthread_attr_destroy(&large);
    // The result is kept and asserted only further down: an assertion here would leave the test
    // with the large stack size still set for the process.
    const bool tight = testsupport::leaveNoRoomForAThread(::getpid());
    if (tight)
        dialog.accept();
    // Lifted before any check, so the checks and the tests that follow have memory again.
    const bool lifted = testsupport::liftAddressSpaceLimit(::getpid());
    ASSERT_EQ(::pthread_setattr_default_np(&previous), 0);
    ::pthread_attr_destroy(&previous);
    ASSERT_TRUE(tight && lifted) << std::strerror(errno);
    // pthread_create reports EAGAIN when it lacks the resources for a thread. std::thread throws
    // it as a system_error, and the dialog shows the text of that code.
    EXPECT_EQ(m_boxes.boxes().join(u'|').toStdString(),
        "error:Send Test Message|Failed to send message.\nThe send could not be started: "
            + std::string(std::strerror(EAGAIN)));
    EXPECT_TRUE(dialog.isVisible());
    // Send is disabled for the length of a send and must come back even when no thread was
    // started.
    EXPECT_TRUE(dialog.GetDlgItem(CSendSMS::IDOK)->isEnabled());
}

TEST_F(SmsDialogsTest, CancelEndsAWaitingSendAndClosesTheDialog)
{
    m_sms.SetReadWait(100ms);
    m_sms.SetEnabled(true);
    // The phone never answers the message itself: the send would wait 20 s.
    sms_test::PtyPhone phone([](const std::string& command) {
        // A command that starts with 0051 gets an empty reply and every other one the obliging
        // answer, so the send gets as far as the message and waits there.
        return command.starts_with("0051") ? std::string() : sms_test::PtyPhone::Obliging(command);
    });
    CSendSMS dialog(nullptr, { m_sms, m_services, m_settings, m_boxes });
    dialog.SetPort(QString::fromStdString(phone.Port()));
    dialog.show();
    qobject_cast<QComboBox*>(dialog.GetDlgItem(CSendSMS::IDC_ADDRESS))->setEditText(QStringLiteral("+4179"));
    bool sendingSeen = false;
    // Set up before accept, which does not return until the send is over. The timer fires in the
    // event loop that accept runs meanwhile, 300 ms into the wait.
    QTimer::singleShot(300, &dialog, [&] {
        sendingSeen = dialog.IsSending();
        // With a send running, this only raises the cancel flag; the dialog closes when accept has
        // joined the worker.
        dialog.reject();
    });
    dialog.accept();
    // Shows that the cancel really met a running send, and not a dialog that was already idle.
    EXPECT_TRUE(sendingSeen);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A send the user cancelled is not reported as a failure.
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    const auto errors = m_log->WithTitle(QStringLiteral("Sending SMS"));
    ASSERT_EQ(errors.size(), 1u);
    // The log does keep it, as an error entry that names the cancel.
    EXPECT_TRUE(errors.front()->GetLines().contains(QStringLiteral("Log .........: Cancelled")));
}

TEST_F(SmsDialogsTest, EntryDialogRefusesInvalidNumbers)
{
    CGsmAddressDlg entry(nullptr, QString(), QString(), m_boxes);
    entry.show();
    auto* name = qobject_cast<QLineEdit*>(entry.GetDlgItem(CGsmAddressDlg::IDC_NAME));
    auto* number = qobject_cast<QLineEdit*>(entry.GetDlgItem(CGsmAddressDlg::IDC_NUMBER));
    QPushButton* ok = qobject_cast<QPushButton*>(entry.GetDlgItem(CGsmAddressDlg::IDOK));
    ASSERT_NE(ok, nullptr);
    // Both fields are empty at first, and a name alone is not enough either.
    EXPECT_FALSE(ok->isEnabled());
    name->setText(QStringLiteral("Alice"));
    EXPECT_FALSE(ok->isEnabled());
    // Each of these has one character outside the permitted set: a space, a comma and a letter.
    for (const char* bad : { "+41 79", "+41,79", "41a" }) {
        number->setText(QString::fromLatin1(bad));
        // OK depends only on the fields being filled; the characters are checked when it is
        // pressed.
        EXPECT_TRUE(ok->isEnabled());
        entry.accept();
        // Rejected is also the result a QDialog starts with, so this shows that accept never
        // reached the base class.
        EXPECT_EQ(entry.result(), QDialog::Rejected) << bad;
        EXPECT_TRUE(entry.isVisible());
    }
    EXPECT_EQ(m_boxes.boxes().size(), 3);
    EXPECT_EQ(m_boxes.boxes().first(),
        QStringLiteral("error:Invalid Number|Invalid number - a number may only contain +, 0 to 9 and ;."));
    // Only the characters are checked and not their order, so a leading semicolon and a trailing
    // plus pass, and the text comes back unchanged.
    number->setText(QStringLiteral(";+4179;0049123+"));
    entry.accept();
    EXPECT_EQ(entry.result(), QDialog::Accepted);
    EXPECT_EQ(entry.GetNumber(), QStringLiteral(";+4179;0049123+"));
}

TEST_F(SmsDialogsTest, CopyAddsACopyAndMarksTheListChanged)
{
    SaveBook({ { QStringLiteral("Alice"), QStringLiteral("+4179") } });
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    EXPECT_EQ(Column(dialog, 0), QStringList { QStringLiteral("Alice") });
    // Copy needs a selected row.
    EXPECT_FALSE(Enabled(dialog, CGsmAddressBookDlg::ID_COPY));
    dialog.List()->SelectItem(0, true);
    EXPECT_TRUE(Enabled(dialog, CGsmAddressBookDlg::ID_COPY));

    // Nothing is typed, so the name and number checked below are the ones the entry dialog was
    // opened with.
    AnswerNextEntry(true);
    Run(dialog, CGsmAddressBookDlg::ID_COPY);
    EXPECT_EQ(Column(dialog, 0), QStringList({ QStringLiteral("Alice"), QStringLiteral("Copy of Alice") }));
    EXPECT_EQ(Column(dialog, 1), QStringList({ QStringLiteral("+4179"), QStringLiteral("+4179") }));
    EXPECT_TRUE(dialog.IsChanged());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("GSM Address Book *"));

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // This is the book object the SMS service itself works with, so OK must update it as well as
    // the file.
    CGsmAddressBook& console = m_sms.AddressBook();
    QStringList names;
    console.GetNames(names);
    EXPECT_EQ(names, QStringList({ QStringLiteral("Alice"), QStringLiteral("Copy of Alice") }));
}

TEST_F(SmsDialogsTest, CancelledCopyStaysAsAChange)
{
    SaveBook({ { QStringLiteral("Alice"), QStringLiteral("+4179") } });
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    dialog.List()->SelectItem(0, true);
    // The entry dialog is cancelled, yet the copied row stays in the list and counts as a change.
    AnswerNextEntry(false);
    Run(dialog, CGsmAddressBookDlg::ID_COPY);
    EXPECT_EQ(Column(dialog, 0), QStringList({ QStringLiteral("Alice"), QStringLiteral("Copy of Alice") }));
    EXPECT_TRUE(dialog.IsChanged());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("GSM Address Book *"));

    // Cancel asks before the copy is lost; OK stores it.
    m_boxes.Answer({ BoxAnswer::No });
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(
        m_boxes.boxes(), QStringList { QStringLiteral("question:Cancel|You have made changes - really cancel?") });
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A new object loaded from the file shows that the copy was stored and not just held in the
    // list.
    CGsmAddressBook stored(m_services);
    QString error;
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    QStringList names;
    stored.GetNames(names);
    EXPECT_EQ(names, QStringList({ QStringLiteral("Alice"), QStringLiteral("Copy of Alice") }));
}

TEST_F(SmsDialogsTest, NewAndPropertiesEditRows)
{
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    // Bob goes in before Alice, so the order checked below comes from the list's sorting.
    AnswerNextEntry(true, QStringLiteral("Bob"), QStringLiteral("+42"));
    Run(dialog, CGsmAddressBookDlg::ID_NEW);
    AnswerNextEntry(true, QStringLiteral("Alice"), QStringLiteral("+41"));
    Run(dialog, CGsmAddressBookDlg::ID_NEW);
    EXPECT_EQ(Column(dialog, 0), QStringList({ QStringLiteral("Alice"), QStringLiteral("Bob") }));

    // Row 1 is Bob after the sort. Only the number is typed, so his name stays as it is.
    dialog.List()->SelectItem(1, true);
    AnswerNextEntry(true, {}, QStringLiteral("+43;+44"));
    Run(dialog, CGsmAddressBookDlg::ID_PROPERTIES);
    EXPECT_EQ(Column(dialog, 1), QStringList({ QStringLiteral("+41"), QStringLiteral("+43;+44") }));

    // Answering No to the question keeps the dialog and its changes.
    m_boxes.Answer({ BoxAnswer::No });
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.boxes().last(), QStringLiteral("question:Cancel|You have made changes - really cancel?"));
}

TEST_F(SmsDialogsTest, DeletingEveryEntryAsksAndSavesAnEmptyBook)
{
    SaveBook({ { QStringLiteral("Alice"), QStringLiteral("+41") }, { QStringLiteral("Bob"), QStringLiteral("+42") } });
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    dialog.List()->SelectAll();
    // The answers are used in turn: Yes to the deletion, No to the first OK, which keeps the
    // dialog open, and Yes to the second, which saves.
    m_boxes.Answer({ BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Yes });
    Run(dialog, CGsmAddressBookDlg::ID_DELETE);
    EXPECT_TRUE(Column(dialog, 0).isEmpty());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // mid(1) skips the question about the deletion; the list then holds the same question twice,
    // once for each OK.
    EXPECT_EQ(m_boxes.boxes().mid(1),
        QStringList(2,
            QStringLiteral("question:Save Address Book|There are no entries in the GSM address book.\nIf you "
                           "continue the address book will be empty.\n\nContinue?")));
    const QString stored = QString::fromUtf8(ReadAreaFile(kSystemArea, kFile));
    // The file is written even for an empty book: it has its checksum line but no "-@-".
    EXPECT_FALSE(stored.contains(QStringLiteral("-@-")));
    EXPECT_TRUE(stored.contains(QStringLiteral("#{{CHECKSUM:")));
}

TEST_F(SmsDialogsTest, OkWithoutAChangeWritesNothing)
{
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The book had no file to begin with, so an empty read shows that OK did not create one.
    EXPECT_TRUE(ReadAreaFile(kSystemArea, kFile).isEmpty());
}

TEST_F(SmsDialogsTest, UnreadableBookOpensWithoutEditing)
{
    // Blocked before the dialog opens, so that its first read fails.
    BlockFile();
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().first().startsWith(
        QStringLiteral("error:GSM Address Book|The GSM address book could not be read: ")));
    // With the stored entries unknown, neither editing nor OK is offered, so the dialog cannot
    // write over them.
    EXPECT_FALSE(Enabled(dialog, CGsmAddressBookDlg::ID_NEW));
    EXPECT_FALSE(dialog.GetDlgItem(CGsmAddressBookDlg::IDOK)->isEnabled());
}

TEST_F(SmsDialogsTest, FailedSaveKeepsTheDialogOpen)
{
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();
    AnswerNextEntry(true, QStringLiteral("Alice"), QStringLiteral("+41"));
    Run(dialog, CGsmAddressBookDlg::ID_NEW);
    // Blocked only after the dialog has read the book and taken an entry, so that the save is what
    // fails.
    BlockFile();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(m_boxes.boxes().isEmpty());
    EXPECT_TRUE(m_boxes.boxes().last().startsWith(
        QStringLiteral("error:GSM Address Book|The GSM address book could not be saved: ")));
}

// Another console saves the book while the dialog is open: OK keeps what
// it saved and puts only this dialog's own changes over it.
TEST_F(SmsDialogsTest, OkKeepsWhatAnotherConsoleSavedMeanwhile)
{
    SaveBook({ { QStringLiteral("Alice"), QStringLiteral("+41") }, { QStringLiteral("Bob"), QStringLiteral("+42") },
        { QStringLiteral("Carol"), QStringLiteral("+43") } });
    CGsmAddressBookDlg dialog(nullptr, BookContext());
    dialog.show();

    // The second console has its own client, log-on and transport, so its change reaches this
    // dialog only through the server.
    std::unique_ptr<connections::CAuthSvrClient> otherClient = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*otherClient, QStringLiteral("ann"), QStringLiteral("OTHER")));
    definitions::AuthSvrFileTransport otherTransport(*otherClient);
    definitions::test::FixedServices other(&otherTransport);
    CGsmAddressBook otherBook(other.Services());
    QString error;
    ASSERT_TRUE(otherBook.Load(nullptr, error)) << error.toStdString();
    // Against the book the dialog has read, Alice stays the same, Bob gets +49, Carol is gone and
    // Erin is new.
    otherBook.Clear();
    otherBook.Add(QStringLiteral("Alice"), QStringLiteral("+41"));
    otherBook.Add(QStringLiteral("Bob"), QStringLiteral("+49"));
    otherBook.Add(QStringLiteral("Erin"), QStringLiteral("+46"));
    ASSERT_TRUE(otherBook.Save(error)) << error.toStdString();

    AnswerNextEntry(true, QStringLiteral("Dave"), QStringLiteral("+44"));
    Run(dialog, CGsmAddressBookDlg::ID_NEW);
    // Properties must act on Alice alone, who is in row 0, so whatever selection the new entry
    // left is dropped first.
    dialog.List()->DeselectAll();
    dialog.List()->SelectItem(0, true);
    AnswerNextEntry(true, {}, QStringLiteral("+45"));
    Run(dialog, CGsmAddressBookDlg::ID_PROPERTIES);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    CGsmAddressBook stored(m_services);
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    QStringList names;
    QStringList numbers;
    stored.GetAll(names, numbers);
    // Alice has the dialog's +45 and Dave is added at the end, while Bob's +49 and Erin come from
    // the other console. Carol stays deleted although this dialog had read her, since it made no
    // change to her.
    EXPECT_EQ(names,
        QStringList(
            { QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Erin"), QStringLiteral("Dave") }));
    EXPECT_EQ(numbers,
        QStringList({ QStringLiteral("+45"), QStringLiteral("+49"), QStringLiteral("+46"), QStringLiteral("+44") }));
    QStringList console;
    // The book in use by this console's SMS service must hold the merged result too, not just the
    // dialog's own rows.
    m_sms.AddressBook().GetNames(console);
    EXPECT_EQ(console, names);
}

} // namespace sms_dialogs_test
} // namespace tw::alarms
