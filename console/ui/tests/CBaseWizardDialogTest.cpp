/*
 * Runs a five-page wizard through its paging, step list, side bar, buttons, keyboard handling,
 * help and page ownership, using real widgets and events. TestWizard answers the base class's
 * questions from plain fields, so a test sets a field, then clicks, posts or asks, and reads the
 * active page and button states back. Wizards borrow the fixture's main window, settings store and
 * recorded message boxes, and are gone before those are. Settings that must hold for the first
 * page go in before show. A closing test checks toolbar pages on their own, without a wizard.
 */
#include "console/ui/CBaseWizardDialog.h"
#include "console/ui/CBaseJockWizardPage.h"
#include "console/ui/CBaseWizardPage.h"
#include "console/ui/CGradientLabelButton.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/CMyXTOutBarCtrl.h"
#include "console/ui/KitColors.h"
#include "console/ui/WizardRequests.h"
#include "console/ui/tests/DialogTestSupport.h"
#include "console/ui/tests/FocusAudit.h"

#include "console/core/HelpService.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/messages/MessageRecord.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "platform/syscolors/SysColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <memory>

namespace c_base_wizard_dialog_test {

using namespace tw;
using namespace tw::ui;
using namespace tw::ui::test;

// The start-page entry is named after this number in eight hex digits, so 0x80000003 gives
// "80000003 Initial Dialog" in the store.
constexpr quint32 kGeometryKey = 0x80000003u;
constexpr int kPages = 5;

// A page of 150 x 100 units with a name field, a button of its own and a
// note below them (the last control takes no focus, as many pages' last do).
class TestPage : public CBaseWizardPage {
public:
    TestPage(quint32 templateId, QWidget* parent)
        : CBaseWizardPage(templateId, parent)
    {
        SetTemplateSize(150, 100);
        name = PlaceControl(new QLineEdit(this), 1001, { 4, 4, 100, 12 });
        apply = PlaceControl(new QPushButton(QStringLiteral("&Apply"), this), 1002, { 4, 20, 50, 14 });
        PlaceControl(new QLabel(QStringLiteral("Note"), this), 1003, { 4, 38, 100, 8 });
    }

    // False makes SetActivePage keep this page shown. Validate is a separate gate:
    // TestWizard::ValidatePage forwards to it, and a false there stops the Next button.
    bool TakeData() override { return takes; }
    bool Validate() override { return valid; }

    QLineEdit* name;
    QPushButton* apply;
    bool takes = true;
    bool valid = true;
};

// Five pages in a row: Next and Prev step by one, the last page finishes.
class TestWizard : public CBaseWizardDialog {
public:
    TestWizard(QWidget* parent, MessageBoxPresenter& boxes, SettingsStore* store)
        : CBaseWizardDialog(parent, boxes, store, store)
    {
        // Page i gets the id 500 + i and two texts: page 2 is listed as "Step 2" in the side bar
        // and headed "Page 2" when shown.
        for (int i = 0; i < kPages; ++i) {
            pages[i] = std::make_unique<TestPage>(500 + i, this);
            AddPage(pages[i].get(), 500 + i, QStringLiteral("Step %1").arg(i), QStringLiteral("Page %1").arg(i));
        }
        SetCaption(QStringLiteral("Test Wizard"));
        SetGeometryKey(kGeometryKey);
    }

    // Controls carry their id in decimal as object name, which is how a number finds its button;
    // an id with no such child gives null.
    QPushButton* Button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
    bool IsShown(int page) const { return pages[page]->isVisible(); }
    // sendEvent delivers before it returns, so the answer can be read from an event on the stack.
    // wParam holds the page, with bit 31 to override the rules; lParam 0 only asks, and 1 enters
    // the page, as Ask(0x80000004, 1) does for page 4.
    qint64 Ask(qint64 wParam, qint64 lParam)
    {
        shell::RegisteredMessageEvent question(
            shell::MessageRegistry::type(shell::RegisteredMessage::ButtonPress), wParam, lParam);
        QCoreApplication::sendEvent(this, &question);
        return question.result();
    }

    // The answer to "may page i be entered" for every page.
    QList<qint64> Answers()
    {
        QList<qint64> answers;
        for (int page = 0; page < kPages; ++page)
            answers.append(Ask(page, 0));
        return answers;
    }

