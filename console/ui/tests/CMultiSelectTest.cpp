/*
 * Opens the dialog with newline-separated lists of available and selected entries, operates it
 * through its child widgets and compares what the two lists show. The children are looked up by
 * object name, which is their numeric id as text. Moves take effect at once, while a change of the
 * filter text waits for a timer, so tests of the filter use WaitFor() before they look at the
 * result. What the dialog stores goes into a settings object in the fixture, where a second dialog
 * in the same test finds it again.
 */
#include "console/ui/CMultiSelect.h"
#include "console/core/TitleKey.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace cmulti_select_test {

using namespace tw::ui;
using namespace tw::ui::test;

class CMultiSelectTest : public DialogTest {
protected:
    std::unique_ptr<CMultiSelect> Open(
        const QString& title, const QString& available, const QString& selected, const QRect& place = {})
    {
        auto dialog = std::make_unique<CMultiSelect>(&mainWindow, &store, &settings, title, place, available, selected);
        dialog->show();
        return dialog;
    }
    static CColorListCtrl* List(const CMultiSelect& dialog, int id)
    {
        // findChild() gives null where no child of that type has the name, so the id has to be
        // that of a list; Shown() uses the result directly.
        return dialog.findChild<CColorListCtrl*>(QString::number(id));
    }
    static QStringList Shown(const CMultiSelect& dialog, int id) { return List(dialog, id)->GetItemsToArray(0); }
    static QPushButton* Button(const CMultiSelect& dialog, int id)
    {
        return dialog.findChild<QPushButton*>(QString::number(id));
    }
    static QLineEdit* Filter(const CMultiSelect& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("1148"));
    }
    // An empty text would give one empty entry here, so the tests check for empty lists with
    // isEmpty() instead.
    static QStringList Texts(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(',')); }

    // The dialogs get a pointer to this. They are locals of a test and gone before the fixture is,
    // and the stored values last from one dialog to the next within a test.
    MemorySettingsStore settings;
};

TEST_F(CMultiSelectTest, EntriesBothAvailableAndSelectedShowOnlyAsSelected)
{
    auto dialog = Open(QStringLiteral("  Agents "), QStringLiteral("c\nb\na"), QStringLiteral("z\nb"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Agents"));
    // b is in both lists and drops out of the available ones; the rest keep the order given, as
    // opening does not sort.
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("c,a"));
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_SELECTED), Texts("z,b")); // the caller's order
    EXPECT_EQ(List(*dialog, CMultiSelect::IDC_AVAILABLE)->model()->headerData(0, Qt::Horizontal).toString(),
        QStringLiteral("Available"));
    EXPECT_TRUE(Filter(*dialog)->isHidden());
    for (const int id : { int(CMultiSelect::IDC_ADD), int(CMultiSelect::IDC_ADD_ALL), int(CMultiSelect::IDC_REMOVE),
             int(CMultiSelect::IDC_REMOVE_ALL), int(CMultiSelect::IDC_FILTER_PANEL), int(CBaseDialog::IDOK),
             int(CBaseDialog::IDCANCEL) }) {
        auto* button = dialog->findChild<CMyXTButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->icon().isNull()) << id;
        // Image-only buttons show the image alone; none shows a tooltip.
        EXPECT_EQ(button->text().isEmpty(), (button->GetXButtonStyle() & CMyXTButton::BS_XT_TWOROWS) != 0) << id;
        EXPECT_TRUE(button->toolTip().isEmpty()) << id;
    }
    // Nothing is selected yet, so the two buttons that move a selection are off, while those that
    // move everything are on because both lists have entries.
    EXPECT_FALSE(Button(*dialog, CMultiSelect::IDC_ADD)->isEnabled());
    EXPECT_TRUE(Button(*dialog, CMultiSelect::IDC_ADD_ALL)->isEnabled());
    EXPECT_FALSE(Button(*dialog, CMultiSelect::IDC_REMOVE)->isEnabled());
    EXPECT_TRUE(Button(*dialog, CMultiSelect::IDC_REMOVE_ALL)->isEnabled());
    // The key is made from the title as given, untrimmed.
    const quint32 key = TitleKey(QStringLiteral("  Agents "));
    // The key is written as eight upper-case hexadecimal digits, padded with zeros, so small
    // values keep the same length.
    EXPECT_EQ(dialog->KeyOn(), QString::asprintf("CMultiSelect %08X On", key));
    EXPECT_EQ(dialog->KeyFilter(), QString::asprintf("CMultiSelect %08X Stg", key));
    EXPECT_EQ(dialog->GetGeometryKey(), key);
    auto untitled = Open(QString(), QString(), QString());
    EXPECT_EQ(untitled->KeyOn(), QStringLiteral("CMultiSelect 00000000 On"));
}

