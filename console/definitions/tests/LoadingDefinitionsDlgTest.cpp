/*
 * Checks the progress dialog with its three bars for sets, kinds and items. The fixture shows one
 * dialog and records each value change of the item bar, so tests can check how often it moves as
 * well as where it stands. Item progress arrives as a position and a total, and the dialog
 * remembers the last percentage to skip repeats. One test drives the dialog through a real
 * ParseLines call, and the last one builds its own dialogs to check their placement.
 */
#include "console/definitions/ui/LoadingDefinitionsDlg.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/ui/BusyState.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace loading_definitions_dlg_test {

class LoadingDefinitionsDlgTest : public ::testing::Test {
protected:
    LoadingDefinitionsDlgTest()
        : m_dialog(nullptr)
        , m_items(m_dialog.GetBar(CLoadingDefinitionsDlg::kItemBarId))
        , m_kinds(m_dialog.GetBar(CLoadingDefinitionsDlg::kKindBarId))
        , m_sets(m_dialog.GetBar(CLoadingDefinitionsDlg::kSetBarId))
        , m_itemMoves(m_items, &QProgressBar::valueChanged)
    {
        // Showing the dialog activates its layout, which the comparisons of the bars' y positions
        // rely on.
        m_dialog.show();
    }

    // Must stay the first member: the bar pointers are fetched from it, and the spy in turn needs
    // m_items.
    CLoadingDefinitionsDlg m_dialog;
    QProgressBar* m_items;
    QProgressBar* m_kinds;
    QProgressBar* m_sets;
    QSignalSpy m_itemMoves;
};

TEST_F(LoadingDefinitionsDlgTest, TheItemBarMovesOnlyWhenTheWholePercentageChanges)
{
    // A total of zero must leave the bar at 0 and not lead to a division by zero.
    m_dialog.SetItemPercent(7, 0);
    EXPECT_EQ(m_items->value(), 0);
    // Fractions are cut off: 4 of 200 is 2 percent and 5 of 200 is 2.5, also shown as 2, so the
    // second call causes no move. 6 of 200 gives 3 and moves the bar.
    m_dialog.SetItemPercent(4, 200);
    m_dialog.SetItemPercent(5, 200);
    EXPECT_EQ(m_itemMoves.count(), 1);
    EXPECT_EQ(m_items->value(), 2);
    m_dialog.SetItemPercent(6, 200);
    EXPECT_EQ(m_itemMoves.count(), 2);
    EXPECT_EQ(m_items->value(), 3);
}

TEST_F(LoadingDefinitionsDlgTest, SetAndKindBarsStopOneShortOfFullUntilFilled)
{
    // Positions count from zero and show as one more, while the maximum is the count plus one.
    // With 4 kinds the last position, 3, shows as 4 of 5, and only FillKinds reaches 5.
    m_dialog.SetKindCount(4);
    m_dialog.SetKindPos(3);
    EXPECT_EQ(m_kinds->minimum(), 0);
    EXPECT_EQ(m_kinds->maximum(), 5);
    EXPECT_EQ(m_kinds->value(), 4);
    m_dialog.FillKinds();
    EXPECT_EQ(m_kinds->value(), 5);

    m_dialog.SetSetCount(2);
    m_dialog.SetSetPos(0);
    EXPECT_EQ(m_sets->value(), 1);
    m_dialog.FillSets();
    EXPECT_EQ(m_sets->value(), 3);
}

TEST_F(LoadingDefinitionsDlgTest, TheLastPercentageSurvivesResetItems)
{
    m_dialog.SetKindCount(3);
    m_dialog.SetKindPos(0);
    m_dialog.CompleteItems();
    EXPECT_EQ(m_items->value(), 100);
    const int moves = int(m_itemMoves.count());
    m_dialog.SetItemPercent(100, 100);
    EXPECT_EQ(m_itemMoves.count(), moves);

    // ResetItems empties the item bar and moves the kind bar on by one, here from 1 to 2. The
    // remembered percentage stays at 100.
    m_dialog.ResetItems();
    EXPECT_EQ(m_kinds->value(), 2);
    EXPECT_EQ(m_items->value(), 0);
    // Equal to the remembered percentage, so the call is ignored and the bar stays at 0 until a
    // different percentage comes.
    m_dialog.SetItemPercent(100, 100);
    EXPECT_EQ(m_items->value(), 0);
    m_dialog.SetItemPercent(50, 100);
    EXPECT_EQ(m_items->value(), 50);
    m_dialog.SetItemPos(0);
    m_dialog.SetItemPercent(0, 100);
    EXPECT_EQ(m_items->value(), 0);
}

