// The selection tree control offscreen: folder images by their pairs, the
// drawing flag, the background bitmap and the single-expand rule.

#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/SelectionNodes.h"
#include "console/ui/NumberedResources.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tw::selection {
namespace cselect_option_bar_tree_ctrl_test {

// Holds one shown tree with two image pairs, 66 with 68 and 44 with 46. Tests add folders through
// the model and then expand, select or draw through the control.
class CSelectOptionBarTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tree.SetSavedFolderClosedImage(66);
        m_tree.SetSavedFolderOpenImage(68);
        m_tree.SetFolderClosedImage(44);
        m_tree.SetFolderOpenImage(46);
        m_tree.resize(200, 300);
        m_tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_tree));
    }
    // Appends a folder that already has a leaf, so there is something to open. The position is the
    // parent's current row count, so a nested folder lands after the leaf and indexes handed out
    // earlier keep their rows.
    QModelIndex Folder(const QString& text, int image, const QModelIndex& parent = {})
    {
        ui::TreeItemModel& model = m_tree.Model();
        const QModelIndex folder
            = model.InsertItemAt(text, image, NodeData(0, kOwnFolder), parent, model.rowCount(parent));
        model.InsertItemAt(QStringLiteral("leaf"), 10, NodeData(kCustomDisplayNode, 0), folder, 0);
        return folder;
    }

    CSelectOptionBarTreeCtrl m_tree { kDisplaysCategory };
};

TEST_F(CSelectOptionBarTreeCtrlTest, AFolderTakesTheOpenImageOfItsPairAndAnImageOfNoPairStays)
{
    const QModelIndex saved = Folder(QStringLiteral("Saved"), 66);
    // Image 52 belongs to neither pair, so opening the folder must not change it.
    const QModelIndex mapped = Folder(QStringLiteral("bob"), 52);
    m_tree.expand(saved);
    m_tree.expand(mapped);
    EXPECT_EQ(m_tree.Model().Image(saved), 68);
    EXPECT_EQ(m_tree.Model().Image(mapped), 52);
    m_tree.collapse(saved);
    EXPECT_EQ(m_tree.Model().Image(saved), 66);
}

TEST_F(CSelectOptionBarTreeCtrlTest, RowsAreDrawnOnlyWhileTheDrawingFlagIsOn)
{
    Folder(QStringLiteral("Own Library"), 92);
    // The folder is there in both pictures; only the flag changes between them, so a difference
    // can come only from the drawing.
    const QImage off = m_tree.viewport()->grab().toImage();
    m_tree.SetDrawEnabled(true);
    const QImage on = m_tree.viewport()->grab().toImage();
    EXPECT_NE(off, on);
}

TEST_F(CSelectOptionBarTreeCtrlTest, TheBackgroundBitmapGivesItsPaletteAndAMissingOneLeavesNone)
{
    EXPECT_TRUE(m_tree.SetBackgroundBitmap(ui::IDB_BACKGROUND_TILE));
    EXPECT_EQ(m_tree.BackgroundSize(), QSize(128, 128));
    // Loads the same resource again to compare with, so the test holds for whichever colour format
    // the bitmap has.
    const QImage bitmap = QImage::fromData(ui::LoadBitmapResource(ui::IDB_BACKGROUND_TILE), "BMP");
    // colorCount is 0 for an image without a colour table. A table of up to 256 entries is taken
    // over as the palette; otherwise the control uses a halftone palette.
    if (bitmap.colorCount() > 0 && bitmap.colorCount() <= 256)
        EXPECT_EQ(m_tree.PaletteColours(), bitmap.colorTable());
    else
        EXPECT_TRUE(m_tree.HasHalftonePalette());
    // A failed load does not keep the earlier bitmap: the tile set above and its palette both go.
    EXPECT_FALSE(m_tree.SetBackgroundBitmap(9999));
    EXPECT_FALSE(m_tree.HasBackgroundBitmap());
    EXPECT_TRUE(m_tree.PaletteColours().isEmpty());
}

// Selecting a node opens it and closes what was open for the previous one, except the ancestors
// the two share.
TEST_F(CSelectOptionBarTreeCtrlTest, InSingleExpandModeSelectingANodeClosesTheBranchSelectedBefore)
{
    const QModelIndex first = Folder(QStringLiteral("A"), 44);
    const QModelIndex inner = Folder(QStringLiteral("Inner"), 44, first);
    const QModelIndex second = Folder(QStringLiteral("B"), 44);
    m_tree.SetSingleExpand(true);
    m_tree.Select(inner);
    EXPECT_TRUE(m_tree.isExpanded(inner));
    // Inner lies below A, so moving up to A closes only Inner.
    m_tree.Select(first);
    // The ancestor stays open; the branch below it closes.
    EXPECT_TRUE(m_tree.isExpanded(first));
    EXPECT_FALSE(m_tree.isExpanded(inner));
    // B shares no ancestor with A, so the whole branch of A closes.
    m_tree.Select(second);
    EXPECT_TRUE(m_tree.isExpanded(second));
    EXPECT_FALSE(m_tree.isExpanded(first));
}

} // namespace cselect_option_bar_tree_ctrl_test
} // namespace tw::selection
