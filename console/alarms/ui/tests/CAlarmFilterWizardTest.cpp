/*
 * Checks a wizard that makes a filter or an alarm from the rows selected in a display, and the
 * command that runs it and stores the filter. The fixture fills a format with three services; Open
 * shows the wizard without blocking, the tests set its fields, and Finish presses OK, after which
 * GetFilter or GetAlarm holds the result. The command tests call RunFilterWizard, which blocks in
 * its dialogs, so the code that drives them is set up beforehand. A second fixture adds another
 * console on the same server, to test how saving meets its changes and locks.
 */
#include "console/alarms/ui/CAlarmFilterWizard.h"

#include "console/alarms/FilterDefinitionList.h"
#include "console/alarms/ui/CFilterPropertySheet.h"
#include "console/alarms/ui/FilterWizardCommand.h"
#include "console/alarms/ui/tests/FilterEditorFixture.h"
#include "console/alarms/ui/tests/WizardDriving.h"
#include "console/display/CellPools.h"
#include "console/display/DspGenericFormat.h"
#include "console/ui/CMultiSelect.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_filter_wizard_test {

using ui::test::OnNextModal;

using Wizard = CAlarmFilterWizard;

class CAlarmFilterWizardTest : public test::FilterEditorFixture {
protected:
    void SetUp() override
    {
        FilterEditorFixture::SetUp();
        // The format is given its display before it takes a reply. Each @ ends an entry, and
        // Running comes twice so that the tests can see a repeated value offered once.
        display::test::SetUpGeneric(m_format, Display(QStringLiteral("Services")));
        display::test::Reply(m_format, 0, QStringLiteral("srv1"),
            display::test::Lines({ "NA : sshd", "ST : Running", "@", "NA : cron", "ST : Stopped", "@", "NA : ntpd",
                "ST : Running", "@" }));
    }
    WizardDisplay Display3() const
    {
        return { m_format, { 0, 1, 2 }, QStringLiteral("Services"), QStringLiteral("Services"), 2 };
    }
    std::unique_ptr<Wizard> Open(const WizardDisplay& display, bool alarm = false)
    {
        auto wizard = std::make_unique<Wizard>(nullptr, display, display.caption, alarm, m_services, m_boxes, nullptr);
        wizard->show();
        // Showing does not start a modal loop, so control comes back to the test. Posted events
        // are handed out here so that work queued by showing is done before the first check.
        QCoreApplication::sendPostedEvents();
        return wizard;
    }
    static void ChooseComparison(Wizard& wizard, const char* text)
    {
        auto* comparison = Get<QComboBox>(wizard, Wizard::IDC_COMPARISON);
        comparison->setCurrentIndex(comparison->findText(QLatin1StringView(text)));
        // Setting the index from code does not send Qt's activated signal as a user's choice does,
        // so the handler is called directly. The text must match an entry in full: findText gives
        // -1 otherwise, which leaves the box without a choice.
        wizard.OnComparisonChosen();
    }
    static QLineEdit* Strings(const Wizard& wizard) { return Get<QLineEdit>(wizard, Wizard::IDC_STRINGS); }
    // Presses OK and tells whether the wizard was accepted. When a check refuses, the wizard stays
    // open, so a test can change a field or queue another answer and call this again.
    static bool Finish(Wizard& wizard)
    {
        Get<QPushButton>(wizard, Wizard::IDOK)->click();
        return wizard.result() == QDialog::Accepted;
    }

    // Declared before the format, so it is taken before the format is built and released after the
    // format is destroyed.
    display::CellPoolLock m_lock;
    display::CDspGenericFormat m_format;
};

// The title sits in a group box and the column list under a text that was
// not its label: a screen reader named neither.
TEST_F(CAlarmFilterWizardTest, AScreenReaderNamesEveryField)
{
    for (const bool alarm : { false, true }) {
        const auto wizard = Open(Display3(), alarm);
        EXPECT_EQ(ui::test::AccessibleFaults(*wizard), "") << alarm;
    }
}

