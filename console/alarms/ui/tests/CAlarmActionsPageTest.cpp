/*
 * Drives the wizard's actions page through its controls and compares what it saves with the
 * definition it was loaded from. The usual path is to set up a definition, open a page on it, type
 * or click, then save into a fresh definition or validate. Expiration and repeats are single words
 * that hold a switch or choice in the high bits and minutes below, so many tests are about how
 * such words load, show, clamp and survive. The message boxes are recorded by the fixture, and
 * modal dialogs are answered by a callback queued before the call that opens them.
 */
#include "console/alarms/ui/CAlarmActionsPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/sms/ui/CGsmAddressBookDlg.h"
#include "console/alarms/ui/tests/AlarmWizardFixture.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/OwnFileDialog.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_actions_page_test {

using Page = CAlarmActionsPage;
using ui::test::OnNextModal;

class CAlarmActionsPageTest : public test::AlarmWizardFixture {
protected:
    std::unique_ptr<Page> Open(const CAlarmDefinition& alarm) { return OpenPage<Page>(alarm); }
    // The page saves into a newly constructed definition, so a value it fails to write shows up as
    // the default and not as the loaded one.
    static CAlarmDefinition Saved(const Page& page) { return SavedBy(page); }
    static QString Text(const Page& page, int id) { return Get<QLineEdit>(page, id)->text(); }
    // Sends real key presses, so the field's own input rules apply, which setting the text would
    // pass by. An empty text just clears the field.
    static void Type(const Page& page, int id, const QString& text)
    {
        auto* edit = Get<QLineEdit>(page, id);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static bool Checked(const Page& page, int id) { return Get<QAbstractButton>(page, id)->isChecked(); }
    static bool EnabledControl(const Page& page, int id) { return page.GetDlgItem(id)->isEnabled(); }
    static QStringList Items(const QComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items.append(combo.itemText(i));
        return items;
    }
};

// The minutes fields and the recipient list stand beside texts that were
// not their labels, so a screen reader named none of them.
TEST_F(CAlarmActionsPageTest, AScreenReaderNamesEveryField)
{
    const auto page = Open(CAlarmDefinition());
    // The audit returns its findings as text, so a failure prints them.
    EXPECT_EQ(ui::test::AccessibleFaults(*page), "");
}

TEST_F(CAlarmActionsPageTest, TheExpirationWordLoadsAsSwitchAndMinutes)
{
    CAlarmDefinition alarm;
    // The top bit is the switch and the rest the minutes: 0x8000003C is on with 0x3C, that is 60.
    alarm.SetExpiration(0x8000003C);
    auto page = Open(alarm);
    EXPECT_TRUE(Checked(*page, Page::IDC_EXPIRATION));
    EXPECT_EQ(Text(*page, Page::IDC_EXPIRATION_MINUTES), QStringLiteral("60"));
    EXPECT_TRUE(EnabledControl(*page, Page::IDC_EXPIRATION_MINUTES));

    alarm.SetExpiration(0);
    page = Open(alarm);
    // The word 0 is off with 0 minutes, yet the field shows 1, the lowest value of the arrows.
    EXPECT_FALSE(Checked(*page, Page::IDC_EXPIRATION));
    EXPECT_EQ(Text(*page, Page::IDC_EXPIRATION_MINUTES), QStringLiteral("1"));
    for (const int id : { Page::IDC_EXPIRATION_TEXT, Page::IDC_EXPIRATION_MINUTES, Page::IDC_EXPIRATION_SPIN,
             Page::IDC_EXPIRATION_UNIT })
        EXPECT_FALSE(EnabledControl(*page, id)) << id;
    // Switching on makes the shown minute count, so the loaded 0 becomes 0x80000001 and not
    // 0x80000000.
    Get<QCheckBox>(*page, Page::IDC_EXPIRATION)->click();
    EXPECT_TRUE(EnabledControl(*page, Page::IDC_EXPIRATION_SPIN));
    EXPECT_EQ(Saved(*page).GetExpiration(), 0x80000001u);
}

TEST_F(CAlarmActionsPageTest, MinutesShowInTheArrowsRangeAndSaveClampedToTheirWord)
{
    // One repeats word, what the page shows for it, what is typed over it and the word saved
    // afterwards.
    struct Row {
        std::uint32_t repeats;
        const char* shown;
        int choice;
        const char* typed; // null: saved as loaded
        std::uint32_t saved;
    };
    // 0x40000000 is once only, 0x80000000 not more than, and neither bit every time. With both
    // bits set, 0xC0000010 loads as not more than and is saved as 0x80000010. The minutes have 28
    // bits: 268435456 is one too many and is saved as 0x0FFFFFFF, as is a number too long for 64
    // bits. An emptied field saves 0 minutes, and an untouched 0x0FFFFFFF shows 9999 but is saved
    // unchanged.
    const Row rows[] = {
        { 0x40000005, "5", Page::kOnceOnly, nullptr, 0x40000005 },
        { 0xC0000010, "16", Page::kNotMoreThan, nullptr, 0x80000010 },
        { 0x8000000A, "10", Page::kNotMoreThan, "12000", 0x80000000 | 12000 },
        { 0x00000000, "1", Page::kEveryTime, "268435456", 0x0FFFFFFF },
        { 0x00000000, "1", Page::kEveryTime, "99999999999999999999999", 0x0FFFFFFF },
        { 0x8000000A, "10", Page::kNotMoreThan, "", 0x80000000 },
        { 0x0FFFFFFF, "9999", Page::kEveryTime, nullptr, 0x0FFFFFFF },
    };
    for (const Row& row : rows) {
        CAlarmDefinition alarm;
        alarm.SetRepeats(row.repeats);
        const auto page = Open(alarm);
        EXPECT_EQ(Text(*page, Page::IDC_REPEAT_MINUTES), QLatin1StringView(row.shown)) << row.repeats;
        // Indexed by the row's choice, so the buttons must stand in the order of the values
        // kEveryTime, kNotMoreThan and kOnceOnly.
        const int radios[] = { Page::IDC_EVERY_TIME, Page::IDC_NOT_MORE_THAN, Page::IDC_ONCE_ONLY };
        EXPECT_TRUE(Checked(*page, radios[row.choice])) << row.repeats;
        EXPECT_TRUE(EnabledControl(*page, Page::IDC_REPEAT_MINUTES)) << "never disabled";
        if (row.typed != nullptr)
            Type(*page, Page::IDC_REPEAT_MINUTES, QString::fromLatin1(row.typed));
        EXPECT_EQ(Saved(*page).GetRepeats(), row.saved) << row.repeats << " " << (row.typed ? row.typed : "");
    }

    CAlarmDefinition alarm;
    alarm.SetExpiration(0x80000000 | 12000);
    auto page = Open(alarm);
    EXPECT_EQ(Text(*page, Page::IDC_EXPIRATION_MINUTES), QStringLiteral("9999"));
    // Typing may exceed the 9999 the arrows stop at; the save keeps 12000. Expiration has 31 bits
    // for its minutes, three more than repeats, so 4294967295 is cut to 0x7FFFFFFF and the switch
    // bit makes it 0xFFFFFFFF.
    Type(*page, Page::IDC_EXPIRATION_MINUTES, QStringLiteral("12000"));
    EXPECT_EQ(Saved(*page).GetExpiration(), 0x80000000u | 12000);
    Type(*page, Page::IDC_EXPIRATION_MINUTES, QStringLiteral("4294967295"));
    EXPECT_EQ(Saved(*page).GetExpiration(), 0xFFFFFFFFu) << "the minutes stop at 0x7FFFFFFF";
    Type(*page, Page::IDC_EXPIRATION_MINUTES, QStringLiteral("12a3"));
    EXPECT_EQ(Text(*page, Page::IDC_EXPIRATION_MINUTES), QStringLiteral("123")) << "digits only";
}

// Minutes outside the arrows' range show clamped; while their field, switch
// and choice stay as loaded they are stored as they were (0 minutes in use
// never expires and always repeats, where 1 would expire and wait after a
// minute).
TEST_F(CAlarmActionsPageTest, MinutesLeftAsLoadedAreStoredAsTheyWere)
{
    // Pairs of expiration and repeats. They cover minutes above 9999, 0 minutes in use, and the
    // largest counts with the switch off and on. 0x3000003C has two bits set that belong neither
    // to the choice nor to the 28 bits of minutes, and these must survive as well.
    const std::pair<std::uint32_t, std::uint32_t> words[] = {
        { 0x80000000 | 12000, 0x80000000 | 20000 },
        { 0x80000000, 0x80000000 },
        { 0, 0x40000000 },
        { 0x7FFFFFFF, 0x3000003C },
        { 0xFFFFFFFF, 0x4FFFFFFF },
    };
    for (const auto& [expiration, repeats] : words) {
        CAlarmDefinition alarm;
        alarm.SetExpiration(expiration);
        alarm.SetRepeats(repeats);
        const auto page = Open(alarm);
        // Validation accepts these words although some have minutes in use outside 1 to 9999,
        // because nothing on the page was changed.
        EXPECT_TRUE(page->Validate()) << expiration;
        const CAlarmDefinition saved = Saved(*page);
        EXPECT_EQ(saved.GetExpiration(), expiration);
        EXPECT_EQ(saved.GetRepeats(), repeats) << expiration;
    }

    // A changed switch or choice stores the minutes shown.
    CAlarmDefinition alarm;
    // Without the top bit this is 12000 minutes switched off, shown as 9999. Switching it on
    // stores 9999. The repeats word has 0 minutes and shows 1, so choosing once only gives
    // 0x40000001.
    alarm.SetExpiration(12000);
    alarm.SetRepeats(0x80000000);
    const auto page = Open(alarm);
    Get<QCheckBox>(*page, Page::IDC_EXPIRATION)->click();
    Get<QRadioButton>(*page, Page::IDC_ONCE_ONLY)->click();
    const CAlarmDefinition saved = Saved(*page);
    EXPECT_EQ(saved.GetExpiration(), 0x80000000u | 9999);
    EXPECT_EQ(saved.GetRepeats(), 0x40000001u);
}

TEST_F(CAlarmActionsPageTest, SwitchesRoundTripAndTheClientScriptGatesSmtp)
{
    CAlarmDefinition alarm;
    // The event log and MAPI mail are left out on purpose of the loop: they must come back false
    // below, which would reveal a check box tied to the wrong setter.
    for (auto set :
        { &CAlarmDefinition::SetArchive, &CAlarmDefinition::SetLogfile, &CAlarmDefinition::SetRunClientScript,
            &CAlarmDefinition::SetSmtpMail, &CAlarmDefinition::SetSms, &CAlarmDefinition::SetRunAgentScript })
        (alarm.*set)(true);
    alarm.SetSmsAddress(QStringLiteral("+41 79"));
    alarm.SetSoundFile(QStringLiteral("/usr/share/sounds/alert.wav"));
    const auto page = Open(alarm);
    EXPECT_TRUE(EnabledControl(*page, Page::IDC_SMTP));
    // A sound file is set but playing it is not switched on, and the button follows the switch.
    EXPECT_FALSE(EnabledControl(*page, Page::IDC_SOUND_BUTTON)) << "no sound to play";
    EXPECT_FALSE(Get<QLabel>(*page, Page::IDC_SIMPLE_NOTE)->isVisible());
    // Switching the client script off disables the SMTP box without unticking it, so the mail
    // setting is still saved as true.
    Get<QCheckBox>(*page, Page::IDC_CLIENT_SCRIPT)->click();
    EXPECT_FALSE(EnabledControl(*page, Page::IDC_SMTP));
    EXPECT_TRUE(Checked(*page, Page::IDC_SMTP)) << "the check mark stays";
    const CAlarmDefinition saved = Saved(*page);
    EXPECT_TRUE(saved.GetArchive());
    EXPECT_FALSE(saved.GetEventLog());
    EXPECT_TRUE(saved.GetLogfile());
    EXPECT_FALSE(saved.GetRunClientScript());
    EXPECT_TRUE(saved.GetSmtpMail());
    EXPECT_TRUE(saved.GetSms());
    EXPECT_TRUE(saved.GetRunAgentScript());
    EXPECT_FALSE(saved.GetMapiMail());
    EXPECT_EQ(saved.GetSmsAddress(), QStringLiteral("+41 79"));
    EXPECT_EQ(saved.GetSoundFile(), QStringLiteral("/usr/share/sounds/alert.wav"));
    // SMS is on here, and it passes because a recipient is given.
    EXPECT_TRUE(page->Validate());
}

// A count in use outside the arrows' range would load back as another
// (nothing as 1, 12000 as 9999), and an unchanged save would then store
// that: OK refuses it. A count not in use is saved as typed.
TEST_F(CAlarmActionsPageTest, OkRefusesMinutesInUseOutsideTheArrowsRange)
{
    CAlarmDefinition alarm;
    // Both counts start at 60 minutes and in use, so each row's typed text is the sole reason for
    // a refusal.
    alarm.SetExpiration(0x8000003C);
    alarm.SetRepeats(0x8000003C);
    // The recorder writes a box as its kind, caption and text; %1 takes the caption, which tells
    // which of the two fields was refused.
    const QString refusal = QStringLiteral("error:%1|The number of minutes must be between 1 and 9999.");
    struct Row {
        int field;
        const char* typed;
        const char* caption; // null: accepted
    };
    // The limits themselves, 1 and 9999, are accepted. Saving would take 12000 as it is, so the
    // range is enforced by validation and not by the save.
    const Row rows[] = {
        { Page::IDC_EXPIRATION_MINUTES, "", "Expiration" },
        { Page::IDC_EXPIRATION_MINUTES, "0", "Expiration" },
        { Page::IDC_EXPIRATION_MINUTES, "12000", "Expiration" },
        { Page::IDC_EXPIRATION_MINUTES, "9999", nullptr },
        { Page::IDC_REPEAT_MINUTES, "", "Repeats" },
        { Page::IDC_REPEAT_MINUTES, "10000", "Repeats" },
        { Page::IDC_REPEAT_MINUTES, "1", nullptr },
    };
    for (const Row& row : rows) {
        // The boxes are kept across pages, so they are cleared for each row or an earlier refusal
        // would be counted again.
        m_boxes.Clear();
        const auto page = Open(alarm);
        Type(*page, row.field, QString::fromLatin1(row.typed));
        EXPECT_EQ(page->Validate(), row.caption == nullptr) << row.field << " " << row.typed;
        EXPECT_EQ(m_boxes.boxes(),
            row.caption == nullptr ? QStringList() : QStringList { refusal.arg(QLatin1StringView(row.caption)) })
            << row.field << " " << row.typed;
    }

    // Not in use: expiration off, repeats every time.
    alarm.SetExpiration(0x3C);
    alarm.SetRepeats(0x3C);
    m_boxes.Clear();
    const auto page = Open(alarm);
    Type(*page, Page::IDC_EXPIRATION_MINUTES, QString());
    Type(*page, Page::IDC_REPEAT_MINUTES, QString());
    EXPECT_TRUE(page->Validate());
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(CAlarmActionsPageTest, SmsNeedsARecipient)
{
    CAlarmDefinition alarm;
    alarm.SetSms(true);
    // Blanks alone count as no recipient.
    alarm.SetSmsAddress(QStringLiteral("   "));
    auto page = Open(alarm);
    EXPECT_FALSE(page->Validate());
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:SMS|To send a SMS message the SMS Recipient field must be specified.") });
    // With SMS off the recipient no longer matters, so an empty one is accepted.
    Get<QCheckBox>(*page, Page::IDC_SMS)->click();
    Get<QComboBox>(*page, Page::IDC_SMS_RECIPIENT)->setCurrentText(QString());
    EXPECT_TRUE(page->Validate());
}

TEST_F(CAlarmActionsPageTest, RecipientsComeFromTheBookAndATypedOneStaysListed)
{
    // Saved as Ops, Duty but listed as Duty, Ops after an empty entry, so the expected lists are
    // in sorted order.
    SaveBook({ { QStringLiteral("Ops"), QStringLiteral("+41") }, { QStringLiteral("Duty"), QStringLiteral("+42") } });
    CAlarmDefinition alarm;
    alarm.SetSmsAddress(QStringLiteral("Night"));
    const auto page = Open(alarm);
    auto* recipient = Get<QComboBox>(*page, Page::IDC_SMS_RECIPIENT);
    EXPECT_EQ(Items(*recipient), (QStringList { QString(), QStringLiteral("Duty"), QStringLiteral("Ops") }));
    // A loaded recipient that the book lacks is shown as the current text without being put in the
    // list.
    EXPECT_EQ(recipient->currentText(), QStringLiteral("Night"));
    recipient->setCurrentText(QStringLiteral("+43 typed"));
    // Queued first, because the next call opens the dialog and does not return until it is closed.
    OnNextModal<CGsmAddressBookDlg>([](CGsmAddressBookDlg& dialog) { dialog.reject(); });
    page->OnGsmAddresses();
    // Coming back from the dialog fills the list anew, even after a cancel. The typed recipient
    // now stands right after the empty entry and remains the current text.
    EXPECT_EQ(Items(*recipient),
        (QStringList { QString(), QStringLiteral("+43 typed"), QStringLiteral("Duty"), QStringLiteral("Ops") }));
    EXPECT_EQ(recipient->currentText(), QStringLiteral("+43 typed"));
}

TEST_F(CAlarmActionsPageTest, ATypedRecipientIsSavedAsTypedNotCompletedFromTheBook)
{
    SaveBook({ { QStringLiteral("Duty"), QStringLiteral("+42") } });
    CAlarmDefinition alarm;
    alarm.SetSms(true);
    const auto page = Open(alarm);
    // Typing "du" matches the start of Duty without regard to case, so a combo that completes its
    // text would replace it.
    ui::test::TypeIntoCombo(*Get<QComboBox>(*page, Page::IDC_SMS_RECIPIENT), QStringLiteral("du"));
    EXPECT_EQ(Saved(*page).GetSmsAddress(), QStringLiteral("du")) << "not the offered Duty";
}

TEST_F(CAlarmActionsPageTest, GsmAddressesShowTheBookWithoutEditingToAUserWhoMayNotEditIt)
{
    // Ann may define alarms here, but her profile does not let her edit the
    // GSM address book.
    SaveBook({ { QStringLiteral("Ops"), QStringLiteral("+41") } });
    const QByteArray stored = ReadAreaFile(definitions::kSystemArea, QStringLiteral("GSM Address Book.txt"));
    // Without this, the comparison at the end could succeed on two empty reads.
    ASSERT_FALSE(stored.isEmpty());
    const auto page = Open(CAlarmDefinition());
    QStringList shown;
    // Starts as true so that the later check fails if the callback never ran.
    bool okEnabled = true;
    QList<bool> editing;
    OnNextModal<CGsmAddressBookDlg>([&](CGsmAddressBookDlg& dialog) {
        shown = dialog.List()->GetItemsToArray(0);
        // A row is selected first, so the commands cannot be disabled merely for lack of a
        // selection.
        dialog.List()->SelectItem(0, true);
        for (const int command : { CGsmAddressBookDlg::ID_NEW, CGsmAddressBookDlg::ID_COPY,
                 CGsmAddressBookDlg::ID_PROPERTIES, CGsmAddressBookDlg::ID_DELETE })
            editing << Enabled(dialog, command);
        okEnabled = dialog.GetDlgItem(CGsmAddressBookDlg::IDOK)->isEnabled();
        // Delete as its key would, then OK: nothing may go to the file.
        m_boxes.AnswerEvery(BoxAnswer::Yes);
        dialog.Commands().Action(CGsmAddressBookDlg::ID_DELETE)->trigger();
        dialog.accept();
        // Should accepting leave the dialog open, it is rejected here; otherwise its modal loop
        // would never end and the test would hang.
        if (dialog.isVisible())
            dialog.reject();
    });
    page->OnGsmAddresses();
    EXPECT_EQ(shown, QStringList { QStringLiteral("Ops") });
    EXPECT_EQ(editing, (QList<bool> { false, false, false, false }));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(ReadAreaFile(definitions::kSystemArea, QStringLiteral("GSM Address Book.txt")), stored);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(CAlarmActionsPageTest, TheSoundFileIsChosenFromWaveFiles)
{
    CAlarmDefinition alarm;
    alarm.SetPlaySound(true);
    alarm.SetSoundFile(QStringLiteral("/sounds/old.wav"));
    const auto page = Open(alarm);
    ASSERT_TRUE(EnabledControl(*page, Page::IDC_SOUND_BUTTON));
    QStringList filters;
    // No chooser is set in the context yet, so this goes through the page's own file dialog.
    OnNextModal<ui::COwnFileDialog>([&](ui::COwnFileDialog& dialog) {
        filters = dialog.nameFilters();
        dialog.reject();
    });
    page->OnChooseSound();
    EXPECT_EQ(filters, QStringList { QStringLiteral("Wave files (*.WAV)") });
    EXPECT_TRUE(m_sounds.played.isEmpty()) << "nothing chosen, nothing played";
    EXPECT_EQ(page->SoundFile(), QStringLiteral("/sounds/old.wav")) << "cancelled";

    QString offered;
    // Set on the context after the page was made, and still used, so the page looks the chooser up
    // at the moment of choosing. It takes the place of the file dialog and records which file it
    // was offered.
    m_alarms.chooseSound = [&offered](QWidget*, const QString& current) {
        offered = current;
        return QStringLiteral("/sounds/a very long folder name/and another one/bell.wav");
    };
    page->OnChooseSound();
    EXPECT_EQ(offered, QStringLiteral("/sounds/old.wav"));
    EXPECT_EQ(
        m_sounds.played, QStringList { QStringLiteral("/sounds/a very long folder name/and another one/bell.wav") })
        << "played once";
    EXPECT_EQ(Saved(*page).GetSoundFile(), QStringLiteral("/sounds/a very long folder name/and another one/bell.wav"));
    // The label shows a shortened path with an ellipsis (U+2026), while the save above returns the
    // full one; the label's text must not be used as the file's path.
    const QString shown = Get<QLabel>(*page, Page::IDC_SOUND_FILE)->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/sounds/")) && shown.endsWith(QStringLiteral("bell.wav"))
        && shown.contains(QChar(0x2026)))
        << "shortened in the middle: " << shown.toStdString();
}

TEST_F(CAlarmActionsPageTest, TheSimpleInterfaceKeepsMailSmsAndScriptsOffButTheirValues)
{
    // Has to come before the page is made for the page to start in the simple interface.
    m_alarms.editors.simpleUi = true;
    CAlarmDefinition alarm;
    alarm.SetSmtpMail(true);
    alarm.SetRunClientScript(true);
    alarm.SetMapiMail(true);
    const auto page = Open(alarm);
    for (const int id :
        { Page::IDC_SMTP, Page::IDC_SMS, Page::IDC_MAPI, Page::IDC_CLIENT_SCRIPT, Page::IDC_AGENT_SCRIPT })
        EXPECT_FALSE(EnabledControl(*page, id)) << id;
    EXPECT_TRUE(EnabledControl(*page, Page::IDC_ARCHIVE));
    EXPECT_TRUE(Get<QLabel>(*page, Page::IDC_SIMPLE_NOTE)->isVisible());
    // Disabled boxes still save the values they were loaded with, so a definition made in the full
    // interface keeps its mail and script settings. SMS was never set and must stay false.
    const CAlarmDefinition saved = Saved(*page);
    EXPECT_TRUE(saved.GetSmtpMail());
    EXPECT_TRUE(saved.GetRunClientScript());
    EXPECT_TRUE(saved.GetMapiMail());
    EXPECT_FALSE(saved.GetSms());
}

} // namespace alarm_actions_page_test
} // namespace tw::alarms