// The move and filter buttons show a picture only and no tooltip: a screen
// reader names them by what the picture stands for, and the filter field by
// its label.
TEST_F(CMultiSelectTest, ScreenReadersNameEveryButtonAndTheFilterField)
{
    auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("a\nb"), QStringLiteral("c"));
    // The filter field starts hidden. The click brings it up so that the audit meets it on screen.
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_FILTER_PANEL), Qt::LeftButton);
    ASSERT_FALSE(Filter(*dialog)->isHidden());
    EXPECT_EQ(AccessibleFaults(*dialog), "");
    const std::pair<int, const char*> names[] = { { CMultiSelect::IDC_ADD, "Add" },
        { CMultiSelect::IDC_ADD_ALL, "Add All" }, { CMultiSelect::IDC_REMOVE, "Remove" },
        { CMultiSelect::IDC_REMOVE_ALL, "Remove All" }, { CMultiSelect::IDC_FILTER_PANEL, "Filter" } };
    for (const auto& [id, name] : names) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Button(*dialog, id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(QAccessible::Name), QLatin1StringView(name)) << id;
    }
}

TEST_F(CMultiSelectTest, MovesSortTheTargetAndDropDuplicates)
{
    auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("d\nb\nb\na"), QStringLiteral("z\nc"));
    CColorListCtrl* available = List(*dialog, CMultiSelect::IDC_AVAILABLE);
    // The list is not sorted on opening, so index 0 is d, the first entry given.
    available->SelectItem(0, true); // d
    EXPECT_TRUE(Button(*dialog, CMultiSelect::IDC_ADD)->isEnabled());
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_ADD), Qt::LeftButton);
    // The move sorts the target: z and c with the new d become c,d,z. The source is not sorted and
    // still shows b,b,a.
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_SELECTED), Texts("c,d,z"));
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("b,b,a"));
    // Add All brings b twice, but it ends up in the target once.
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_ADD_ALL), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_SELECTED), Texts("a,b,c,d,z"));
    EXPECT_TRUE(Shown(*dialog, CMultiSelect::IDC_AVAILABLE).isEmpty());
    EXPECT_FALSE(Button(*dialog, CMultiSelect::IDC_ADD_ALL)->isEnabled());
    List(*dialog, CMultiSelect::IDC_SELECTED)->SelectItem(4, true); // z
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_REMOVE), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("z"));
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_REMOVE_ALL), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("a,b,c,d,z"));
    EXPECT_FALSE(Button(*dialog, CMultiSelect::IDC_REMOVE_ALL)->isEnabled());
    dialog->accept();
    EXPECT_TRUE(dialog->GetSelected().isEmpty());
}

TEST_F(CMultiSelectTest, TheSelectionStaysOnItsEntriesWhenAMoveSortsOthersIn)
{
    auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("b\nd\ne"), QStringLiteral("a\nc"));
    CColorListCtrl* available = List(*dialog, CMultiSelect::IDC_AVAILABLE);
    CColorListCtrl* selected = List(*dialog, CMultiSelect::IDC_SELECTED);
    // c is at index 1. Moving b in sorts it to index 1 and pushes c to 2, so a selection held by
    // row would end up on b.
    selected->SelectItem(1, true); // c
    available->SelectItem(0, true); // b
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_ADD), Qt::LeftButton);
    ASSERT_EQ(Shown(*dialog, CMultiSelect::IDC_SELECTED), Texts("a,b,c"));
    EXPECT_EQ(selected->GetSelectedTexts(0), Texts("c"));
    // With b gone, d and e are left and e is at index 1. c then sorts in before them and pushes e
    // to 2, where the selection has to follow.
    available->SelectItem(1, true); // e
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_REMOVE), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_SELECTED), Texts("a,b"));
    ASSERT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("c,d,e"));
    EXPECT_EQ(available->GetSelectedTexts(0), Texts("e"));
}

TEST_F(CMultiSelectTest, FilterAppliesOnceTheEventLoopRunsTheTimer)
{
    auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("Abc\na-b\nxAB\nq"), QString());
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_FILTER_PANEL), Qt::LeftButton);
    ASSERT_FALSE(Filter(*dialog)->isHidden());
    QTest::keyClicks(Filter(*dialog), QStringLiteral("  ab "));
    // The pass has not run: it waits for the timer, which only the event loop fires.
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE).size(), 4);
    // The text is trimmed to ab and looked for anywhere in an entry without regard to case: Abc
    // and xAB match, a-b and q do not.
    ASSERT_TRUE(WaitFor([&] { return Shown(*dialog, CMultiSelect::IDC_AVAILABLE).size() == 2; }));
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("Abc,xAB"));
}

