/*
 * Checks a dialog that carries a menu bar and a toolbar above controls laid out by a resize table,
 * and a right-click menu that moves it to a corner of its owner. The fixture shows a fresh sample
 * dialog before each test, so the bars exist and the first layout is done when the test body
 * starts. Toolbar buttons are reached by id through the dialog's command table, which also decides
 * whether they are enabled. Bar heights are read at run time, because they depend on the style and
 * font in use.
 */
#include "console/ui/CBaseJockDialog.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace cbase_jock_dialog_test {

using namespace tw;
using namespace tw::ui;
using namespace tw::ui::test;

enum { IDOK = 1, IDC_GRID = 1072, IDC_NOTE = 1500 };
enum { ID_NEW = 3001, ID_EXIT = 3002, ID_DELETE = 3003, ID_REFRESH = 3004 };
constexpr quint32 kTemplate = 272;

MenuResource menu()
{
    return { { QStringLiteral("&File"),
        { { ID_NEW, QStringLiteral("&New"), QStringLiteral("New entry\nNew") }, { 0, QString(), QString() },
            { ID_EXIT, QStringLiteral("E&xit"), QString() } } } };
}

ToolbarResource toolbar()
{
    // The part of a text after the line break becomes the tool tip, so the first entry shows
    // "New". The entry with id 0 has no picture of its own: the picture strip for this bar is
    // three images wide, not four.
    return MakeToolbar(
        { { ID_NEW, QStringLiteral("New entry\nNew") }, { 0, QString() },
            { ID_DELETE, QStringLiteral("Delete entry\nDelete") }, { ID_REFRESH, QStringLiteral("Refresh\nRefresh") } },
        Qt::darkRed);
}

// A 400 x 300 definitions dialog: a grid that takes every change of size, a
// note that is not in the table, and an OK button in the bottom-right corner.
class SampleJockDialog : public CBaseJockDialog {
public:
    SampleJockDialog(QWidget* owner, SettingsStore* store)
        : CBaseJockDialog(kTemplate, owner, store)
    {
        resize(400, 300);
        grid = AddControl<QTableWidget>(this, IDC_GRID, QRect(10, 10, 380, 240));
        note = AddControl<QLabel>(this, IDC_NOTE, QRect(10, 260, 200, 20));
        ok = AddControl<QPushButton>(this, IDOK, QRect(320, 265, 70, 25));
        // Code 2 passes on the whole change: the first two columns stretch the grid, the last two
        // move the button. The table is static, so the pointer handed over stays valid after the
        // constructor, and the count given with it must match the entries.
        static const ResizeEntry table[] = { { IDC_GRID, 2, 2, 0, 0 }, { IDOK, 0, 0, 2, 2 } };
        SetResizeTable(table, 2);
        EnableCornerMenu(true);
        // New gets a handler and Delete gets none, which is why their toolbar buttons start out
        // enabled and disabled.
        Commands().OnCommand(ID_NEW, this, [this] { ++created; });
    }

    QTableWidget* grid;
    QLabel* note;
    QPushButton* ok;
    int created = 0;

protected:
    void OnInitDialog() override
    {
        CBaseJockDialog::OnInitDialog();
        CreateMenuBar(QStringLiteral("Menu"), menu());
        // Created after the menu bar, and expected directly beneath it.
        CreateCommandBar(toolbar(), IDC_GRID, true);
    }
};

// A plain base dialog of the same template, to read the shared record.
class PlainDialog : public CBaseDialog {
public:
    // The same template number and store as the sample dialog lead both classes to one geometry
    // record.
    PlainDialog(QWidget* owner, SettingsStore* store)
        : CBaseDialog(kTemplate, owner, store)
    {
        resize(400, 300);
    }
};

class CBaseJockDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = std::make_unique<SampleJockDialog>(&mainWindow, &store);
        dialog->show();
    }

    std::unique_ptr<SampleJockDialog> dialog;
};

TEST_F(CBaseJockDialogTest, MenuBarAndStandardToolbarSitAboveTheGrid)
{
    QMenuBar* menuBar = dialog->findChild<QMenuBar*>(QStringLiteral("Menu"));
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(menuBar->actions().first()->text(), QStringLiteral("&File"));
    QToolBar* standard = dialog->GetCommandBar();
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->objectName(), QStringLiteral("Standard"));
    EXPECT_EQ(standard->windowTitle(), QStringLiteral("Standard"));
    EXPECT_EQ(standard->iconSize(), QSize(20, 20));
    EXPECT_FALSE(standard->isMovable());

    EXPECT_EQ(menuBar->geometry().top(), 0);
    EXPECT_EQ(standard->geometry().top(), menuBar->height());
    const int offset = dialog->GetToolBarOffset();
    // With a menu bar 22 high and a toolbar 28 high the offset is 54, so the grid starts at 64 and
    // is 240 - 54 + 1 = 187 high. The extra 1 is there because the table shares out the size
    // change plus one, even when the size has not changed.
    EXPECT_EQ(offset, menuBar->height() + standard->height() + 4);
    // The grid, in the table, moves below the bars and loses their height.
    EXPECT_EQ(dialog->grid->geometry(), QRect(10, 10 + offset, 380 + 1, 240 - offset + 1));
    EXPECT_EQ(dialog->note->geometry(), QRect(10, 260, 200, 20));
    // The bars take their room from the grid; the window does not grow for them.
    EXPECT_EQ(dialog->height(), 300);
}

