/*
 * Checks a list of wizard steps that asks its owner which entries may be lit or clicked. The list
 * sends the owner a registered message, and the Owner class here either answers it from a set of
 * allowed entries or records it as a click. The fixture shows a list of four entries inside such
 * an owner, and the tests then feed it mouse positions and read back the lit entry, the colours
 * and the recorded clicks. The set starts empty, so a test has to fill it before an entry can
 * light.
 */
#include "console/ui/CWizardStepList.h"
#include "console/ui/tests/DialogTestSupport.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QAbstractItemModelTester>
#include <QCursor>
#include <QSet>

namespace c_wizard_step_list_test {

using namespace tw;
using namespace tw::ui;
using namespace tw::ui::test;

// The owner of a step list: answers its questions from a set of allowed
// entries and notes every click.
class Owner : public QWidget {
public:
    bool event(QEvent* e) override
    {
        // The cast below relies on this comparison: an event of this type is taken to be a
        // RegisteredMessageEvent.
        if (e->type() == shell::MessageRegistry::type(shell::RegisteredMessage::ButtonPress)) {
            auto* message = static_cast<shell::RegisteredMessageEvent*>(e);
            const int entry = static_cast<int>(message->wParam());
            // An lParam of 1 reports a click on the entry in wParam. Other values ask whether that
            // entry is allowed, and the answer goes back through setResult.
            if (message->lParam() == 1)
                clicks.append(entry);
            else
                message->setResult(allowed.contains(entry) ? 1 : 0);
            return true;
        }
        return QWidget::event(e);
    }

    QSet<int> allowed;
    QList<int> clicks;
};

class CWizardStepListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.setGeometry(0, 0, 300, 400);
        // The owner is the parent and deletes the list, so the fixture keeps a plain pointer.
        list = new CWizardStepList(&owner);
        list->setGeometry(0, 0, 120, 300);
        list->SetEntries({ QStringLiteral("General"), QStringLiteral("Client\nScript"), QStringLiteral("Agents"),
            QStringLiteral("Finish") });
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        // repaint() paints at once instead of waiting for the event loop, so the list has been
        // painted before a test asks for its rectangles.
        list->repaint();
    }

    QPoint Centre(int entry) const { return list->HitRects().at(entry).center(); }

    Owner owner;
    CWizardStepList* list = nullptr;
};

TEST_F(CWizardStepListTest, EntriesSpreadDownTheControlWithTheirLines)
{
    const QList<QRect> rects = list->HitRects();
    ASSERT_EQ(rects.size(), 4);
    // Four pixels more on every side than the entry's lines.
    const int line = rects[0].height() - 8;
    EXPECT_GT(line, 0);
    EXPECT_EQ(rects[1].height() - 8, 2 * line);
    for (int i = 1; i < rects.size(); ++i)
        EXPECT_GT(rects[i].top() + 4, rects[i - 1].bottom() - 4) << i;
    // The list is 120 wide, so an entry reaches from 4 pixels left of it to 120 + 4.
    EXPECT_EQ(rects[0].left(), -4);
    EXPECT_EQ(rects[0].right(), 124);
}

TEST_F(CWizardStepListTest, LightsOnlyWhatTheOwnerAllowsAndNeverTheCurrentEntry)
{
    owner.allowed = { 0, 2 };
    EXPECT_EQ(list->UpdateHot(Centre(2)), 2);
    EXPECT_EQ(list->EntryColour(2), CWizardStepList::kHot);
    EXPECT_EQ(list->EntryColour(1), CWizardStepList::kNormal);
    // Entry 1 is not allowed, so moving onto it also puts out entry 2.
    EXPECT_EQ(list->UpdateHot(Centre(1)), -1);
    EXPECT_EQ(list->EntryColour(2), CWizardStepList::kNormal);
    // The current entry stays white under the mouse and after it.
    EXPECT_EQ(list->UpdateHot(Centre(0)), 0);
    EXPECT_EQ(list->EntryColour(0), CWizardStepList::kSelected);
    // The allowed set holds 0 and 2, so this point in the bottom row would give -1 even if entry 3
    // reached down to it.
    EXPECT_EQ(list->UpdateHot(QPoint(60, 299)), -1);
    EXPECT_EQ(list->EntryColour(0), CWizardStepList::kSelected);
}

TEST_F(CWizardStepListTest, AClickReportsOnlyAnAllowedEntry)
{
    owner.allowed = { 3 };
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, Centre(1));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, Centre(3));
    EXPECT_EQ(owner.clicks, QList<int> { 3 });
}

TEST_F(CWizardStepListTest, TheLitEntryGoesOutOnceTheMouseHasLeft)
{
    owner.allowed = { 2 };
    QCursor::setPos(list->mapToGlobal(Centre(2)));
    // This has to be an assertion: had the entry never lit, the wait for -1 below would succeed at
    // once.
    ASSERT_TRUE(WaitFor([this] { return list->GetHotEntry() == 2; }));
    // The point lies inside the owner but outside the list, which ends at 120 by 300.
    QCursor::setPos(owner.mapToGlobal(QPoint(250, 350)));
    EXPECT_TRUE(WaitFor([this] { return list->GetHotEntry() == -1; }));
}

TEST_F(CWizardStepListTest, TheCurrentEntryFollowsTheModel)
{
    QAbstractItemModelTester tester(&list->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    list->SetSelectedEntry(2);
    EXPECT_EQ(list->GetSelectedEntry(), 2);
    EXPECT_TRUE(list->Model().data(list->Model().index(2), WizardStepModel::CurrentRole).toBool());
    EXPECT_EQ(list->EntryColour(2), CWizardStepList::kSelected);
    // Entry 0 is the current one at the start, so it has to give up its colour here.
    EXPECT_EQ(list->EntryColour(0), CWizardStepList::kNormal);
}

} // namespace c_wizard_step_list_test
