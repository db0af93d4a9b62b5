#pragma once
// The kit's docking-pane manager of one main window: its theme, its two tab
// paint managers (the first for the tabs of docked panes, the second for
// those of floating ones), the splitter style and the opacity of floating
// panes. RedrawPanes shows the first tab paint manager's position and looks
// on the window's dock tabs, the splitter style on its separators (the
// window's style sheet is the manager's) and redraws every pane. Owned by the main
// window's owner; the window must outlive it. UI thread only.

#include "console/frame/TabPaintSettings.h"

#include <QObject>

#include <array>

class QMainWindow;

namespace tw::ui {

class KitDockingPaneManager final : public QObject {
    Q_OBJECT

public:
    explicit KitDockingPaneManager(QMainWindow& frame);

    int GetTheme() const { return m_theme; }
    // A new theme replaces the pane paint manager: always announced.
    void SetTheme(int theme);

    // index 0 or 1.
    TabPaintSettings& TabPaintManager(int index) { return m_tabs.at(std::size_t(index)); }

    // "Flat" 0, "3D" 1, "Soft 3D" 2, "Gradient" 4, vertical gradient 8, plus
    // 256 for "Office XP" or 512 for "Office 2003" grippers.
    int GetSplitterStyle() const { return m_splitterStyle; }
    void SetSplitterStyle(int style) { m_splitterStyle = style; }

    // 0 (clear) to 255 (opaque); floating panes take it at once.
    int GetFloatingOpacity() const { return m_opacity; }
    void SetFloatingOpacity(int alpha);

    void RedrawPanes();

signals:
    void themeChanged(int theme);
    void panesRedrawn();

private:
    void updateOpacity();

    QMainWindow& m_frame;
    int m_theme = 0;
    std::array<TabPaintSettings, 2> m_tabs {};
    int m_splitterStyle = 0;
    int m_opacity = 255;
};

} // namespace tw::ui
