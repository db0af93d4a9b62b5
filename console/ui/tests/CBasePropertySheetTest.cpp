/*
 * Checks a tabbed sheet of pages: how it starts its pages, stores and restores its position,
 * passes size changes down and reacts to Escape and Return. Each test opens sheets through the
 * fixture, which can change settings on a sheet before it is shown. Positions travel through a
 * store shared by the sheets of one test, so a record put there by hand or left by an earlier
 * sheet is what the next one reads. Saving runs on a timer, so tests wait for a write before they
 * look at the record.
 */
#include "console/ui/CBasePropertySheet.h"
#include "console/ui/CBasePropertyPage.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <cstdlib>
#include <memory>

namespace cbase_property_sheet_test {

using namespace tw::ui;
using namespace tw::ui::test;

enum { IDC_FOLDER = 1040 };
// The middle word is the name the sheet gets from SetName; change one and the other has to follow.
const QString kKey = QStringLiteral("Property Sheet CPrefsSheet Rect");

// A page of 200 x 120 dialog units whose folder field takes two thirds of
// the width change.
class FolderPage : public CBasePropertyPage {
public:
    explicit FolderPage(const QString& caption)
        : CBasePropertyPage(902, caption)
    {
        // Template size and control rectangle are in dialog units, so their pixel sizes vary with
        // the font. That is why the tests convert with DialogUnits or compare before and after.
        SetTemplateSize(200, 120);
        folder = PlaceControl(new QLineEdit(this), IDC_FOLDER, { 7, 7, 150, 14 });
        static const ResizeEntry table[] = { { IDC_FOLDER, 5, 0, 0, 0 } };
        SetResizeTable(table, 1);
        // Lays the page out within the resize itself, so a test that has seen the new page width
        // can read the field's width straight away.
        SetResizeAtOnce(true);
    }

    bool initialised() const { return IsLayoutCaptured(); }

    QLineEdit* folder;
};

class PrefsSheet : public CBasePropertySheet {
public:
    // The index counts from zero, so the default opens on the second page. It is given before any
    // page has been added.
    PrefsSheet(QWidget* owner, tw::SettingsStore* store, int selected = 1)
        : CBasePropertySheet(QStringLiteral("Preferences"), owner, selected, store)
    {
        SetName(QStringLiteral("CPrefsSheet"));
        AddPage(first = new FolderPage(QStringLiteral("General")));
        AddPage(second = new FolderPage(QStringLiteral("Folders")));
    }