TEST_F(CAlarmFilterWizardTest, TheSelectedRowsGiveTheStringsAndTheListFlag)
{
    auto wizard = Open(Display3());
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Filter Wizard"));
    EXPECT_EQ(Get<QLineEdit>(*wizard, Wizard::IDC_TITLE)->text(), QStringLiteral("Services: <New Filter>"));
    // With three rows selected the list flag starts checked; the test with a single row sees it
    // unchecked.
    EXPECT_TRUE(Get<QCheckBox>(*wizard, Wizard::IDC_LIST)->isChecked());
    EXPECT_EQ(Get<QComboBox>(*wizard, Wizard::IDC_COMPARISON)->currentText(), QStringLiteral("Text: Contains"));
    EXPECT_EQ(Get<QLabel>(*wizard, Wizard::IDC_EXPLANATION)->text(),
        QStringLiteral("Matches if the column value contains one of the Strings to Test"));
    EXPECT_FALSE(Get<QPushButton>(*wizard, Wizard::IDOK)->isEnabled());
    EXPECT_FALSE(Strings(*wizard)->isEnabled());
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    // The rows hold Running, Stopped and Running. The strings take each value once, joined by a
    // semicolon.
    EXPECT_EQ(Strings(*wizard)->text(), QStringLiteral("Running;Stopped"));
    EXPECT_EQ(wizard->KnownValues(), (QStringList { QStringLiteral("Running"), QStringLiteral("Stopped") }));
    EXPECT_TRUE(Get<QPushButton>(*wizard, Wizard::IDOK)->isEnabled());

    ASSERT_TRUE(Finish(*wizard));
    const CFilterDefinition& filter = wizard->GetFilter();
    EXPECT_EQ(filter.GetTitle(), QStringLiteral("Services: <New Filter>"));
    EXPECT_EQ(filter.GetFlags(), 74U);
    EXPECT_EQ(filter.GetDisplays(), QStringList { QStringLiteral("Services") });
    EXPECT_EQ(
        filter.GetCommentLines(), QStringList { QStringLiteral("This filter created 2024-03-05 14:03:09 by ann") });
    ASSERT_EQ(filter.GetCriteriaCount(), 1);
    const CCriterion& criterion = filter.GetCriterion(0);
    EXPECT_EQ(criterion.GetValue(), QStringLiteral("Running;Stopped"));
    EXPECT_TRUE(criterion.IsValueList() && criterion.IsEnabled() && criterion.IsExactTitle());
    EXPECT_EQ(criterion.GetColumnTitle(), QStringLiteral("Status"));
    EXPECT_EQ(criterion.GetDisplayType(), 2U);
}

TEST_F(CAlarmFilterWizardTest, SuggestedTitlesAndTheHideFlags)
{
    auto wizard = Open(Display3());
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    auto* action = Get<QComboBox>(*wizard, Wizard::IDC_ACTION);
    action->setCurrentIndex(action->findText(QStringLiteral("Hide")));
    Strings(*wizard)->setText(QStringLiteral("Stopped;Paused"));
    // Unchecking this empties the filter's display list, but the suggested titles still begin with
    // the display's name.
    Get<QCheckBox>(*wizard, Wizard::IDC_CURRENT_DISPLAY)->setChecked(false);
    auto* title = Get<QLineEdit>(*wizard, Wizard::IDC_TITLE);
    // A title is built from what the fields hold when the button is clicked. The second suggestion
    // splits Stopped;Paused into quoted values joined by "or", while the first puts the word Value
    // in their place.
    Get<QPushButton>(*wizard, Wizard::IDC_SUGGEST_2)->click();
    EXPECT_EQ(title->text(), QStringLiteral("Services: Hide if 'Status' contains 'Stopped' or 'Paused'"));
    Get<QPushButton>(*wizard, Wizard::IDC_SUGGEST_1)->click();
    EXPECT_EQ(title->text(), QStringLiteral("Services: Hide if 'Status' contains 'Value'"));
    ASSERT_TRUE(Finish(*wizard));
    const CFilterDefinition& filter = wizard->GetFilter();
    EXPECT_EQ(filter.GetFlags(), 76U);
    EXPECT_TRUE(filter.GetDisplays().isEmpty());
    ASSERT_EQ(filter.GetCriteriaCount(), 1);
    EXPECT_EQ(filter.GetCriterion(0).GetMatch(), kMatchContains);
    EXPECT_EQ(filter.GetCriterion(0).GetValueType(), kValueText);
}

