/*
 * Tests the alarm wizard from outside, as a user would meet it: a definition goes in, widgets are
 * set or clicked, OK is pressed, and the outcome is read from the dialog result, the wizard's
 * definition, the recorded message boxes and the stored page number. Message boxes take their
 * answers from a queue, so an answer has to be queued before the click that asks for it. Settings
 * and the simple interface flag are likewise set before a wizard is opened. The last two tests go
 * on through a definition list to the server and load the result into a second list.
 */
#include "console/alarms/ui/CAlarmCreate.h"

#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/ui/AlarmWizardCommand.h"
#include "console/alarms/ui/tests/AlarmWizardFixture.h"
#include "console/alarms/ui/tests/WizardDriving.h"
#include "console/definitions/tests/LoadedBack.h"
#include "console/display/DspGenericFormat.h"
#include "console/guiservices/CReportBrowser.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/grid/CColumnDefnGridWnd.h"
#include "console/ui/tests/FocusAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_create_test {

using Wizard = CAlarmCreate;
using ui::test::OnNextModal;

// Gathers the steps the tests share. The wizard helpers are static and work on whichever wizard
// they are given, while opening one and making an alarm use the alarm services and the clock
// inherited from the base.
class CAlarmCreateTest : public test::AlarmWizardFixture {
protected:
    // Shows the wizard without a modal loop, so the test keeps control and can click and check in
    // turn. Posted events are delivered by hand before returning, because no event loop runs in
    // between. The titles are those already taken by other alarms; allowOverwrite decides whether
    // a clash ends in an error or in a question.
    std::unique_ptr<Wizard> Open(
        const CAlarmDefinition& alarm, bool isNew, const QStringList& titles = {}, bool allowOverwrite = false)
    {
        auto wizard = std::make_unique<Wizard>(nullptr, alarm, isNew, titles, QStringList(), allowOverwrite, m_alarms);
        wizard->show();
        QCoreApplication::sendPostedEvents();
        return wizard;
    }
    // Starts from what InitNew fills in, including a title that is not blank, so OK is enabled
    // from the start. The user name and the clock's time end up in the alarm's comment, which is
    // why a test can expect a fixed line there.
    CAlarmDefinition NewAlarm() const
    {
        CAlarmDefinition alarm;
        alarm.InitNew(QStringLiteral("ann"), m_clock.now());
        return alarm;
    }
    // Writes to the General page's field and then delivers posted events, so that the state of the
    // OK button can be checked straight after the call.
    static void SetTitle(Wizard& wizard, const QString& title)
    {
        Get<QLineEdit>(wizard.GeneralPage(), CAlarmGeneralPage::IDC_TITLE)->setText(title);
        QCoreApplication::sendPostedEvents();
    }
    static QPushButton* Button(Wizard& wizard, int id) { return Get<QPushButton>(wizard, id); }
    // A click on a disabled button does nothing in Qt, so a test that expects acceptance also
    // proves that OK was enabled.
    static void Ok(Wizard& wizard) { Button(wizard, Wizard::IDOK)->click(); }
    // Plain text drops the report's markup, so expected sentences are written as a reader sees
    // them, angle brackets around the title included.
    static QString ReportText(Wizard& wizard) { return wizard.ReportPageWindow().Browser().View().toPlainText(); }
};

TEST_F(CAlarmCreateTest, EightPagesThatWrapAround)
{
    const auto wizard = Open(NewAlarm(), true);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("New Alarm"));
    EXPECT_EQ(wizard->GetGeometryKey(), Wizard::kGeometryKey);
    ASSERT_EQ(wizard->GetPageCount(), 8);
    EXPECT_EQ(wizard->GetPage(3), &wizard->EmailPage());
    EXPECT_EQ(wizard->GetPage(4), &wizard->DisplaysPage());
    EXPECT_EQ(wizard->GetActivePage(), 0);
    // Previous on page 0 goes to the last page, 7, and Next from there returns to 0.
    Button(*wizard, Wizard::IDC_PREV)->click();
    EXPECT_EQ(wizard->GetActivePage(), 7);
    EXPECT_TRUE(ReportText(*wizard).contains(QStringLiteral("This is a description of the Tarnwell alarm <New Alarm>")))
        << "the report describes what OK would store";
    Button(*wizard, Wizard::IDC_NEXT)->click();
    EXPECT_EQ(wizard->GetActivePage(), 0);
}