TEST_F(LoadingDefinitionsDlgTest, ALongFileMovesTheItemBarAtMost101Times)
{
    QStringList lines;
    for (int i = 0; i < 25000; ++i) {
        lines.append(QStringLiteral("101 File %1").arg(i));
        lines.append(QStringLiteral("@"));
    }
    test::FixedServices services;
    CIncludeFiles store(services.Services());
    for (int file = 0; file < 2; ++file) {
        m_itemMoves.clear();
        m_dialog.SetItemPos(0);
        // Cleared again so that the move made by SetItemPos is not counted with those of the
        // parsing.
        m_itemMoves.clear();
        store.ParseLines(&m_dialog, lines);
        // Holds in the second round too, so parsing into a filled store must not leave 50000
        // entries.
        EXPECT_EQ(store.GetCount(), 25000);
        EXPECT_LE(m_itemMoves.count(), 101);
        EXPECT_GE(m_itemMoves.count(), 99);
        // Parsing alone ends at 99 percent, so the bar is not full when ParseLines returns.
        EXPECT_EQ(m_items->value(), 99);
    }
}

TEST_F(LoadingDefinitionsDlgTest, TheBarsCarryTheirIdsTopToBottomAndTheWaitCursorStays)
{
    // Each bar's object name is its id in decimal digits, which lets findChild locate it.
    EXPECT_EQ(m_dialog.findChild<QProgressBar*>(QStringLiteral("1082")), m_sets);
    EXPECT_EQ(m_dialog.findChild<QProgressBar*>(QStringLiteral("1083")), m_kinds);
    EXPECT_EQ(m_dialog.findChild<QProgressBar*>(QStringLiteral("1081")), m_items);
    EXPECT_EQ(m_dialog.GetBar(4711), nullptr);
    EXPECT_LT(m_sets->y(), m_kinds->y());
    EXPECT_LT(m_kinds->y(), m_items->y());

    // Declared before the dialog, so it outlives it; showing the dialog must not end the busy
    // state.
    const ui::CBusyCursor busy;
    CLoadingDefinitionsDlg during(nullptr);
    during.show();
    EXPECT_TRUE(ui::IsProgramBusy());
}

TEST_F(LoadingDefinitionsDlgTest, TextsAndFinish)
{
    // QProgressBar expands %p, %v and %m in its format, so a text with a percent sign of its own
    // must still come out unchanged.
    m_dialog.SetSource(QStringLiteral("Library 100% ready"));
    m_dialog.SetStatus(QStringLiteral("Include Files"));
    EXPECT_EQ(m_sets->text(), QStringLiteral("Library 100% ready"));
    EXPECT_EQ(m_kinds->text(), QStringLiteral("Include Files"));
    m_dialog.Finish();
    for (QProgressBar* bar : { m_sets, m_kinds, m_items }) {
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_EQ(bar->text(), QStringLiteral("Finished"));
    }
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Loading Definitions"));
}

TEST(LoadingDefinitionsDlgPlacementTest, OpensWhereItsCallerSays)
{
    QMainWindow owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    CLoadingDefinitionsDlg placed(&owner, 150, 150);
    placed.show();
    // pos() includes the window frame, so the given point is where the frame's corner goes.
    EXPECT_EQ(placed.pos(), QPoint(150, 150));
    CLoadingDefinitionsDlg centred(&owner);
    centred.show();
    // Centred up to the window frames' margins.
    const QPoint offset = centred.geometry().center() - owner.geometry().center();
    EXPECT_LE(std::abs(offset.x()), 4);
    EXPECT_LE(std::abs(offset.y()), 4);
}

} // namespace loading_definitions_dlg_test
} // namespace tw::definitions