TEST_F(CAlarmFilterWizardTest, NumberChecksAcceptOneLeadingMinus)
{
    struct Case {
        const char* strings;
        bool list;
        const char* asked; // the item named, or null when nothing is asked
    };
    // Commas and blanks are allowed in a number, as 1,024 ; 2048 shows, and so is one minus in
    // front. In a list each item is judged alone, so -5;--5 is asked about for its second item. 12
    // KB is named as 12KB because blanks are taken out before the item is shown.
    for (const Case& c : { Case { "1,024 ; 2048", true, nullptr }, Case { "-5", false, nullptr },
             Case { "-5;--5", true, "--5" }, Case { "5-", false, "5-" }, Case { "12 KB", false, "12KB" } }) {
        auto wizard = Open(Display3());
        test::ChooseWizardColumn(*wizard, QStringLiteral("Name"));
        ChooseComparison(*wizard, "Number: Greater than (>)");
        Strings(*wizard)->setText(QLatin1StringView(c.strings));
        // The three selected rows leave the flag checked, so each case sets it for itself.
        Get<QCheckBox>(*wizard, Wizard::IDC_LIST)->setChecked(c.list);
        m_boxes.Clear();
        if (c.asked != nullptr)
            m_boxes.Answer({ BoxAnswer::No });
        const bool finished = Finish(*wizard);
        if (c.asked == nullptr) {
            EXPECT_TRUE(finished) << c.strings;
            EXPECT_TRUE(m_boxes.boxes().isEmpty()) << c.strings;
            EXPECT_EQ(wizard->GetFilter().GetCriterion(0).GetValueType(), kValueNumber);
            EXPECT_EQ(wizard->GetFilter().GetCriterion(0).GetMatch(), kMatchGreater);
        } else {
            EXPECT_FALSE(finished) << c.strings;
            EXPECT_EQ(m_boxes.boxes(),
                QStringList { QStringLiteral("question:Strings to Test|You have selected a Number Comparison but '")
                    + QLatin1StringView(c.asked) + QStringLiteral("' is not a valid number.\n\nContinue?") })
                << c.strings;
        }
    }
}

TEST_F(CAlarmFilterWizardTest, ExactValuesNoEntryShowsAreAskedAbout)
{
    auto wizard = Open(Display3());
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    ChooseComparison(*wizard, "Text: Exact");
    // Running is a known value and passes; Paused is in none of the rows, so the question names it
    // alone. No goes back to the wizard and Yes accepts the strings as typed, which is why the
    // second Finish succeeds with nothing changed.
    Strings(*wizard)->setText(QStringLiteral("Running;Paused"));
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    EXPECT_FALSE(Finish(*wizard));
    EXPECT_EQ(m_boxes.boxes().value(0),
        QStringLiteral("question:Strings to Test|You have selected an Exact Comparison but 'Paused' is not a known "
                       "value for the column 'Status'.\n\nContinue?"));
    EXPECT_TRUE(Finish(*wizard));
    EXPECT_EQ(wizard->GetFilter().GetCriterion(0).GetMatch(), kMatchEquals);
}

TEST_F(CAlarmFilterWizardTest, ASemicolonWithoutTheListFlagIsAskedAbout)
{
    auto wizard = Open({ m_format, { 1 }, QStringLiteral("Services"), QStringLiteral("Services"), 2 });
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    EXPECT_FALSE(Get<QCheckBox>(*wizard, Wizard::IDC_LIST)->isChecked());
    Strings(*wizard)->setText(QStringLiteral("a;b"));
    // One selected row left the list flag off, although a;b reads like two strings. Cancel keeps
    // the wizard open, and Yes turns the flag on and finishes.
    m_boxes.Answer({ BoxAnswer::Cancel, BoxAnswer::Yes });
    EXPECT_FALSE(Finish(*wizard));
    ASSERT_EQ(m_boxes.asked().size(), 1);
    EXPECT_TRUE(m_boxes.asked()[0].cancel);
    EXPECT_TRUE(Finish(*wizard));
    EXPECT_TRUE(Get<QCheckBox>(*wizard, Wizard::IDC_LIST)->isChecked());
    EXPECT_TRUE(wizard->GetFilter().GetCriterion(0).IsValueList());
}