// The wizard opens on the title; on every page Tab runs through the page's
// controls before the wizard's buttons and leaves each text of several
// lines (the scripts' texts keep Tab as a character), and the Actions page
// runs down its left column before its right one.
TEST_F(CAlarmCreateTest, TabRunsThroughEachPageAndOutOfItsTexts)
{
    // Built here and not through Open, which would already show it: OpenForKeyboard receives the
    // wizard still hidden.
    auto wizard = std::make_unique<Wizard>(nullptr, NewAlarm(), true, QStringList(), QStringList(), false, m_alarms);
    ASSERT_TRUE(ui::test::OpenForKeyboard(*wizard));
    EXPECT_EQ(wizard->focusWidget(), Get<QLineEdit>(wizard->GeneralPage(), CAlarmGeneralPage::IDC_TITLE));
    // Controls are found by object name, which is the control's number written as text. Going
    // through ControlName keeps the expected findings in step with the names the audit itself
    // prints.
    const auto name = [&wizard](int page, const char* id) {
        return ui::test::ControlName(wizard->GetPage(page)->findChild<QWidget*>(QString::fromLatin1(id)));
    };
    // The findings that are accepted on purpose. Each must match the audit's wording exactly, so
    // renaming one of these controls or changing the tab order means changing this list as well.
    const QStringList kept = { QStringLiteral("Tab: Run script -> Expiration goes back"),
        QStringLiteral("Tab: Never - runs once only -> ") + name(2, "1041") + QStringLiteral(" goes back"),
        QStringLiteral("Tab stays in ") + name(5, "1040") };
    for (int page = 0; page < wizard->GetPageCount(); ++page) {
        wizard->SetActivePage(page);
        EXPECT_EQ(ui::test::FocusFaults(*wizard, kept), "") << page;
    }
}

// The simple interface leaves out pages, so indexes shift: Displays moves from 4 to 3 and the
// report from 7 to 4. A page number is therefore only meaningful for the interface it was stored
// under.
TEST_F(CAlarmCreateTest, TheSimpleInterfaceHasFivePagesAndStoresNoPage)
{
    m_alarms.editors.simpleUi = true;
    // A valid page of the full wizard but beyond the simple one's range of 0 to 4.
    m_settings.SetInt(QString::fromLatin1(Wizard::kPageKey), 7);
    const auto wizard = Open(NewAlarm(), true);
    ASSERT_EQ(wizard->GetPageCount(), 5);
    EXPECT_EQ(wizard->GetPage(3), &wizard->DisplaysPage());
    EXPECT_EQ(wizard->ReportPage(), 4);
    EXPECT_EQ(wizard->GetActivePage(), 0) << "7 is no page of five";
    EXPECT_FALSE(wizard->EmailPage().isVisible());
    // Leaves on a page other than the stored one; had OK stored the page, the setting would now
    // read 4 and not 7.
    wizard->SetActivePage(4);
    Ok(*wizard);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // The fallback of -5 is no value the test stores, so a missing setting cannot pass for a kept
    // one.
    EXPECT_EQ(m_settings.GetInt(QString::fromLatin1(Wizard::kPageKey), -5), 7);
}

