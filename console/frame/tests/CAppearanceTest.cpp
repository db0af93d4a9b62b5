/*
 * Checks how CAppearance carries the theme preferences over to the kit's managers, the toolbar,
 * the docking panes and the tabs. The fixture builds a real main window and connects the managers'
 * signals to a list of steps, so a test can compare what was announced and in which order. Most
 * tests set preferences, call applyAll and then read the managers and widgets back. The last one
 * leaves the preferences aside and counts paint events after RedrawDockingPanes.
 */
#include "console/frame/CAppearance.h"

#include "console/frame/KitColorManager.h"
#include "console/frame/KitDockingPaneManager.h"
#include "console/frame/KitPaintManager.h"
#include "console/frame/KitThemeManager.h"
#include "console/settings/CPrefs.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace cappearance_test {

using namespace tw::ui;
using namespace tw::settings;

// A main frame with what the console's frame attaches, and a record of the
// kit's parts in the order they were set.
class CAppearanceTest : public ::testing::Test {
protected:
    // Adding the widgets to the frame gives it their ownership, so the fixture never deletes them.
    // The two panes are tabbed together, which puts favourites and selection behind one dock tab
    // bar.
    void SetUp() override
    {
        frame.setCentralWidget(mdi);
        mdi->setViewMode(QMdiArea::TabbedView);
        mdi->addSubWindow(new QWidget)->show();
        frame.addToolBar(toolBar);
        frame.addDockWidget(Qt::LeftDockWidgetArea, selection);
        frame.addDockWidget(Qt::LeftDockWidgetArea, favourites);
        frame.tabifyDockWidget(selection, favourites);
        frame.resize(800, 600);
        frame.show();
        // The recorders are connected last, so building the frame leaves no steps behind.
        QObject::connect(&colours, &KitColorManager::colorsChanged, &frame,
            [this](int scheme) { steps.append(QStringLiteral("colours %1").arg(scheme)); });
        QObject::connect(&themes, &KitThemeManager::themeChanged, &frame,
            [this](int theme) { steps.append(QStringLiteral("controls %1").arg(theme)); });
        QObject::connect(&paint, &KitPaintManager::themeChanged, &frame,
            [this](int theme) { steps.append(QStringLiteral("command bars %1").arg(theme)); });
        QObject::connect(&panes, &KitDockingPaneManager::themeChanged, &frame,
            [this](int theme) { steps.append(QStringLiteral("docking %1").arg(theme)); });
        QObject::connect(&panes, &KitDockingPaneManager::panesRedrawn, &frame,
            [this] { steps.append(QStringLiteral("panes redrawn")); });
    }

    // Attaches every part to a new CAppearance for each call, so a test can change a preference
    // and simply apply again.
    void applyAll()
    {
        CAppearance appearance(prefs);
        appearance.SetColorManager(&colours)
            .SetCommandBars(&frame)
            .SetDockingPaneManager(&panes)
            .SetPaintManager(&paint)
            .SetThemeManager(&themes)
            .SetTabClient(mdi);
        appearance.Apply();
    }

    CPrefs prefs;
    QMainWindow frame;
    QMdiArea* mdi = new QMdiArea;
    QToolBar* toolBar = new QToolBar(QStringLiteral("Standard"));
    QDockWidget* selection = new QDockWidget(QStringLiteral("Selection"));
    QDockWidget* favourites = new QDockWidget(QStringLiteral("Favorites"));
    KitColorManager colours;
    KitThemeManager themes;
    KitPaintManager paint;
    // Declared after the frame it refers to, so it is destroyed before it.
    KitDockingPaneManager panes { frame };
    QStringList steps;
};