TEST_F(CAlarmFilterWizardTest, TheStringsButtonPicksFromTheKnownValues)
{
    auto wizard = Open(Display3());
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    Strings(*wizard)->setText(QStringLiteral("Stopped"));
    QStringList offered;
    // Set before the click, which does not return until the picker closes. The picker opens with
    // the present strings chosen; the handler adds the rest and presses the button named 1, after
    // which the wizard takes the list over.
    OnNextModal<ui::CMultiSelect>([&offered](ui::CMultiSelect& picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Strings"));
        offered = picker.GetSelected();
        picker.findChild<QPushButton*>(QString::number(ui::CMultiSelect::IDC_ADD_ALL))->click();
        picker.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    Get<QPushButton>(*wizard, Wizard::IDC_PICK_STRINGS)->click();
    EXPECT_EQ(offered, QStringList { QStringLiteral("Stopped") });
    // Stopped was chosen first, yet the result has the order of the known values.
    EXPECT_EQ(Strings(*wizard)->text(), QStringLiteral("Running;Stopped"));
}

TEST_F(CAlarmFilterWizardTest, TitleAndStringsMustBeGiven)
{
    auto wizard = Open({ m_format, {}, QStringLiteral("Services"), QStringLiteral("Services"), 2 });
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    EXPECT_TRUE(Strings(*wizard)->text().isEmpty());
    EXPECT_FALSE(Finish(*wizard));
    // The strings are still empty at this second try, yet the box is about the title, so the title
    // is checked first. Blanks alone count as no title.
    Get<QLineEdit>(*wizard, Wizard::IDC_TITLE)->setText(QStringLiteral("   "));
    EXPECT_FALSE(Finish(*wizard));
    EXPECT_EQ(m_boxes.boxes(),
        (QStringList { QStringLiteral("error:Text / Number|The text / number value must be entered."),
            QStringLiteral("error:Title|The title must be entered.") }));
}

TEST_F(CAlarmFilterWizardTest, AlarmModeBuildsAnAlarmWithoutAPrefix)
{
    auto wizard = Open(Display3(), true);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Alarm Wizard"));
    auto* action = Get<QComboBox>(*wizard, Wizard::IDC_ACTION);
    ASSERT_EQ(action->count(), 1);
    EXPECT_EQ(action->itemText(0), QStringLiteral("Alarm"));
    test::ChooseWizardColumn(*wizard, QStringLiteral("Status"));
    // An alarm has a single action, so the suggested title goes from the display's name straight
    // to the condition, without words such as Hide if.
    Get<QPushButton>(*wizard, Wizard::IDC_SUGGEST_2)->click();
    EXPECT_EQ(Get<QLineEdit>(*wizard, Wizard::IDC_TITLE)->text(),
        QStringLiteral("Services: 'Status' contains 'Running' or 'Stopped'"));
    ASSERT_TRUE(Finish(*wizard));
    const CAlarmDefinition& alarm = wizard->GetAlarm();
    EXPECT_EQ(alarm.GetComment(), QStringList { QStringLiteral("This alarm created 2024-03-05 14:03:09 by ann") });
    EXPECT_EQ(alarm.GetDescription(), QStringList { QStringLiteral("<Enter the description of the alarm here.>") });
    EXPECT_EQ(alarm.GetTestFlags(0), 18U);
    // The criteria of an alarm belong to one of its tests, hence the extra index. The wizard puts
    // its criterion in test 0.
    ASSERT_EQ(alarm.GetCriteriaCount(0), 1);
    EXPECT_EQ(alarm.GetCriterion(0, 0).GetValue(), QStringLiteral("Running;Stopped"));
    EXPECT_EQ(alarm.GetRaiseMode(), 0U);
    EXPECT_TRUE(alarm.GetAutoCancel());
    EXPECT_EQ(alarm.GetLevel(), 2);
    EXPECT_EQ(alarm.GetDisplays(), QStringList { QStringLiteral("Services") });
}

TEST_F(CAlarmFilterWizardTest, TheCommandReplacesOrAddsTheFilterAndSavesTheList)
{
    CFilterDefinitionList filters(m_services);
    CFilterDefinition stored;
    // This is the title the wizard proposes, on a filter without criteria. After Yes to the
    // question the count stays 1, and the criterion found there shows that the new filter took the
    // old one's place.
    stored.SetTitle(QStringLiteral("Services: <New Filter>"));
    filters.Add(stored);
    m_boxes.Answer({ BoxAnswer::Yes });
    test::FinishNextWizardAndEditor<CFilterPropertySheet>(QStringLiteral("Status"));
    ASSERT_TRUE(RunFilterWizard(nullptr, Display3(), filters, m_context));
    ASSERT_EQ(filters.GetCount(), 1);
    EXPECT_EQ(filters.GetAt(0).GetCriteriaCount(), 1);
    EXPECT_EQ(m_boxes.boxes().size(), 1);

    // A title that is not in the list yet is added at the end, so no answer is queued this time.
    test::FinishNextWizardAndEditor<CFilterPropertySheet>(QStringLiteral("Status"),
        [](Wizard& wizard) { Get<QLineEdit>(wizard, Wizard::IDC_TITLE)->setText(QStringLiteral("Stopped services")); });
    ASSERT_TRUE(RunFilterWizard(nullptr, Display3(), filters, m_context));
    ASSERT_EQ(filters.GetCount(), 2);
    EXPECT_EQ(filters.GetAt(1).GetTitle(), QStringLiteral("Stopped services"));

    // A fresh list reads what was stored, which shows that the command saved both filters and did
    // not only change the list in memory.
    CFilterDefinitionList saved(m_services);
    QString error;
    ASSERT_TRUE(saved.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(saved.GetCount(), 2);
    EXPECT_EQ(saved.GetAt(0).GetFlags(), 74U);
    EXPECT_EQ(saved.GetAt(1).GetCriterion(0).GetValue(), QStringLiteral("Running;Stopped"));
}

TEST_F(CAlarmFilterWizardTest, AFailedSaveIsSaidAndTheFilterStaysInTheList)
{
    CFilterDefinitionList filters(m_services);
    test::FinishNextWizardAndEditor<CFilterPropertySheet>(QStringLiteral("Status"));
    // The server goes away before the command runs, so the failure comes at the lock that saving
    // needs. The command returns false, but the user's new filter is kept in memory.
    m_bed.Server().Stop();
    EXPECT_FALSE(RunFilterWizard(nullptr, Display3(), filters, m_context));
    EXPECT_EQ(filters.GetCount(), 1);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList({ QStringLiteral("error:Entries being Updated|The definitions could not be locked for saving:\n"
                                     "the authorization server did not answer.") }));
}

// A second console of ann's on another computer, with its own client of
// the same server.
class WizardBesideAnotherConsoleTest : public CAlarmFilterWizardTest {
protected:
    void SetUp() override
    {
        CAlarmFilterWizardTest::SetUp();
        // The user is ann on both consoles, so the holder of a lock can be told only by the
        // computer, host2.
        ASSERT_TRUE(m_bed.LogOn(*m_otherClient, QStringLiteral("ann"), QStringLiteral("host2")));
    }
    // Stores the filters as the other console's own, marking the change.
    void OtherConsoleStores(const QStringList& titles)
    {
        // The list starts empty and is not loaded first, so the caller passes all the titles that
        // should be stored, Disks again when Printers is added.
        CFilterDefinitionList filters(m_otherServices);
        for (const QString& title : titles) {
            CFilterDefinition filter;
            filter.SetTitle(title);
            filters.Add(filter);
        }
        QString error;
        ASSERT_TRUE(filters.Save(error)) << error.toStdString();
        m_otherClient->MarkLibraryChange(1, kLocation);
    }
    QStringList StoredTitles()
    {
        CFilterDefinitionList stored(m_services);
        QString error;
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
        QStringList titles;
        stored.GetTitles(titles);
        return titles;
    }

    // Title and location together name the entry a lock is for. They must equal those the command
    // uses, or its lock would not meet the other console's.
    const QString kLocation = QStringLiteral("User: ann");
    const QString kNewFilter = QStringLiteral("Services: <New Filter>");
    // This member and the three after it build on each other: the transport uses the client, the
    // fixed services use the transport, and the reference comes from the fixed services. C++
    // creates them in the order declared and destroys them in reverse, so the order must stay.
    std::unique_ptr<connections::CAuthSvrClient> m_otherClient = m_bed.MakeClient();
    definitions::AuthSvrFileTransport m_otherTransport { *m_otherClient };
    definitions::test::FixedServices m_otherFixed { &m_otherTransport };
    definitions::CDefinitionServices& m_otherServices = m_otherFixed.Services();
};

TEST_F(WizardBesideAnotherConsoleTest, AFilterTheOtherConsoleAddedWhileTheWizardWasOpenStays)
{
    OtherConsoleStores({ QStringLiteral("Disks") });
    CFilterDefinitionList filters(m_services);
    QString error;
    ASSERT_TRUE(filters.Load(nullptr, error)) << error.toStdString();
    // Runs after the list was loaded, so Printers is unknown to it. The command has to take in the
    // stored list before saving; writing only its own copy would lose Printers.
    test::FinishNextWizardAndEditor<CFilterPropertySheet>(QStringLiteral("Status"), [this](Wizard&) {
        OtherConsoleStores({ QStringLiteral("Disks"), QStringLiteral("Printers") });
    });
    ASSERT_TRUE(RunFilterWizard(nullptr, Display3(), filters, m_context));
    EXPECT_TRUE(m_boxes.boxes().isEmpty()) << m_boxes.boxes().join(u'\n').toStdString();
    const QStringList both { QStringLiteral("Disks"), QStringLiteral("Printers"), kNewFilter };
    EXPECT_EQ(StoredTitles(), both);
    QStringList listed;
    filters.GetTitles(listed);
    EXPECT_EQ(listed, both);
}

TEST_F(WizardBesideAnotherConsoleTest, AFilterTheOtherConsoleHoldsLockedIsNotOverwritten)
{
    OtherConsoleStores({ kNewFilter });
    CFilterDefinitionList filters(m_services);
    QString error;
    ASSERT_TRUE(filters.Load(nullptr, error)) << error.toStdString();
    QString user;
    QString computer;
    // Yes allows the replacement, but saving then meets this lock and gives up, so two boxes show:
    // the question and the lock message.
    ASSERT_TRUE(m_otherClient->TakeLock(1, kNewFilter, kLocation, user, computer));
    m_boxes.Answer({ BoxAnswer::Yes });
    test::FinishNextWizardAndEditor<CFilterPropertySheet>(QStringLiteral("Status"));
    EXPECT_FALSE(RunFilterWizard(nullptr, Display3(), filters, m_context));
    ASSERT_EQ(m_boxes.boxes().size(), 2);
    EXPECT_EQ(m_boxes.boxes()[1],
        QStringLiteral("information:Entry Open for Editing|The selected entry is currently being edited by\nuser ann "
                       "using computer host2.\n\nPlease try again shortly, or contact your system\nadministrator to "
                       "unlock the entry."));
    CFilterDefinitionList stored(m_services);
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(stored.GetCount(), 1);
    // The other console stored a title alone. A criterion here or in the list below would mean
    // that the wizard's filter had been put over it.
    EXPECT_EQ(stored.GetAt(0).GetCriteriaCount(), 0);
    EXPECT_EQ(filters.GetAt(0).GetCriteriaCount(), 0);
    // The lock stays the other console's.
    EXPECT_FALSE(m_client->TakeLock(1, kNewFilter, kLocation, user, computer));
    // A refused TakeLock fills in the holder, so host2 shows whose lock it still is.
    EXPECT_EQ(computer, QStringLiteral("host2"));
}

TEST_F(WizardBesideAnotherConsoleTest, ANewFilterIsNotPutOverOneOfItsTitleTheOtherConsoleHoldsLocked)
{
    // This list is never loaded, so it does not know the title and no replace question comes: the
    // lock message is the only box. The clash can be found only on the server, when the filter is
    // saved.
    CFilterDefinitionList filters(m_services);
    QString user;
    QString computer;
    test::FinishNextWizardAndEditor<CFilterPropertySheet>(QStringLiteral("Status"), [&](Wizard&) {
        // While the wizard is open, the other console stores a filter of the
        // title the wizard's filter gets, and is editing it.
        OtherConsoleStores({ kNewFilter });
        ASSERT_TRUE(m_otherClient->TakeLock(1, kNewFilter, kLocation, user, computer));
    });
    EXPECT_FALSE(RunFilterWizard(nullptr, Display3(), filters, m_context));
    EXPECT_EQ(m_boxes.boxes(),
        QStringList({ QStringLiteral("information:Entry Open for Editing|The selected entry is currently being "
                                     "edited by\nuser ann using computer host2.\n\nPlease try again shortly, or "
                                     "contact your system\nadministrator to unlock the entry.") }));
    CFilterDefinitionList stored(m_services);
    QString error;
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(stored.GetAt(0).GetCriteriaCount(), 0);
    EXPECT_FALSE(m_client->TakeLock(1, kNewFilter, kLocation, user, computer));
    EXPECT_EQ(computer, QStringLiteral("host2"));
}

} // namespace alarm_filter_wizard_test
} // namespace tw::alarms