// Covers both ends of the remembered page: it is read when the wizard opens and written when OK
// succeeds, but not on Cancel.
TEST_F(CAlarmCreateTest, TheStoredPageOpensAndTheReportShowsAtOnce)
{
    m_settings.SetInt(QString::fromLatin1(Wizard::kPageKey), 7);
    // Page 7 is the report. Opening straight on it involves no page change by the user, so the
    // text has to be there without one.
    auto wizard = Open(NewAlarm(), true);
    EXPECT_EQ(wizard->GetActivePage(), 7);
    EXPECT_FALSE(ReportText(*wizard).contains(QStringLiteral("Ready")));
    EXPECT_TRUE(ReportText(*wizard).contains(QStringLiteral("Corrective action may be required.")));
    wizard->SetActivePage(2);
    Ok(*wizard);
    EXPECT_EQ(m_settings.GetInt(QString::fromLatin1(Wizard::kPageKey), -5), 2);

    // A negative number is no page either and falls back to 0.
    m_settings.SetInt(QString::fromLatin1(Wizard::kPageKey), -1);
    wizard = Open(NewAlarm(), true);
    EXPECT_EQ(wizard->GetActivePage(), 0);
    // Moves away from page 0 before the Cancel, so a wrongly stored page would show as 5.
    wizard->SetActivePage(5);
    wizard->reject();
    EXPECT_EQ(m_settings.GetInt(QString::fromLatin1(Wizard::kPageKey), -5), -1) << "Cancel stores nothing";
}

TEST_F(CAlarmCreateTest, OkNeedsATitleThatIsNotBlank)
{
    const auto wizard = Open(NewAlarm(), true);
    EXPECT_TRUE(Button(*wizard, Wizard::IDOK)->isVisible());
    EXPECT_TRUE(Button(*wizard, Wizard::IDOK)->isEnabled());
    // Blanks alone do not count as a title, while blanks before a letter do no harm, as the next
    // title shows.
    SetTitle(*wizard, QStringLiteral("   "));
    EXPECT_FALSE(Button(*wizard, Wizard::IDOK)->isEnabled());
    SetTitle(*wizard, QStringLiteral("  x"));
    EXPECT_TRUE(Button(*wizard, Wizard::IDOK)->isEnabled());
}

