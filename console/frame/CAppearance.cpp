/*
 * Turns stored preferences into calls on the attached kit parts and Qt widgets. The setters just
 * record pointers and return the object, so a window can chain them in whatever order it likes
 * before Apply. Apply first gives the managers their themes and then runs one helper each for the
 * command bars, docking tabs, window tabs and dialog tabs. The three tab helpers start from
 * PreferredTabs, which reads the settings afresh, and differ in position and in what they
 * override.
 */
#include "console/frame/CAppearance.h"

#include "console/frame/KitColorManager.h"
#include "console/frame/KitDockingPaneManager.h"
#include "console/frame/KitPaintManager.h"
#include "console/frame/KitThemeManager.h"
#include "console/settings/CPrefs.h"
#include "console/ui/core/AppearanceThemes.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

namespace tw::ui {
namespace {

using namespace tw::settings;

constexpr int kTabsTop = 0;
constexpr int kTabsBottom = 2;
constexpr int kClientFrameSingleLine = 1;
constexpr int kOpaque = 255;
constexpr int kTranslucent = 200;

// Any value other than 0 and 1 gives no frame, out-of-range preferences included.
QFrame::Shape frameShapeOf(int clientFrame)
{
    switch (clientFrame) {
    case 0:
        return QFrame::StyledPanel;
    case 1:
        return QFrame::Box;
    default:
        return QFrame::NoFrame;
    }
}

} // namespace

// The settings stay referenced because PreferredTabs reads them later. A changed tab preference is
// therefore picked up by the next Apply, while a changed theme needs a new object.
CAppearance::CAppearance(const CPrefs& prefs)
    : m_prefs(prefs)
    , m_themeIndex(int(prefs.GetValue(kThemeMain)))
    , m_systemScheme(int(prefs.GetValue(kThemeSystem)))
{
}

CAppearance& CAppearance::SetColorManager(KitColorManager* colours)
{
    m_colorManager = colours;
    return *this;
}

CAppearance& CAppearance::SetCommandBars(QWidget* window)
{
    m_commandBars = window;
    return *this;
}

CAppearance& CAppearance::SetDockingPaneManager(KitDockingPaneManager* panes)
{
    m_dockingPaneManager = panes;
    return *this;
}

CAppearance& CAppearance::SetPaintManager(KitPaintManager* paint)
{
    m_paintManager = paint;
    return *this;
}

CAppearance& CAppearance::SetTabClient(QMdiArea* tabClient)
{
    m_tabClient = tabClient;
    return *this;
}

CAppearance& CAppearance::SetThemeManager(KitThemeManager* themes)
{
    m_themeManager = themes;
    return *this;
}

CAppearance& CAppearance::SetTabControl(QTabWidget* tabs)
{
    m_tabControl = tabs;
    return *this;
}

TabPaintSettings CAppearance::PreferredTabs(int position) const
{
    TabPaintSettings tabs;
    tabs.appearance = int(m_prefs.GetValue(kThemeAppearance));
    tabs.colour = int(m_prefs.GetValue(kThemeColour));
    tabs.layout = int(m_prefs.GetValue(kThemeLayout));
    tabs.position = position;
    // The preference is stored the other way round: 0 there sets the disable flag.
    tabs.disableSystemColours = m_prefs.GetValue(kThemeSystemColours) == 0;
    tabs.oneNoteColours = m_prefs.GetValue(kThemeOneNoteColours) != 0;
    tabs.boldSelected = m_prefs.GetValue(kThemeBoldSelected) != 0;
    tabs.hotTracking = true;
    tabs.showIcons = m_prefs.GetValue(kThemeShowIcons) != 0;
    tabs.staticFrame = m_prefs.GetValue(kThemeStaticFrame) != 0;
    tabs.clientFrame = int(m_prefs.GetValue(kThemeClientFrame));
    return tabs;
}

void CAppearance::Apply()
{
    const ThemeValues theme = ThemeValuesFor(m_themeIndex);
    if (m_colorManager != nullptr)
        m_colorManager->SetSystemTheme(m_systemScheme);
    if (m_themeManager != nullptr) {
        // The order matters: the last call decides the theme the controls are left with.
        m_themeManager->SetTheme(theme.controlsForcing);
        m_themeManager->SetTheme(theme.controlsFinal);
    }
    // This has to precede applyCommandBars, which copies the paint manager's style sheet onto the
    // bars and would otherwise hand out the one from before the change.
    if (m_paintManager != nullptr)
        m_paintManager->SetTheme(theme.commandBarsTheme);
    if (m_dockingPaneManager != nullptr)
        m_dockingPaneManager->SetTheme(theme.dockingTheme);
    if (m_commandBars != nullptr)
        applyCommandBars();
    if (m_dockingPaneManager != nullptr)
        applyDockingTabs();
    if (m_tabClient != nullptr)
        applyTabClient();
    if (m_tabControl != nullptr)
        applyTabControl();
}

void CAppearance::applyCommandBars()
{
    const QString sheet = m_paintManager != nullptr ? m_paintManager->StyleSheet() : QString();
    QList<QWidget*> bars;
    auto* mainWindow = qobject_cast<QMainWindow*>(m_commandBars);
    // menuWidget returns null when there is no menu bar, whereas menuBar would create one.
    if (QWidget* menu = mainWindow != nullptr ? mainWindow->menuWidget() : nullptr)
        bars.append(menu);
    // The search is recursive, so toolbars inside nested child widgets are restyled too.
    const QList<QToolBar*> toolBars = m_commandBars->findChildren<QToolBar*>();
    for (QToolBar* bar : toolBars)
        bars.append(bar);
    for (QWidget* bar : bars) {
        // Without a paint manager the bars keep the style sheet they have; setting the empty one
        // would erase it.
        if (m_paintManager != nullptr)
            bar->setStyleSheet(sheet);
        bar->update();
    }
    if (m_tabClient != nullptr)
        m_tabClient->update();
    if (auto* status = m_commandBars->findChild<QStatusBar*>())
        status->update();
    // A new style sheet can change the bars' sizes, so the layout's cached size hints are dropped.
    if (QLayout* layout = m_commandBars->layout())
        layout->invalidate();
    m_commandBars->update();
}

void CAppearance::applyDockingTabs()
{
    // The main frame moves the docked panes' tabs to the preferred position
    // afterwards; the kit's own place for them is the bottom.
    m_dockingPaneManager->TabPaintManager(0) = PreferredTabs(kTabsBottom);
    m_dockingPaneManager->SetSplitterStyle(int(m_prefs.GetValue(kThemeSplitter)));
    m_dockingPaneManager->SetFloatingOpacity(m_prefs.GetValue(kThemeTransparent) != 0 ? kTranslucent : kOpaque);
    m_dockingPaneManager->TabPaintManager(1) = PreferredTabs(kTabsBottom);
    m_dockingPaneManager->RedrawPanes();
}

void CAppearance::applyTabClient()
{
    const TabPaintSettings tabs = PreferredTabs(int(m_prefs.GetValue(kThemePosition)));
    m_tabClient->setTabPosition(TabPositionOf(tabs.position));
    m_tabClient->setTabShape(TabShapeOf(tabs.appearance));
    m_tabClient->setFrameShape(frameShapeOf(tabs.clientFrame));
    // A QMdiArea has a tab bar of its own in tabbed view mode; in the other mode there may be none
    // to paint.
    if (auto* bar = m_tabClient->findChild<QTabBar*>())
        ApplyTabPaint(*bar, tabs);
    m_tabClient->update();
}

void CAppearance::applyTabControl()
{
    // Dialog tabs keep to the top in a single-line frame whatever the
    // preferences say.
    TabPaintSettings tabs = PreferredTabs(kTabsTop);
    tabs.staticFrame = true;
    tabs.clientFrame = kClientFrameSingleLine;
    m_tabControl->setTabPosition(TabPositionOf(tabs.position));
    m_tabControl->setTabShape(TabShapeOf(tabs.appearance));
    // In document mode QTabWidget does not draw the frame around its pages.
    m_tabControl->setDocumentMode(false);
    ApplyTabPaint(*m_tabControl->tabBar(), tabs);
    m_tabControl->update();
}

void RedrawDockingPanes(QMainWindow& frame)
{
    // Floating panes remain children of the frame and are found too. findChildren goes through all
    // levels, and update merely schedules, so repeated calls for one widget normally merge into
    // one paint.
    const QList<QDockWidget*> panes = frame.findChildren<QDockWidget*>();
    for (QDockWidget* pane : panes) {
        pane->update();
        const QList<QWidget*> children = pane->findChildren<QWidget*>();
        for (QWidget* child : children)
            child->update();
    }
}

} // namespace tw::ui