    // The array owns the pages although the wizard is also their Qt parent. Members are destroyed
    // before the QWidget base, so each page is deleted here and takes itself off the parent's
    // child list; the base then finds nothing left to delete twice.
    std::array<std::unique_ptr<TestPage>, kPages> pages;
    QList<int> activated;
    bool okAllowed = false;
    bool cancelAllowed = true;

protected:
    bool ValidatePage(int index) override { return pages[index]->Validate(); }
    // Sets the button on every page, not just the last, so that going back from page 4 to page 3
    // turns Finish into Next again.
    void OnActivatePage(int index) override
    {
        activated.append(index);
        if (index == kPages - 1)
            SetNextToFinish();
        else
            SetNextToNext();
    }
    // On page 4 this gives 5, which is no page, but Next closes the wizard there instead of moving
    // on.
    int GetNextPage() override { return GetActivePage() + 1; }
    int GetPrevPage() override { return GetActivePage() - 1; }
    bool CanOK() override { return okAllowed; }
    bool CanCancel() override { return cancelAllowed; }
    // The last page's Next is Finish.
    bool CanGoNext() override { return true; }
    bool CanGoPrev() override { return GetActivePage() > 0; }
};

class CBaseWizardDialogTest : public DialogTest {
protected:
    tw::test::RecordedBoxes boxes;
    // setUp runs between construction and show, so a start page set there is the one the wizard
    // opens on. A failed exposure is only an EXPECT because ASSERT returns void and cannot be used
    // in a function with a result.
    std::unique_ptr<TestWizard> open(const std::function<void(TestWizard&)>& setUp = {})
    {
        auto wizard = std::make_unique<TestWizard>(&mainWindow, boxes, &store);
        if (setUp)
            setUp(*wizard);
        wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        return wizard;
    }

