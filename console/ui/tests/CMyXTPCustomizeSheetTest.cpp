/*
 * Opens the customize sheet on a small main window with two toolbars and two commands, edits it as
 * a user would and checks what reaches the window. Edits stay in the sheet until it is accepted;
 * then toolbar visibility, shortcuts and icon size are applied together, while cancelling drops
 * them. Controls without an accessor are found by object name, which is a number written as text.
 * The last test checks how command texts are listed.
 */
#include "console/ui/CMyXTPCustomizeSheet.h"

#include "console/ui/tests/MnemonicAudit.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace c_my_xtp_customize_sheet_test {

using namespace tw::ui;

// Gives each test a shown window, with Ctrl+O on `open` and no key on `save`. The window owns
// toolbars and actions, so the raw pointers stay valid as long as `frame`, and the sheets, local
// to the tests, end before it.
class CustomizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        standard = frame.addToolBar(QStringLiteral("Standard"));
        tools = frame.addToolBar(QStringLiteral("Tools"));
        // The default icon size depends on the style, and the test of the large icons needs a
        // known start.
        for (QToolBar* bar : { standard, tools })
            bar->setIconSize(QSize(16, 16));
        open = new QAction(QStringLiteral("&Open"), &frame);
        open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        save = new QAction(QStringLiteral("&Save"), &frame);
        frame.show();
    }

    QMainWindow frame;
    QToolBar* standard = nullptr;
    QToolBar* tools = nullptr;
    QAction* open = nullptr;
    QAction* save = nullptr;
};

TEST_F(CustomizeTest, RestrictedPageHasItsOptionsDisabled)
{
    // 2 is the index of the Options page and -1 restricts none. The restriction decides over 103
    // and 102, while 100 and 101 are disabled either way.
    for (const int restricted : { 2, -1 }) {
        CMyXTPCustomizeSheet sheet(frame, { open, save });
        sheet.SetRestrictedPage(restricted);
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Customize"));
        EXPECT_EQ(sheet.Pages()->currentIndex(), 0);
        EXPECT_EQ(sheet.Pages()->tabText(2), QStringLiteral("&Options"));
        EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("103"))->isEnabled(), restricted < 0);
        EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("102"))->isEnabled(), restricted < 0);
        EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("100"))->isEnabled());
        EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("101"))->isEnabled());
        sheet.reject();
    }
}

// The Toolbars, Keyboard (a command chosen, so that its key can be given)
// and Options pages: every label's letter reaches its field and no two
// controls share one.
TEST_F(CustomizeTest, EveryPagesMnemonicsReachOneFieldEach)
{
    CMyXTPCustomizeSheet sheet(frame, { open, save });
    sheet.show();
    sheet.CommandList()->setCurrentRow(0);
    for (int page = 0; page < sheet.Pages()->count(); ++page) {
        sheet.Pages()->setCurrentIndex(page);
        EXPECT_EQ(tw::ui::test::MnemonicFaults(sheet), "") << sheet.Pages()->tabText(page).toStdString();
    }
}

TEST_F(CustomizeTest, OkAppliesWhatChangedAndCancelNothing)
{
    // Cancel must go first, since both rounds share one window. After OK the Tools bar is hidden
    // and `save` has its key, and the expectations for Cancel would fail.
    for (const bool ok : { false, true }) {
        CMyXTPCustomizeSheet sheet(frame, { open, save });
        sheet.show();
        // Row 1 is the second toolbar added, Tools; command row 1 is `save`, in the order of the
        // list given to the sheet.
        sheet.ToolbarList()->item(1)->setCheckState(Qt::Unchecked);
        sheet.CommandList()->setCurrentRow(1);
        EXPECT_TRUE(sheet.ShortcutEdit()->isEnabled());
        sheet.ShortcutEdit()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+S")));
        sheet.findChild<QCheckBox*>(QStringLiteral("103"))->setChecked(true);
        // The buttons are named by number: 1 is OK and 2 is Cancel.
        QTest::mouseClick(
            sheet.findChild<QPushButton*>(ok ? QStringLiteral("1") : QStringLiteral("2")), Qt::LeftButton);
        // isVisibleTo asks only about the bar within the window, whether or not the window itself
        // is on the screen.
        EXPECT_EQ(tools->isVisibleTo(&frame), !ok) << ok;
        EXPECT_TRUE(standard->isVisibleTo(&frame));
        EXPECT_EQ(save->shortcut(), ok ? QKeySequence(QStringLiteral("Ctrl+S")) : QKeySequence()) << ok;
        EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        EXPECT_EQ(standard->iconSize(), ok ? QSize(32, 32) : QSize(16, 16)) << ok;
    }
}