TEST_F(CAppearanceTest, EveryThemeIndexIsAppliedInOrder)
{
    // forcing is the theme the controls get first and controls the one they end on. The two must
    // differ, since KitThemeManager stays silent on an unchanged theme; that is why index 0 goes
    // by way of 2 and the others by way of 0.
    struct Row {
        int index;
        int forcing;
        int controls;
        int commandBars;
        int docking;
    };
    // The docking theme leaves the index from 4 on: 4 gives 6 and 5 gives 10. The unknown index 9
    // ends as theme 2 everywhere.
    const Row rows[] = { { 0, 2, 0, 0, 0 }, { 1, 0, 1, 1, 1 }, { 2, 0, 2, 2, 2 }, { 3, 0, 3, 3, 3 }, { 4, 0, 4, 4, 6 },
        { 5, 0, 5, 5, 10 }, { 9, 0, 2, 2, 2 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        prefs.SetValue(kThemeMain, std::uint32_t(row.index));
        prefs.SetValue(kThemeSystem, 3);
        // The controls start on another theme, so both settings show.
        themes.SetTheme(99);
        // Forgets the announcement of 99 and the steps of the previous row.
        steps.clear();
        applyAll();
        const QStringList expected = { QStringLiteral("colours 3"), QStringLiteral("controls %1").arg(row.forcing),
            QStringLiteral("controls %1").arg(row.controls), QStringLiteral("command bars %1").arg(row.commandBars),
            QStringLiteral("docking %1").arg(row.docking), QStringLiteral("panes redrawn") };
        // Comparing whole lists also catches a missing, repeated or misplaced step.
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(toolBar->styleSheet(), paint.StyleSheet());
    }
}

TEST_F(CAppearanceTest, KitColoursFollowTheAppliedTheme)
{
    using namespace tw::syscolors;
    struct Row {
        int index;
        const char* face;
        const char* shadow;
    };
    // Index 9 has the colours of 2, because it is applied as theme 2.
    const Row rows[] = { { 1, "#d8d2bd", "#a7a6aa" }, { 2, "#c4daf9", "#6a8ccb" }, { 9, "#c4daf9", "#6a8ccb" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        prefs.SetValue(kThemeMain, std::uint32_t(row.index));
        applyAll();
        EXPECT_EQ(paint.GetColor(BtnFace), QColor(QLatin1String(row.face)));
        EXPECT_EQ(paint.GetColor(BtnShadow), QColor(QLatin1String(row.shadow)));
        // The themes have no colour of their own for this index, so it must come from the classic
        // table.
        EXPECT_EQ(paint.GetColor(DkShadow3D), ClassicKitColors().GetColor(DkShadow3D));
    }
    // "Office 2000" draws with the classic table throughout.
    prefs.SetValue(kThemeMain, 0);
    applyAll();
    for (int index = ScrollBar; index <= MenuBar; ++index)
        EXPECT_EQ(paint.GetColor(index), ClassicKitColors().GetColor(index)) << index;
}

TEST_F(CAppearanceTest, SameIndexTwiceStillRefreshesTheControls)
{
    prefs.SetValue(kThemeMain, 3);
    applyAll();
    // Only the second Apply is looked at. The controls already stand on 3, so without passing
    // through 0 they would announce nothing and not draw again.
    steps.clear();
    applyAll();
    EXPECT_TRUE(steps.contains(QStringLiteral("controls 0")));
    EXPECT_TRUE(steps.contains(QStringLiteral("controls 3")));
}

TEST_F(CAppearanceTest, DockingTabsAtTheBottomWindowTabsWherePreferred)
{
    // The preferred side is for the window tabs only: the workspace's tabs go to the left, while
    // both dock tab managers keep position 2, the bottom.
    prefs.SetValue(kThemePosition, 1); // left
    prefs.SetValue(kThemeAppearance, 7); // "Excel"
    prefs.SetValue(kThemeBoldSelected, 0);
    applyAll();
    for (int index : { 0, 1 }) {
        EXPECT_EQ(panes.TabPaintManager(index).position, 2);
        EXPECT_EQ(panes.TabPaintManager(index).appearance, 7);
        EXPECT_FALSE(panes.TabPaintManager(index).boldSelected);
        EXPECT_TRUE(panes.TabPaintManager(index).hotTracking);
    }
    // 520 is 512 for the grippers plus 8 for the vertical gradient; the style sheet checked next
    // is made from the 8.
    EXPECT_EQ(panes.GetSplitterStyle(), 520);
    EXPECT_TRUE(frame.styleSheet().contains(QStringLiteral("x2:0, y2:1"))); // vertical gradient
    EXPECT_EQ(frame.tabPosition(Qt::LeftDockWidgetArea), QTabWidget::South);
    EXPECT_EQ(mdi->tabPosition(), QTabWidget::West);
    // Appearance 7 is one of the two slanted ones, so the workspace gets triangular tabs.
    EXPECT_EQ(mdi->tabShape(), QTabWidget::Triangular);
}

TEST_F(CAppearanceTest, FloatingPanesOpaqueUnlessTransparent)
{
    // Floated before applying, so the opacity has to reach a pane that is already floating.
    favourites->setFloating(true);
    applyAll();
    EXPECT_EQ(panes.GetFloatingOpacity(), 255);
    EXPECT_DOUBLE_EQ(favourites->windowOpacity(), 1.0);

    prefs.SetValue(kThemeTransparent, 1);
    applyAll();
    EXPECT_EQ(panes.GetFloatingOpacity(), 200);
    // Opacity is a share of 255, so 200 shows as about 0.784; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(favourites->windowOpacity(), 200 / 255.0, 0.01);
    // The docked pane stays opaque: the preference touches floating panes only.
    EXPECT_DOUBLE_EQ(selection->windowOpacity(), 1.0);
}

TEST_F(CAppearanceTest, DialogTabsStayAtTheTop)
{
    prefs.SetValue(kThemePosition, 2);
    prefs.SetValue(kThemeLayout, 1); // "Size To Fit"
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("General"));
    // Starts at the bottom, which is also what the preference asks for, so ending at the top
    // proves that Apply moved the tabs.
    tabs.setTabPosition(QTabWidget::South);
    CAppearance appearance(prefs);
    appearance.SetTabControl(&tabs).Apply();
    EXPECT_EQ(tabs.tabPosition(), QTabWidget::North);
    // Layout 1 is the one that ApplyTabPaint turns into expanding tabs.
    EXPECT_TRUE(tabs.tabBar()->expanding());
    // Nothing else was attached: the kit's parts are untouched.
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(CAppearanceTest, NothingAttachedChangesNothing)
{
    const QString sheet = toolBar->styleSheet();
    // With no part attached, Apply has nothing to work on; the steps and the toolbar's sheet show
    // that the fixture's parts were left alone.
    CAppearance(prefs).Apply();
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(toolBar->styleSheet(), sheet);
}

TEST_F(CAppearanceTest, RedrawDockingPanesRepaintsEveryPane)
{
    auto* content = new QWidget;
    selection->setWidget(content);
    // A window not yet on the screen gets no paint events, so the count would stay at zero.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    class PaintCounter final : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False lets the event go on to the widget, which paints as usual.
            return false;
        }
        int paints = 0;
    } counter;
    // The pane shares its tabs with favourites; behind the other tab its content would be hidden
    // and never painted.
    selection->raise();
    // Handles the paints still waiting from showing and raising before the filter goes in, so that
    // they are not counted as the redraw's.
    QCoreApplication::processEvents();
    content->installEventFilter(&counter);
    RedrawDockingPanes(frame);
    // Paint events may arrive only once the event loop runs, so the test waits up to ten seconds
    // and goes on at the first one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 10000));
}

} // namespace cappearance_test