    FolderPage* first;
    FolderPage* second;
};

class CBasePropertySheetTest : public DialogTest {
protected:
    std::unique_ptr<PrefsSheet> open(const std::function<void(PrefsSheet&)>& setUp = {})
    {
        auto sheet = std::make_unique<PrefsSheet>(&mainWindow, &store);
        // Calling an empty std::function throws, hence the check. The hook has to run before
        // show(), because placement and resizing choices must be known by then.
        if (setUp)
            setUp(*sheet);
        sheet->show();
        return sheet;
    }
};

TEST_F(CBasePropertySheetTest, PagesAsTabsEachInitialisedOnce)
{
    auto sheet = open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Preferences"));
    ASSERT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(sheet->GetTabControl()->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(sheet->GetTabControl()->tabText(1), QStringLiteral("Folders"));
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_TRUE(sheet->first->initialised());
    EXPECT_TRUE(sheet->second->initialised());
    // The page behind the other tab is initialised although it has not been on view.
    EXPECT_FALSE(sheet->first->isVisible());
    // The pages get at least their template's room.
    EXPECT_GE(sheet->second->width(), DialogUnits::x(200));
    EXPECT_GE(sheet->second->height(), DialogUnits::y(120));
    EXPECT_NE(sheet->GetDlgItem(CBaseDialog::IDOK), nullptr);
    EXPECT_NE(sheet->GetDlgItem(CBaseDialog::IDCANCEL), nullptr);
    // The base dialog's geometry record is off.
    sheet->move(120, 90);
    ASSERT_TRUE(WaitFor([&] { return store.writes > 0; }));
    // An exact list of keys: a second record from the base dialog would make this fail.
    EXPECT_EQ(store.values.keys(), QList<QString> { kKey });
}

TEST_F(CBasePropertySheetTest, PositionStoredAfterAMoveAndRestoredOnReopen)
{
    QRect moved;
    {
        // The inner block destroys this sheet before the record is replaced below, so the reopened
        // one is the only sheet using it.
        auto sheet = open();
        sheet->move(150, 130);
        EXPECT_EQ(store.writes, 0); // not before the timer
        ASSERT_TRUE(WaitFor([&] { return store.writes > 0; }));
        // Read back instead of assuming 150, 130: move() places the window frame, while geometry()
        // leaves the frame out.
        moved = sheet->geometry();
        // The order is left, right, top, bottom, and right is left plus width, not QRect::right().
        // A sheet at 150 that is 300 wide stores 150 and 450.
        EXPECT_EQ(store.values.value(kKey),
            QList<qint32>({ moved.left(), moved.left() + moved.width(), moved.top(), moved.top() + moved.height() }));
    }
    // Only the position comes back; the sheet keeps its own size.
    store.values.insert(kKey, { moved.left(), moved.left() + 40, moved.top(), moved.top() + 30 });
    auto reopened = open();
    EXPECT_EQ(reopened->geometry(), QRect(moved.topLeft(), moved.size()));
}

TEST_F(CBasePropertySheetTest, APositionOffEveryScreenComesBackOnTheScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Places on monitors that are gone: right of, below and left above the screen.
    const QPoint places[] = { { work.right() + 2500, work.top() + 50 }, { work.left() + 50, work.bottom() + 1800 },
        { work.right() + 900, work.bottom() + 900 } };
    for (const QPoint& place : places) {
        store.values.insert(kKey, { place.x(), place.x() + 400, place.y(), place.y() + 300 });
        auto sheet = open();
        // The whole sheet has to fit in the work area, not just its corner.
        EXPECT_TRUE(work.contains(sheet->geometry())) << place.x() << "," << place.y();
    }
}

TEST_F(CBasePropertySheetTest, UnusableStoredPositionsCentreOverTheOwner)
{
    // Values are in the stored order of left, right, top, bottom. The first case is a proper 400 x
    // 300 rectangle, yet a left of 0 counts as no position at all.
    const QList<qint32> cases[] = {
        { 0, 400, 100, 400 }, // left 0
        { 100, 100, 100, 400 }, // no width
        { 100, 400, 100, 100 }, // no height
        { 100, 400, 100 }, // not a rectangle
    };
    mainWindow.setGeometry(40, 30, 700, 500);
    for (const QList<qint32>& stored : cases) {
        store.values.insert(kKey, stored);
        auto sheet = open();
        // Centred before it was shown, when its window frame was not known yet.
        const QPoint off = sheet->geometry().center() - ownerClient().center();
        EXPECT_LE(std::abs(off.x()), 3) << stored.size();
        EXPECT_LE(std::abs(off.y()), 3) << stored.size();
    }
}

TEST_F(CBasePropertySheetTest, NeverRestoredNeverSaved)
{
    auto sheet = open([](PrefsSheet& s) { s.DisablePlacementRestore(); });
    sheet->move(200, 160);
    // Twice the save delay, so a save started by the move would have been written by now.
    QTest::qWait(2 * CBasePropertySheet::kPositionSaveMs);
    EXPECT_EQ(store.writes, 0);
    // A direct call must leave the store alone as well, not just the timer.
    sheet->RestoreSavePlacement(false);
    EXPECT_EQ(store.writes, 0);
}

TEST_F(CBasePropertySheetTest, AResizableSheetResizesItsPagesByTheirTables)
{
    auto sheet = open([](PrefsSheet& s) { s.SetResizable(true); });
    // The second page is the active tab, so it is the one that follows the sheet's size here.
    FolderPage* page = sheet->second;
    const QSize before = page->size();
    const int width = page->folder->width();
    sheet->resize(sheet->width() + 90, sheet->height());
    // The new width reaches the page through the tab control, possibly not at once, so the test
    // waits for it.
    ASSERT_TRUE(WaitFor([&] { return page->width() == before.width() + 90; }));
    // Two thirds of the page's growth, give or take the truncation.
    EXPECT_NEAR(page->folder->width() - width, 60, 1);
}

TEST_F(CBasePropertySheetTest, EscapeInAPageCancelsTheSheetAndReturnAccepts)
{
    auto cancelled = open();
    QTest::keyClick(cancelled->second->folder, Qt::Key_Escape);
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    // Rejected is also the result a QDialog starts with, so it is the closed window that proves
    // Escape worked.
    EXPECT_FALSE(cancelled->isVisible());

    auto accepted = open();
    // The key goes to the field inside the page, so it has to get from there to the sheet to
    // accept it.
    QTest::keyClick(accepted->second->folder, Qt::Key_Return);
    EXPECT_EQ(accepted->result(), QDialog::Accepted);
    EXPECT_FALSE(accepted->isVisible());
}

} // namespace cbase_property_sheet_test