// A clash is refused outright here because allowOverwrite keeps its default of false. The
// comparison respects case: beside "Memory", the title "memory" is free.
TEST_F(CAlarmCreateTest, TitlesAreUniqueWithCaseAndAnUnchangedOneIsNotChecked)
{
    const QStringList titles { QStringLiteral("Disk"), QStringLiteral("Memory") };
    auto wizard = Open(NewAlarm(), true, titles);
    SetTitle(*wizard, QStringLiteral("Memory"));
    // Leaves the title's page first, so that the refusal can be seen to bring the user back to it.
    wizard->SetActivePage(4);
    Ok(*wizard);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Error|This title is already in use - enter a unqiue title.") });
    EXPECT_EQ(wizard->GetActivePage(), 0);
    EXPECT_NE(wizard->result(), QDialog::Accepted);
    SetTitle(*wizard, QStringLiteral("memory"));
    Ok(*wizard);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(wizard->GetDefinition().GetTitle(), QStringLiteral("memory"));

    // An existing alarm finds its own title among those in use. As the title has not changed, OK
    // must neither complain nor ask.
    CAlarmDefinition stored = NewAlarm();
    stored.SetTitle(QStringLiteral("Disk"));
    // Drops the error recorded for the first wizard, so the empty list below speaks for the second
    // one alone.
    m_boxes.Clear();
    wizard = Open(stored, false, titles);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Modify Alarm"));
    Ok(*wizard);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

// OK settles the title first and validates the pages after it. When a page fails, the wizard stays
// open with its definition untouched, and the earlier Yes does not carry over to the next OK. The
// unchanged title is still checked here, because the alarm is opened as a new one.
TEST_F(CAlarmCreateTest, AFailedPageKeepsTheDefinitionAndTheOverwriteIsAskedAgain)
{
    CAlarmDefinition alarm = NewAlarm();
    alarm.SetTitle(QStringLiteral("Disk"));
    // SMS is switched on with no recipient, which makes the Actions page fail its validation.
    alarm.SetSms(true);
    const auto wizard = Open(alarm, true, { QStringLiteral("Disk") }, true);
    // Starts on neither the title's page nor the failing one, so the jump to page 2 can only come
    // from the failed validation.
    wizard->SetActivePage(1);
    m_boxes.Answer({ BoxAnswer::Yes });
    Ok(*wizard);
    EXPECT_EQ(m_boxes.boxes(),
        (QStringList {
            QStringLiteral("question:Title in Use|This title is already in use - overwrite the existing alarm "
                           "definition?"),
            QStringLiteral("error:SMS|To send a SMS message the SMS Recipient field must be specified.") }));
    EXPECT_EQ(wizard->GetActivePage(), 2);
    EXPECT_NE(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(wizard->GetDefinition().GetTitle(), QStringLiteral("Disk"));
    EXPECT_TRUE(wizard->GetDefinition().GetSmsAddress().isEmpty());
    EXPECT_EQ(wizard->GetDefinition().GetClientScript(), alarm.GetClientScript()) << "nothing rebuilt";

    m_boxes.Clear();
    // The recipient is now filled in, so only the overwrite question can hold OK back. Answering
    // No ends the attempt after that one box.
    m_boxes.Answer({ BoxAnswer::No });
    Get<QComboBox>(wizard->ActionsPage(), CAlarmActionsPage::IDC_SMS_RECIPIENT)->setCurrentText(QStringLiteral("+41"));
    Ok(*wizard);
    EXPECT_EQ(m_boxes.boxes().size(), 1) << "asked again";
    EXPECT_FALSE(wizard->IsOverwrite());
    EXPECT_NE(wizard->result(), QDialog::Accepted);
    // The same click with Yes now passes both the question and the pages, and the new recipient
    // reaches the definition.
    m_boxes.Answer({ BoxAnswer::Yes });
    Ok(*wizard);
    EXPECT_TRUE(wizard->IsOverwrite());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(wizard->GetDefinition().GetSmsAddress(), QStringLiteral("+41"));
}

// Fills the definition with values from many places, edits just two of them, and checks what OK
// makes of the rest. Fields that the wizard has to carry over by itself are the ones at risk: a
// field added to the definition without being carried over is lost on every OK.
TEST_F(CAlarmCreateTest, OkRebuildsFromThePagesAndKeepsWhatNoPageShows)
{
    CAlarmDefinition alarm = NewAlarm();
    alarm.SetTitle(QStringLiteral("Disk"));
    alarm.SetAgentScript(kMVS, { QStringLiteral("//MVS JOB") });
    alarm.SetAgentScript(kTandem, { QStringLiteral("TACL") });
    // A different seal for each platform, so that seals swapped between platforms would be noticed
    // as well as lost ones.
    for (int platform = 0; platform < kPlatformCount; ++platform)
        alarm.SetScriptSeal(AgentPlatform(platform), QStringLiteral("seal %1").arg(platform));
    // Set to the opposite of its default on purpose: the result reads false, which shows that OK
    // builds a fresh definition and does not patch the loaded one.
    alarm.SetReservedA(true);
    alarm.GetMailRules().append(QStringLiteral("1 1111111 0000 2359 00 ops"));
    alarm.SetDisplays({ QStringLiteral("Services") });
    CCriterion criterion;
    criterion.SetColumnTitle(QStringLiteral("Status")).SetEnabled(true).SetDisplayType(2);
    // Test numbers count from 0 here. This criterion must come back under the same number,
    // together with the flags of its test.
    alarm.AddCriterion(4, criterion);
    alarm.SetRaiseMode(5);
    const auto wizard = Open(alarm, false, { QStringLiteral("Disk") });
    Get<QPlainTextEdit>(wizard->ClientScriptPage(), CAlarmScriptPage::IDC_CLIENT_OR_AS400)
        ->setPlainText(QStringLiteral("print 1;"));
    // A click toggles the box, so this turns archiving on, given that the alarm starts with it
    // off.
    Get<QCheckBox>(wizard->ActionsPage(), CAlarmActionsPage::IDC_ARCHIVE)->click();
    Ok(*wizard);
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    const CAlarmDefinition& result = wizard->GetDefinition();
    EXPECT_EQ(result.GetClientScript(), QStringList { QStringLiteral("print 1;") });
    EXPECT_TRUE(result.GetArchive());
    EXPECT_EQ(result.GetAgentScript(kMVS), alarm.GetAgentScript(kMVS));
    EXPECT_EQ(result.GetAgentScript(kTandem), alarm.GetAgentScript(kTandem));
    EXPECT_EQ(result.GetAgentScript(kUNIX), alarm.GetAgentScript(kUNIX));
    for (int platform = 0; platform < kPlatformCount; ++platform)
        EXPECT_EQ(result.GetScriptSeal(AgentPlatform(platform)), QStringLiteral("seal %1").arg(platform));
    EXPECT_FALSE(result.GetReservedA()) << "no page edits it; it returns to its default";
    EXPECT_EQ(result.GetMailRules(), alarm.GetMailRules());
    EXPECT_EQ(result.GetDisplays(), alarm.GetDisplays());
    EXPECT_EQ(result.GetRaiseMode(), 5u);
    EXPECT_EQ(result.GetCriteriaCount(4), 1);
    EXPECT_EQ(result.GetTestFlags(4), alarm.GetTestFlags(4));
    EXPECT_EQ(result.GetComment(), alarm.GetComment());
}

// With no e-mail or script pages to read from, OK has to take these fields from the definition it
// was given; otherwise a user of the simple interface would wipe them by pressing OK.
TEST_F(CAlarmCreateTest, TheSimpleInterfaceKeepsTheMailAndScriptsOfTheDefinition)
{
    m_alarms.editors.simpleUi = true;
    CAlarmDefinition alarm = NewAlarm();
    alarm.SetMailSubject(QStringLiteral("Disk"));
    alarm.SetMailText({ QStringLiteral("Full") });
    alarm.SetMailAllMatching(true);
    // The rule ends after its separator, so its address is empty.
    alarm.GetMailRules().append(QStringLiteral("1 1111111 0000 2359 00 "));
    alarm.SetClientScript({ QStringLiteral("print 1;") });
    alarm.SetAgentScript(kWindows, { QStringLiteral("print 2;") });
    const auto wizard = Open(alarm, true);
    Ok(*wizard);
    ASSERT_EQ(wizard->result(), QDialog::Accepted) << "the e-mail rule without an address is not validated";
    const CAlarmDefinition& result = wizard->GetDefinition();
    EXPECT_EQ(result.GetMailSubject(), QStringLiteral("Disk"));
    EXPECT_EQ(result.GetMailText(), QStringList { QStringLiteral("Full") });
    EXPECT_TRUE(result.GetMailAllMatching());
    EXPECT_EQ(result.GetMailRules(), alarm.GetMailRules());
    EXPECT_EQ(result.GetClientScript(), alarm.GetClientScript());
    EXPECT_EQ(result.GetAgentScript(kWindows), alarm.GetAgentScript(kWindows));
}

TEST_F(CAlarmCreateTest, NewFromTheAlarmListIsSavedOnTheServerAndReadBackEqual)
{
    // Registering the editor is what makes New() on the list open this wizard.
    AlarmWizardEditor editor(nullptr, m_alarms);
    m_fixed.Editors().add(definitions::kAlarmDefinitions, editor);
    CAlarmDefinitionList alarms(m_services, m_resolver);
    // Has to be set up before New(), which does not return until the modal wizard has closed. The
    // lambda runs while the wizard is open and ends by pressing OK.
    OnNextModal<Wizard>([](Wizard& wizard) {
        QCoreApplication::sendPostedEvents();
        // Characters with a meaning in markup, which have to survive saving and loading unchanged.
        SetTitle(wizard, QStringLiteral("Disk <C:> & more"));
        Get<QCheckBox>(wizard.ActionsPage(), CAlarmActionsPage::IDC_EVENT_LOG)->click();
        wizard.EmailPage().OnAdd();
        // The added rule is in row 1. Only the address is typed; the other parts of the stored
        // rule are the defaults of a new row.
        wizard.EmailPage().Grid().SetValue(1, CAlarmEmailPage::kAddress, QStringLiteral("ops@example.org"));
        Ok(wizard);
    });
    ASSERT_TRUE(alarms.New());
    ASSERT_EQ(alarms.GetCount(), 1);
    QString error;
    ASSERT_TRUE(alarms.Save(error)) << error.toStdString();

    CAlarmDefinitionList stored(m_services, m_resolver);
    // The second list starts empty, so whatever it holds afterwards came from the server and not
    // from the list that was saved.
    definitions::test::ExpectLoadsBackAlike(alarms, stored);
    ASSERT_EQ(stored.GetCount(), 1);
    const CAlarmDefinition& alarm = stored.GetAt(0);
    EXPECT_EQ(alarm.GetTitle(), QStringLiteral("Disk <C:> & more"));
    EXPECT_TRUE(alarm.GetEventLog());
    EXPECT_EQ(alarm.GetMailRules(), QStringList { QStringLiteral("1 1111111 0000 2359 00 ops@example.org") });
    EXPECT_EQ(alarm.GetComment(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
    // Test 7 was never touched. Its flags of 10 are "Do" (2) plus "All" (8), and they are kept
    // even for a test without criteria.
    EXPECT_EQ(alarm.GetTestFlags(7), 10u);
    // The editor is a local of this test, so its registration is taken back before the object goes
    // out of scope.
    m_fixed.Editors().remove(definitions::kAlarmDefinitions);
}

// Two clients change the same library: one saves an alarm while the other has its wizard open.
// Both alarms must be on the server at the end.
TEST_F(CAlarmCreateTest, TheAlarmWizardKeepsAnAlarmAnotherConsoleSavedWhileItWasOpen)
{
    display::CDspGenericFormat format;
    display::test::SetUpGeneric(format, Display(QStringLiteral("Services")));
    display::test::Reply(format, 0, QStringLiteral("srv1"), display::test::Lines({ "NA : sshd", "ST : Running", "@" }));
    const WizardDisplay display { format, { 0 }, QStringLiteral("Services"), QStringLiteral("Services"), 2 };
    // A second logged-on client with its own transport and services, so that its save reaches the
    // server independently of the first client.
    const auto other = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*other, QStringLiteral("ann"), QStringLiteral("host2")));
    definitions::AuthSvrFileTransport transport { *other };
    definitions::test::FixedServices fixed { &transport };
    CAlarmDefinitionList alarms(m_services, m_resolver);
    // Prepared before RunAlarmWizard, which runs the dialogs. The lambda is the other console's
    // part and happens in the middle of that run.
    test::FinishNextWizardAndEditor<Wizard>(QStringLiteral("Status"), [&](CAlarmFilterWizard&) {
        CAlarmDefinitionList theirs(fixed.Services(), m_resolver);
        CAlarmDefinition alarm = NewAlarm();
        alarm.SetTitle(QStringLiteral("Disks"));
        theirs.Add(alarm);
        QString error;
        ASSERT_TRUE(theirs.Save(error)) << error.toStdString();
        // Marked only after the save has succeeded, so the alarm is already on the server when the
        // change is announced.
        other->MarkLibraryChange(6, QStringLiteral("User: ann"));
    });
    ASSERT_TRUE(RunAlarmWizard(nullptr, display, alarms, m_alarms));

    // Reads the server's state afresh. Had the wizard's list simply replaced the library, one
    // title would come back and "Disks" would be gone.
    CAlarmDefinitionList stored(m_services, m_resolver);
    QString error;
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    QStringList titles;
    stored.GetTitles(titles);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], QStringLiteral("Disks"));
    // The first console's own list has taken in the other alarm too, and not just the server's
    // copy.
    EXPECT_EQ(alarms.GetCount(), 2);
}

} // namespace alarm_create_test
} // namespace tw::alarms