TEST_F(CMultiSelectTest, EntryMovedBackThatWasNotAvailableGoesAtTheNextPass)
{
    auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("a"), QStringLiteral("x"));
    List(*dialog, CMultiSelect::IDC_SELECTED)->SelectItem(0, true);
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_REMOVE), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("a,x"));
    // Once trimmed, a blank excludes nothing, so the text is not what drops x. The change starts a
    // pass, which goes back to the available entries given on opening, and x was not among them.
    Filter(*dialog)->setText(QStringLiteral(" "));
    ASSERT_TRUE(WaitFor([&] { return Shown(*dialog, CMultiSelect::IDC_AVAILABLE).size() == 1; }));
    EXPECT_EQ(Shown(*dialog, CMultiSelect::IDC_AVAILABLE), Texts("a"));
}

TEST_F(CMultiSelectTest, OkStoresFilterAndPanelPerTitleAndReopeningRestoresThem)
{
    {
        // The block ends this dialog before the next one opens, so the filter and panel state seen
        // there has to come from the settings.
        auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("alpha\nbeta"), QString());
        QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_FILTER_PANEL), Qt::LeftButton);
        Filter(*dialog)->setText(QStringLiteral("be"));
        // The timer has not fired, so the list is still unfiltered and index 0 is alpha, although
        // it does not contain be.
        List(*dialog, CMultiSelect::IDC_AVAILABLE)->SelectItem(0, true);
        QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_ADD), Qt::LeftButton);
        dialog->accept();
        EXPECT_EQ(dialog->GetSelected(), Texts("alpha"));
        EXPECT_TRUE(settings.flags.value(dialog->KeyOn()));
        EXPECT_EQ(settings.texts.value(dialog->KeyFilter()), QStringLiteral("be"));
    }
    auto again = Open(QStringLiteral("Pick"), QStringLiteral("alpha\nbeta\nbend"), QString());
    EXPECT_FALSE(Filter(*again)->isHidden());
    EXPECT_EQ(Filter(*again)->text(), QStringLiteral("be"));
    // The wait gives the restored filter its pass: alpha goes, while beta and bend match.
    ASSERT_TRUE(WaitFor([&] { return Shown(*again, CMultiSelect::IDC_AVAILABLE).size() == 2; }));
    EXPECT_EQ(Shown(*again, CMultiSelect::IDC_AVAILABLE), Texts("beta,bend"));
    // Another title has settings of its own.
    auto other = Open(QStringLiteral("Other"), QStringLiteral("alpha"), QString());
    EXPECT_TRUE(Filter(*other)->isHidden());
    EXPECT_TRUE(Filter(*other)->text().isEmpty());
    EXPECT_NE(other->GetGeometryKey(), again->GetGeometryKey());
}

TEST_F(CMultiSelectTest, CancelStoresNothing)
{
    auto dialog = Open(QStringLiteral("Pick"), QStringLiteral("alpha"), QStringLiteral("beta"));
    Filter(*dialog)->setText(QStringLiteral("al"));
    List(*dialog, CMultiSelect::IDC_SELECTED)->SelectItem(0, true);
    QTest::mouseClick(Button(*dialog, CMultiSelect::IDC_REMOVE), Qt::LeftButton);
    dialog->reject();
    EXPECT_EQ(settings.writes, 0);
    // The move has already changed what the lists show, but GetSelected() still gives the entry
    // the dialog was opened with: moves count once the dialog is accepted.
    EXPECT_EQ(dialog->GetSelected(), Texts("beta"));
}

TEST_F(CMultiSelectTest, PlacedBelowTheRectangleInsideTheWorkArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    auto dialog = Open(
        QStringLiteral("Pick"), QStringLiteral("a"), QString(), QRect(work.left() + 40, work.top() + 30, 50, 20));
    // The rectangle starts 30 below the top of the work area and is 20 high, so the dialog's top
    // edge lies at 30 + 20 = 50, with the left edges aligned.
    EXPECT_EQ(dialog->pos(), QPoint(work.left() + 40, work.top() + 50));
    // This rectangle leaves no room below it or to its right, so the dialog is pushed back until
    // its frame touches the right and bottom edges of the work area.
    auto corner = Open(
        QStringLiteral("Pick"), QStringLiteral("a"), QString(), QRect(work.right() - 20, work.bottom() - 20, 15, 15));
    const QRect outer = corner->frameGeometry();
    EXPECT_TRUE(work.contains(outer)) << outer.x() << "," << outer.y();
    EXPECT_EQ(outer.right(), work.right());
    EXPECT_EQ(outer.bottom(), work.bottom());
}

} // namespace cmulti_select_test