TEST_F(CBaseJockDialogTest, ResizeByTableBelowTheBars)
{
    const int offset = dialog->GetToolBarOffset();
    dialog->resize(500, 350);
    EXPECT_EQ(dialog->grid->geometry(), QRect(10, 10 + offset, 380 + 101, 240 - offset + 51));
    // The button is in the table as well, but its place holds no bar offset: 320 + 101 = 421
    // across and 265 + 51 = 316 down.
    EXPECT_EQ(dialog->ok->geometry().topLeft(), QPoint(320 + 101, 265 + 51));
    EXPECT_EQ(dialog->GetCommandBar()->width(), 500);
    // The first size is also the minimum, so a smaller request ends at 400 x 300.
    dialog->resize(100, 100);
    EXPECT_EQ(dialog->size(), QSize(400, 300));
}

TEST_F(CBaseJockDialogTest, CommandsOfTheBars)
{
    QAction* create = dialog->Commands().Action(ID_NEW);
    EXPECT_TRUE(dialog->GetCommandBar()->actions().contains(create));
    EXPECT_TRUE(create->isEnabled());
    EXPECT_FALSE(dialog->Commands().Action(ID_DELETE)->isEnabled()); // no handler
    EXPECT_EQ(create->toolTip(), QStringLiteral("New"));
    EXPECT_FALSE(create->icon().isNull());
    create->trigger();
    EXPECT_EQ(dialog->created, 1);

    // Menu items without a handler stay as they are.
    QMenu* file = dialog->findChild<QMenuBar*>()->actions().first()->menu();
    // Emitting the signal by hand runs whatever update is tied to opening the menu, without a
    // popup that would wait for input.
    emit file->aboutToShow();
    EXPECT_TRUE(dialog->Commands().Action(ID_EXIT)->isEnabled());

    // The first list is shown and the second hidden. 9999 belongs to no button and must not
    // disturb the ids beside it.
    dialog->ShowToolbarControls({}, { ID_REFRESH, 9999 });
    EXPECT_FALSE(dialog->Commands().Action(ID_REFRESH)->isVisible());
    dialog->ShowToolbarControls({ ID_REFRESH }, {});
    EXPECT_TRUE(dialog->Commands().Action(ID_REFRESH)->isVisible());

    // One 16 x 15 image for each of the three entries with a non-zero id. The whole strip is blue,
    // so the pixel read below proves that the picture was replaced, not which part of the strip
    // was used.
    QImage blue(3 * 16, 15, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    dialog->SetToolbarIcons(toolbar(), blue);
    EXPECT_EQ(dialog->Commands().Action(ID_DELETE)->icon().pixmap(16, 15).toImage().pixelColor(3, 3), QColor(Qt::blue));
}

TEST_F(CBaseJockDialogTest, EnabledStatesOfTheCommandBarHoldThroughUpdates)
{
    QAction* create = dialog->Commands().Action(ID_NEW);
    QAction* remove = dialog->Commands().Action(ID_DELETE);
    ASSERT_TRUE(create->isEnabled());
    ASSERT_FALSE(remove->isEnabled());
    // Both states are the reverse of what the handlers alone would give: Delete has no handler and
    // New has one. An update that went by handlers would therefore undo them and show up after the
    // wait.
    dialog->EnableCommandBarButtons({ ID_DELETE }, { ID_NEW });
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(create->isEnabled());
    // The idle update pass keeps them.
    QTest::qWait(3 * CBaseJockDialog::kIdleUpdateMs);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(create->isEnabled());
    dialog->EnableCommandBarButtons({ ID_NEW }, {});
    QTest::qWait(3 * CBaseJockDialog::kIdleUpdateMs);
    EXPECT_TRUE(create->isEnabled());
}

TEST_F(CBaseJockDialogTest, PlaceBelowCommandBarsMovesOnlyTableControls)
{
    const int offset = dialog->GetToolBarOffset();
    dialog->GetCommandBar()->hide();
    // The offset is worked out again from the bars still visible. In the example of a 22 high menu
    // bar and a 28 high toolbar it drops from 54 to 26. The note is not in the table, so naming it
    // here does not move it.
    dialog->PlaceBelowCommandBars(IDC_NOTE);
    EXPECT_EQ(dialog->GetToolBarOffset(), dialog->GetMenuBar()->height() + 4);
    EXPECT_LT(dialog->GetToolBarOffset(), offset);
    EXPECT_EQ(dialog->note->geometry(), QRect(10, 260, 200, 20));
}

TEST_F(CBaseJockDialogTest, SharesTheGeometryRecordOfTheBaseDialog)
{
    dialog->move(60, 70);
    dialog->resize(450, 320);
    const QRect saved = dialog->geometry();
    // The record is written some time after the change, so the dialog has to stay alive until the
    // write has happened.
    ASSERT_TRUE(WaitFor([&] { return store.writes > 0; }));
    dialog.reset();

    PlainDialog plain(&mainWindow, &store);
    plain.show();
    // The plain dialog sets itself to 400 x 300, so a match with 450 x 320 shows that the size is
    // restored along with the position.
    EXPECT_EQ(plain.geometry(), saved);
}

TEST_F(CBaseJockDialogTest, CornerMenu)
{
    // The key press is set up before the click, as it is meant for the popup which that click
    // opens.
    PressInNextPopup(Qt::Key_R);
    // This point lies on bare dialog: below the grid, whose last row is 250, right of the note,
    // which ends at 209, and left of the button at 321.
    QTest::mouseClick(dialog.get(), Qt::RightButton, {}, QPoint(250, 270));
    const QRect owner = ownerClient();
    // QRect::right() is one less than left plus width, hence the + 1. The frame's width is
    // subtracted because pos() includes the window frame.
    EXPECT_EQ(dialog->pos(), QPoint(owner.right() + 1 - dialog->frameGeometry().width(), owner.top()));
    EXPECT_EQ(dialog->GetCorner(), -1); // not remembered without RememberCorner
}

} // namespace cbase_jock_dialog_test