TEST_F(CustomizeTest, ResetReturnsToTheOpeningState)
{
    CMyXTPCustomizeSheet sheet(frame, { open, save });
    sheet.show();
    sheet.ToolbarList()->item(0)->setCheckState(Qt::Unchecked);
    sheet.CommandList()->setCurrentRow(0);
    sheet.ShortcutEdit()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+K")));
    // 102 here is the reset button. It undoes the edits while the sheet is still open, so the key
    // field shows Ctrl+O at once and the accept below leaves the window as it was.
    QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("102")), Qt::LeftButton);
    EXPECT_EQ(sheet.ShortcutEdit()->keySequence(), QKeySequence(QStringLiteral("Ctrl+O")));
    sheet.accept();
    EXPECT_TRUE(standard->isVisibleTo(&frame));
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
}

TEST_F(CustomizeTest, AKeyGivenToACommandIsTakenFromTheCommandThatHadIt)
{
    // An action's shortcut fires only once the action has been added to a widget; being a child of
    // the window is not enough.
    frame.addActions({ open, save });
    int opened = 0;
    int saved = 0;
    QObject::connect(open, &QAction::triggered, [&opened] { ++opened; });
    QObject::connect(save, &QAction::triggered, [&saved] { ++saved; });
    CMyXTPCustomizeSheet sheet(frame, { open, save });
    sheet.show();
    sheet.CommandList()->setCurrentRow(1);
    sheet.ShortcutEdit()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+O")));
    // The key already left row 0 inside the sheet, before anything was applied.
    sheet.CommandList()->setCurrentRow(0);
    EXPECT_TRUE(sheet.ShortcutEdit()->keySequence().isEmpty());
    sheet.accept();
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_TRUE(open->shortcut().isEmpty());

    // A set drops repeats, so equal sizes mean that no key is held twice. Qt treats a key held by
    // two actions as ambiguous and triggers neither.
    QStringList given;
    for (const QAction* action : frame.actions())
        for (const QKeySequence& sequence : action->shortcuts())
            given << sequence.toString();
    EXPECT_EQ(given.size(), QSet<QString>(given.begin(), given.end()).size()) << given.join(u' ').toStdString();
    frame.activateWindow();
    // The shortcut needs its window to be active, so the key press waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(opened, 0);
}

} // namespace c_my_xtp_customize_sheet_test

namespace c_my_xtp_customize_sheet_test {

// A command's text as the menu shows it: a doubled ampersand is one
// ampersand, a single one marks the mnemonic and is not shown.
TEST(CustomizeCommandTextTest, CommandsAreListedAsTheirMenusShowThem)
{
    // Read from the left, a pair gives one ampersand and a single one is dropped. In the third row
    // the first two of the three make the ampersand shown and the last marks the R. In the fourth
    // the blank before the dropped mark stays.
    const struct {
        const char16_t* text;
        const char16_t* listed;
    } cases[] = {
        { u"&Open", u"Open" },
        { u"Save && &Close", u"Save & Close" },
        { u"Search &&&Replace", u"Search &Replace" },
        { u"Trailing &", u"Trailing " },
    };
    QMainWindow frame;
    QList<QAction*> commands;
    for (const auto& row : cases)
        commands << new QAction(QString::fromUtf16(row.text), &frame);
    CMyXTPCustomizeSheet sheet(frame, commands);
    // An assert, because the loop below uses the list's row as an index into `cases`.
    ASSERT_EQ(sheet.CommandList()->count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < sheet.CommandList()->count(); ++i)
        EXPECT_EQ(sheet.CommandList()->item(i)->text(), QString::fromUtf16(cases[i].listed)) << i;
}

} // namespace c_my_xtp_customize_sheet_test
