#pragma once
// CAppearance carries the appearance preferences to the command-bars kit's
// parts that a window owns: the window builds one from the program
// settings, attaches what it has and calls Apply. The kit's parts decide
// the looks (KitPaintManager and TabPaintSettings hold the project's
// approximation); this decides which theme, colour scheme and tab settings
// each part receives, and in which order.
//
// The theme index and the colour scheme are taken when the object is built;
// Apply reads the tab, splitter and transparency settings from the program
// settings when it runs. Nothing attached is owned, and a part left null is
// skipped. The settings and every attached part must outlive the object.
// UI thread only.

#include "console/frame/TabPaintSettings.h"

class QMainWindow;
class QMdiArea;
class QTabWidget;

namespace tw::settings {
class CPrefs;
}

namespace tw::ui {

class KitColorManager;
class KitDockingPaneManager;
class KitPaintManager;
class KitThemeManager;

class CAppearance {
public:
    explicit CAppearance(const settings::CPrefs& prefs);
    virtual ~CAppearance() = default;

    CAppearance& SetColorManager(KitColorManager* colours);
    // The window whose menu bar (of a main window), toolbars and status bar
    // are redrawn: a main window, or a child window carrying its own toolbar.
    CAppearance& SetCommandBars(QWidget* window);
    CAppearance& SetDockingPaneManager(KitDockingPaneManager* panes);
    CAppearance& SetPaintManager(KitPaintManager* paint);
    CAppearance& SetTabClient(QMdiArea* tabClient);
    CAppearance& SetThemeManager(KitThemeManager* themes);
    CAppearance& SetTabControl(QTabWidget* tabs);

    // Applies the appearance to everything attached: colour scheme, controls
    // theme, command-bars theme, docking theme, command bars, docking tabs
    // (always at the bottom), the window tabs (at the preferred position) and
    // a dialog's tabs (always at the top), in that order.
    void Apply();

    // The tab settings the preferences give a docking pane or the window
    // tabs (`position` is where the tabs stand).
    TabPaintSettings PreferredTabs(int position) const;

private:
    void applyCommandBars();
    void applyDockingTabs();
    void applyTabClient();
    void applyTabControl();

    const settings::CPrefs& m_prefs;
    int m_themeIndex;
    int m_systemScheme;
    KitColorManager* m_colorManager = nullptr;
    QWidget* m_commandBars = nullptr;
    KitDockingPaneManager* m_dockingPaneManager = nullptr;
    KitPaintManager* m_paintManager = nullptr;
    QMdiArea* m_tabClient = nullptr;
    KitThemeManager* m_themeManager = nullptr;
    QTabWidget* m_tabControl = nullptr;
};

// Redraws every docking pane of the window, its contents included.
void RedrawDockingPanes(QMainWindow& frame);

} // namespace tw::ui