    // The template creates the step list hidden and disabled; wizards that use
    // it show it.
    static void clickStep(TestWizard& wizard, int entry)
    {
        CWizardStepList& steps = wizard.StepList();
        steps.setEnabled(true);
        steps.setGeometry(0, 0, 100, 300);
        steps.show();
        // repaint draws at once instead of queueing, so the hit rectangles are read after the list
        // has been painted at the size set above.
        steps.repaint();
        QTest::mouseClick(&steps, Qt::LeftButton, Qt::NoModifier, steps.HitRects().at(entry).center());
    }
};

TEST_F(CBaseWizardDialogTest, OpensOnTheStartPageWithPagesOnThePageArea)
{
    auto wizard = open([](TestWizard& w) { w.SetStartPage(2); });
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Test Wizard"));
    EXPECT_EQ(wizard->GetPageCount(), kPages);
    EXPECT_EQ(wizard->GetActivePage(), 2);
    EXPECT_TRUE(wizard->IsShown(2));
    EXPECT_FALSE(wizard->IsShown(0));
    EXPECT_EQ(wizard->activated, QList<int> { 2 });
    auto* title = wizard->findChild<CGradientLabelButton*>(QStringLiteral("1177"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Page 2"));
    EXPECT_EQ(title->GetStartColor(), ClassicKitColors().GetColor(tw::syscolors::BtnShadow));
    // OK stays hidden and disabled unless the wizard shows it.
    EXPECT_FALSE(wizard->Button(CBaseDialog::IDOK)->isVisible());
    // The pages are larger than the template's page area: the wizard grew.
    const QWidget* area = wizard->GetDlgItem(CBaseWizardDialog::IDC_PAGE_AREA);
    EXPECT_GE(area->width(), wizard->pages[2]->width());
    // Pages are children of the wizard, not of the page area, so the shown page has to match the
    // area's own position rather than (0, 0).
    EXPECT_EQ(wizard->pages[2]->pos(), area->pos());
    EXPECT_EQ(wizard->StepList().GetSelectedEntry(), 2);
    auto* sideBar = wizard->findChild<CMyXTOutBarCtrl*>(QStringLiteral("162"));
    ASSERT_NE(sideBar, nullptr);
    EXPECT_EQ(sideBar->GetFolderCount(), 1);
    EXPECT_EQ(sideBar->GetFolderText(0), QStringLiteral("Pages"));
    EXPECT_EQ(sideBar->GetItemCount(), kPages);
    EXPECT_EQ(sideBar->GetItemText(4), QStringLiteral("Step 4"));
    EXPECT_TRUE(sideBar->IsItemSelected(2));
    EXPECT_FALSE(sideBar->IsItemSelected(0));
    EXPECT_FALSE(sideBar->IsSmallIconView());
    // The buttons carry their images.
    for (const int id :
        { int(CBaseWizardDialog::IDC_PREV), int(CBaseWizardDialog::IDC_NEXT), int(CBaseDialog::IDCANCEL) }) {
        auto* button = qobject_cast<CMyXTButton*>(wizard->Button(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->icon().isNull()) << id;
        EXPECT_EQ(button->GetBorderGap(), 8) << id;
    }
}

TEST_F(CBaseWizardDialogTest, AStartPageOutsideTheWizardOpensPageZero)
{
    // 5 is the first index past the last page, 7 lies further out and -3 is below the range.
    for (const int start : { 7, 5, -3 }) {
        auto wizard = open([start](TestWizard& w) { w.SetStartPage(start); });
        EXPECT_EQ(wizard->GetActivePage(), 0) << start;
    }
}

TEST_F(CBaseWizardDialogTest, TheStoredStartPageReopensTheWizardWhereItWasLeft)
{
    auto wizard = open();
    EXPECT_EQ(wizard->StartPageKey(), QStringLiteral("80000003 Initial Dialog"));
    wizard->SetActivePage(3);
    wizard->SaveStartPage();
    EXPECT_EQ(store.ints.value(QStringLiteral("80000003 Initial Dialog")), 3);
    // The first wizard is gone before the second opens, so only the store can carry the 3 across.
    wizard.reset();
    wizard = open();
    wizard->RestoreStartPage();
    EXPECT_EQ(wizard->GetActivePage(), 3);
    // A stored 7 in a wizard of five pages opens page 0.
    store.ints.insert(QStringLiteral("80000003 Initial Dialog"), 7);
    wizard->RestoreStartPage();
    EXPECT_EQ(wizard->GetActivePage(), 0);
}

TEST_F(CBaseWizardDialogTest, AnEmptyTitleKeysTheStartPageWithZero)
{
    // The empty name is set after the constructor's SetGeometryKey and replaces it, so the key
    // starts with 00000000 instead of 80000003.
    auto wizard = open([](TestWizard& w) { w.SetGeometryKeyName(QString()); });
    EXPECT_EQ(wizard->StartPageKey(), QStringLiteral("00000000 Initial Dialog"));
    wizard->SetActivePage(1);
    wizard->SaveStartPage();
    EXPECT_EQ(store.ints.value(QStringLiteral("00000000 Initial Dialog"), -1), 1);
}

TEST_F(CBaseWizardDialogTest, NextAndPrevFollowTheRulesAndTheLastPageFinishes)
{
    auto wizard = open();
    QPushButton* next = wizard->Button(CBaseWizardDialog::IDC_NEXT);
    QPushButton* prev = wizard->Button(CBaseWizardDialog::IDC_PREV);
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard->GetActivePage(), 1);
    EXPECT_TRUE(prev->isEnabled());
    QTest::mouseClick(prev, Qt::LeftButton);
    EXPECT_EQ(wizard->GetActivePage(), 0);
    // A page that does not validate keeps the wizard on it.
    wizard->pages[0]->valid = false;
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard->GetActivePage(), 0);
    wizard->pages[0]->valid = true;
    // Four clicks lead from page 0 to page 4, where OnActivatePage turns the same button into
    // Finish; the fifth click below then accepts and hides the wizard.
    for (int i = 0; i < kPages - 1; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard->GetActivePage(), kPages - 1);
    EXPECT_EQ(next->text(), QStringLiteral("&Finish"));
    EXPECT_TRUE(wizard->isVisible());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

TEST_F(CBaseWizardDialogTest, APageThatRefusesItsDataStaysShown)
{
    auto wizard = open();
    wizard->pages[0]->takes = false;
    wizard->SetActivePage(3);
    EXPECT_EQ(wizard->GetActivePage(), 0);
    EXPECT_TRUE(wizard->IsShown(0));
    // Still just the opening entry: the refusal came before OnActivatePage was called.
    EXPECT_EQ(wizard->activated, QList<int> { 0 });
    // An index that is no page changes nothing either.
    wizard->pages[0]->takes = true;
    // Page 0 hands over its data again, so only the index can stop these calls: 5 and -1 are the
    // nearest values outside 0 to 4.
    wizard->SetActivePage(kPages);
    wizard->SetActivePage(-1);
    EXPECT_EQ(wizard->GetActivePage(), 0);
}

TEST_F(CBaseWizardDialogTest, TheStepListFollowsTheAllowedPagesMask)
{
    // Bit n of the mask allows page n. 0x5 is binary 101, so pages 0 and 2 answer 1 while 1, 3 and
    // 4 answer 0.
    auto wizard = open([](TestWizard& w) { w.SetAllowedPages(0x5); });
    // Questions only answer; nothing changes.
    EXPECT_EQ(wizard->Answers(), (QList<qint64> { 1, 0, 1, 0, 0 }));
    EXPECT_EQ(wizard->GetActivePage(), 0);
    // Next would allow page 1, but the mask alone decides.
    clickStep(*wizard, 1);
    EXPECT_EQ(wizard->GetActivePage(), 0);
    clickStep(*wizard, 2);
    EXPECT_EQ(wizard->GetActivePage(), 2);
    EXPECT_EQ(wizard->StepList().GetSelectedEntry(), 2);
    // Bit 31 enters a page whatever the rules say.
    EXPECT_EQ(wizard->Ask(0x80000004LL, 1), 1);
    // 0x80000004 is bit 31 plus page 4, whose mask bit is clear, and the lParam of 1 asks for the
    // change itself, not just an answer.
    EXPECT_EQ(wizard->GetActivePage(), 4);
    // SetPageMask is the same setting.
    wizard->SetPageMask(0);
    // A mask of 0 means no mask, so the Prev and Next rules apply again. From page 4, page 3 is
    // Prev's target and answers 1; page 2 is two steps away and answers 0.
    EXPECT_EQ(wizard->Ask(3, 0), 1);
    EXPECT_EQ(wizard->Ask(2, 0), 0);
}

TEST_F(CBaseWizardDialogTest, WithoutAMaskOnlyTheNeighboursAllowedByPrevAndNext)
{
    // From page 2, GetPrevPage gives 1 and GetNextPage gives 3, so just those two answer 1; the
    // page already shown answers 0.
    auto wizard = open([](TestWizard& w) { w.SetStartPage(2); });
    EXPECT_EQ(wizard->Answers(), (QList<qint64> { 0, 1, 0, 1, 0 }));
    // With OK shown and enabled every page can be entered.
    wizard->ShowOK(true);
    wizard->EnableOK(true);
    EXPECT_EQ(wizard->Answers(), (QList<qint64> { 1, 1, 1, 1, 1 }));
    wizard->EnableOK(false);
    EXPECT_EQ(wizard->Ask(0, 0), 0);
}

TEST_F(CBaseWizardDialogTest, TheSideBarChoosesOnlyPagesThatMayBeEntered)
{
    // 0x9 is binary 1001: pages 0 and 3 may be chosen.
    auto wizard = open([](TestWizard& w) { w.SetAllowedPages(0x9); });
    EXPECT_EQ(wizard->OnSideBarNotify(CBaseWizardDialog::kSideBarMayChoose, 3), 1);
    EXPECT_EQ(wizard->GetActivePage(), 0);
    auto* sideBar = wizard->findChild<CMyXTOutBarCtrl*>(QStringLiteral("162"));
    ASSERT_NE(sideBar, nullptr);
    // Item 1 is outside the mask, so the click has to leave both the page and the side bar's
    // selection on 0.
    QTest::mouseClick(sideBar, Qt::LeftButton, Qt::NoModifier, sideBar->GetIconRect(1).ToQRect().center());
    EXPECT_EQ(wizard->GetActivePage(), 0);
    EXPECT_FALSE(sideBar->IsItemSelected(1));
    EXPECT_TRUE(sideBar->IsItemSelected(0));
    // Scroll first, then take the rectangle: item 3 may lie below the visible part, and the click
    // needs the position it has after scrolling.
    sideBar->EnsureVisible(3);
    QTest::mouseClick(sideBar, Qt::LeftButton, Qt::NoModifier, sideBar->GetIconRect(3).ToQRect().center());
    EXPECT_EQ(wizard->GetActivePage(), 3);
    EXPECT_TRUE(sideBar->IsItemSelected(3));
    EXPECT_FALSE(sideBar->IsItemSelected(0));
    // The folder may always open again.
    EXPECT_EQ(sideBar->SetSelFolder(0), 0);
    // A notification code the wizard does not handle is answered 1, which permits it.
    EXPECT_EQ(wizard->OnSideBarNotify(99, 1), 1);
}

TEST_F(CBaseWizardDialogTest, RemovingFromTheSideBarAsksFirst)
{
    auto wizard = open();
    // Answers are used up in order: No makes the folder removal return 0, Yes lets the item
    // removal return 1.
    boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    EXPECT_EQ(wizard->OnSideBarNotify(CBaseWizardDialog::kSideBarRemoveFolder, 0), 0);
    EXPECT_EQ(wizard->OnSideBarNotify(CBaseWizardDialog::kSideBarRemoveItem, 0), 1);
    const QString caption = QApplication::applicationName();
    EXPECT_EQ(boxes.boxes(),
        QStringList({ QStringLiteral("question:") + caption
                + QStringLiteral("|Are you sure you want to remove the specified folder?"),
            QStringLiteral("question:") + caption
                + QStringLiteral("|Are you sure you want to remove this folder shortcut?") }));
    ASSERT_EQ(boxes.asked().size(), 2);
    EXPECT_EQ(boxes.asked()[0].icon, BoxButtons::Icon::Warning);
}

TEST_F(CBaseWizardDialogTest, SensitivityUpdatesReEvaluateTheButtons)
{
    auto wizard = open([](TestWizard& w) { w.ShowOK(true); });
    QPushButton* ok = wizard->Button(CBaseDialog::IDOK);
    QPushButton* cancel = wizard->Button(CBaseDialog::IDCANCEL);
    EXPECT_FALSE(ok->isEnabled());
    wizard->okAllowed = true;
    wizard->cancelAllowed = false;
    PostSensitivityUpdate(wizard->pages[0].get());
    // Posted: nothing changes before the event loop runs.
    EXPECT_FALSE(ok->isEnabled());
    // WaitFor lets the event loop run until the condition holds. One update covers both buttons,
    // so Cancel needs no wait of its own.
    EXPECT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
    EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(CBaseWizardDialogTest, WhileCancelIsDisabledTheCloseBoxAndEscapeCloseNothing)
{
    auto wizard = open();
    QPushButton* cancel = wizard->Button(CBaseDialog::IDCANCEL);
    wizard->cancelAllowed = false;
    PostSensitivityUpdate(wizard->pages[0].get());
    ASSERT_TRUE(WaitFor([&] { return !cancel->isEnabled(); }));
    EXPECT_FALSE(wizard->close());
    wizard->Button(CBaseWizardDialog::IDC_NEXT)->setFocus();
    QTest::keyClick(wizard->Button(CBaseWizardDialog::IDC_NEXT), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wizard->isVisible());
    // QDialog::Rejected is 0 too, so the result alone could not tell a cancelled wizard from an
    // open one; the visibility check above does that.
    EXPECT_EQ(wizard->result(), 0);

    wizard->cancelAllowed = true;
    PostSensitivityUpdate(wizard->pages[0].get());
    ASSERT_TRUE(WaitFor([&] { return cancel->isEnabled(); }));
    EXPECT_TRUE(wizard->close());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

TEST_F(CBaseWizardDialogTest, EnterAndEscapeInsideAPageDoNotCloseTheWizard)
{
    // OK is shown and enabled so that a stray Enter would have a button to press.
    auto wizard = open([](TestWizard& w) {
        w.ShowOK(true);
        w.EnableOK(true);
    });
    int applied = 0;
    QObject::connect(wizard->pages[0]->apply, &QPushButton::clicked, [&applied] { ++applied; });
    QLineEdit* name = wizard->pages[0]->name;
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(name, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->IsShown(0));
    EXPECT_EQ(wizard->result(), 0);
    // Push buttons in a QDialog are auto-default, so plain Enter handling could click Apply from
    // the name field; the count shows it did not.
    EXPECT_EQ(applied, 0);
    // Enter on a button of the page presses that button only.
    wizard->pages[0]->apply->setFocus();
    QTest::keyClick(wizard->pages[0]->apply, Qt::Key_Return);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(wizard->isVisible());
}

// The wizard opens on the shown page's first field; Tab runs through that
// page and then OK, Prev, Next and Cancel, and back to the page.
TEST_F(CBaseWizardDialogTest, TabRunsThroughTheShownPageBeforeTheButtons)
{
    // Runs once without OK and once with it, because a hidden or disabled OK is left out of the
    // Tab order.
    for (const bool okShown : { false, true }) {
        auto wizard = std::make_unique<TestWizard>(&mainWindow, boxes, &store);
        wizard->ShowOK(okShown);
        wizard->EnableOK(okShown);
        ASSERT_TRUE(OpenForKeyboard(*wizard));
        EXPECT_EQ(wizard->focusWidget(), wizard->pages[0]->name) << okShown;
        EXPECT_EQ(FocusFaults(*wizard), "") << okShown;
        // The order must follow the page change: page 0's fields are hidden now, so the first stop
        // is page 1's name field.
        wizard->Button(TestWizard::IDC_NEXT)->click();
        const QList<QWidget*> stops = TabStops(*wizard);
        ASSERT_FALSE(stops.isEmpty());
        EXPECT_EQ(stops.front(), wizard->pages[1]->name) << okShown;
        EXPECT_EQ(stops.back(), wizard->Button(TestWizard::IDCANCEL)) << okShown;
        EXPECT_EQ(FocusFaults(*wizard), "") << okShown;
    }
}

TEST_F(CBaseWizardDialogTest, APageAsksToBeShown)
{
    // The mask allows just page 0, yet a page asking for itself gets shown: the mask limits the
    // user's choices, not these calls.
    auto wizard = open([](TestWizard& w) { w.SetAllowedPages(0x1); });
    wizard->pages[3]->Activate();
    EXPECT_EQ(wizard->GetActivePage(), 3);
    ActivateWizardPage(wizard->pages[1].get());
    EXPECT_EQ(wizard->GetActivePage(), 1);
    QWidget stranger;
    wizard->SetActivePageByWnd(&stranger);
    EXPECT_EQ(wizard->GetActivePage(), 1);
}

// Counts its own destruction in the caller's variable, so a test can tell that a record was freed;
// the variable must outlive the record.
class CountedRecord final : public shell::MessageRecord {
public:
    explicit CountedRecord(int& freed)
        : m_freed(freed)
    {
    }
    ~CountedRecord() override { ++m_freed; }

private:
    int& m_freed;
};

TEST_F(CBaseWizardDialogTest, AgentRepliesAreIgnoredAndFreedOnce)
{
    auto wizard = open();
    int freed = 0;
    // postEvent takes ownership: Qt deletes the event after delivery, and the event's unique_ptr
    // deletes the record with it. A count of 1 therefore covers both delivery and release.
    QCoreApplication::postEvent(wizard.get(),
        new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::DisplayData), 0, 0,
            std::make_unique<CountedRecord>(freed)));
    EXPECT_TRUE(WaitFor([&] { return freed == 1; }));
    EXPECT_EQ(wizard->GetActivePage(), 0);
}

class RecordingHelp final : public HelpService {
public:
    void Open(const HelpRequest& request) override { requests.append(request); }
    QList<HelpRequest> requests;
};

TEST_F(CBaseWizardDialogTest, F1OpensTheContentsForTheWizardTemplate)
{
    RecordingHelp help;
    CProgramFolders folders;
    ServiceRoot root;
    root.programFolders = &folders;
    root.help = &help;
    // The registration comes after the services it refers to and before the wizard, so destruction
    // runs the other way: wizard, registration, services.
    const ServiceRootRegistration registration(root);
    auto wizard = open();
    QTest::keyClick(wizard->pages[0]->name, Qt::Key_F1);
    ASSERT_EQ(help.requests.size(), 1);
    EXPECT_EQ(help.requests[0].command, HelpCommand::Contents);
    EXPECT_TRUE(help.requests[0].guide.endsWith(QStringLiteral("/KOR User Guide")));
}

TEST_F(CBaseWizardDialogTest, HelpLinesShowInOneWindowTitledLikeTheWizard)
{
    auto wizard = open();
    wizard->ShowHelpLines({ QStringLiteral("First step"), QStringLiteral("Second step") });
    // The second call replaces the text in the existing window, hence one HelpText child with just
    // the later line.
    wizard->ShowHelpLines({ QStringLiteral("Only step") });
    const QList<QPlainTextEdit*> windows = wizard->findChildren<QPlainTextEdit*>(QStringLiteral("HelpText"));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Test Wizard"));
    EXPECT_EQ(windows[0]->toPlainText(), QStringLiteral("Only step"));
    EXPECT_TRUE(windows[0]->isVisible());
}

TEST_F(CBaseWizardDialogTest, TheWizardNeverDeletesAPage)
{
    auto page = std::make_unique<TestPage>(600, nullptr);
    {
        // AddPage makes the wizard the page's parent. Qt would delete a child along with its
        // parent, so the wizard has to release the page before it goes; otherwise the unique_ptr
        // would delete it a second time.
        auto wizard = open([&page](TestWizard& w) { w.AddPage(page.get(), 600, QStringLiteral("Extra"), QString()); });
        EXPECT_EQ(page->parentWidget(), wizard.get());
    }
    EXPECT_EQ(page->parentWidget(), nullptr);
}

TEST_F(CBaseWizardDialogTest, ReselectOnShowShowsTheSideBarsPage)
{
    auto wizard = open([](TestWizard& w) {
        w.SetReselectOnShow(true);
        w.SetStartPage(2);
    });
    wizard->pages[2]->takes = false;
    // The side bar holds no current item: page 0, without asking page 2.
    EXPECT_TRUE(WaitFor([&] { return wizard->GetActivePage() == 0; }));
}

// A page with command bars: a list and a note below the toolbar.
class ToolbarPage : public CBaseJockWizardPage {
public:
    // Places its controls in pixels, the list from y 10 to 160 and the note from 170, so the
    // toolbar test can add its offset directly.
    explicit ToolbarPage(QWidget* parent)
        : CBaseJockWizardPage(700, parent)
    {
        resize(300, 200);
        list = AddControl<QListWidget>(this, 1010, QRect(10, 10, 280, 150));
        note = AddControl<QLabel>(this, 1011, QRect(10, 170, 280, 20));
    }
    bool Validate() override { return true; }

    QListWidget* list;
    QLabel* note;
};

ToolbarResource pageToolbar()
{
    return MakeToolbar({ { 3001, QStringLiteral("New\nNew") }, { 3002, QStringLiteral("Delete\nDelete") } }, Qt::blue);
}

TEST_F(CBaseWizardDialogTest, ToolbarPagesMoveTheirControlsBelowTheBars)
{
    // Three ways to make room, one page each. With an offset of 30, PlaceToolbar puts the list at
    // y 40 and the note at 200; PlaceToolbarShrinking does the same but cuts the list to 120 high;
    // PlaceToolbarAbove moves the list alone.
    ToolbarPage moved(&mainWindow);
    moved.PlaceToolbar(pageToolbar(), false);
    const int offset = moved.GetToolBarOffset();
    // Without a real offset, the geometry checks below would also pass for a bar that moved
    // nothing.
    ASSERT_GT(offset, 4);
    EXPECT_EQ(moved.Children().size(), 2);
    EXPECT_EQ(moved.list->geometry(), QRect(10, 10 + offset, 280, 150));
    EXPECT_EQ(moved.note->geometry(), QRect(10, 170 + offset, 280, 20));

    ToolbarPage shrunk(&mainWindow);
    shrunk.PlaceToolbarShrinking(pageToolbar(), 1010);
    // The height loses what the top gains, so the bottom edge stays at 10 + 150 = 160.
    EXPECT_EQ(shrunk.list->geometry(), QRect(10, 10 + offset, 280, 150 - offset));
    EXPECT_EQ(shrunk.note->geometry(), QRect(10, 170 + offset, 280, 20));

    ToolbarPage above(&mainWindow);
    above.PlaceToolbarAbove(pageToolbar(), 1010);
    EXPECT_EQ(above.list->geometry(), QRect(10, 10 + offset, 280, 150));
    EXPECT_EQ(above.note->geometry(), QRect(10, 170, 280, 20));
}

} // namespace c_base_wizard_dialog_test
