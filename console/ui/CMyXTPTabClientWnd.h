#pragma once
// CMyXTPTabClientWnd: the main window's MDI workspace, its windows shown as
// tabs drawn by CMyXTPTabPaintManager, the empty area painted in the window
// colour, tiled with the background logo painter's tile and with its logo
// on top. A right click on the tabs does nothing. A tab shows the text its
// window answers (TabTitleSource), else the window's title, and follows
// changes of the title. A window that is put away (hidden) keeps its tab,
// enabled: a click on it shows the window again (ShowSubWindow).
//
// The painter must outlive the workspace. UI thread only.

#include <QMdiArea>

#include <memory>

class QMdiSubWindow;
class QTabBar;

namespace tw::ui {

class CMyXTPTabPaintManager;
class MdiBackgroundPainter;

class CMyXTPTabClientWnd : public QMdiArea {
    Q_OBJECT

public:
    // `background` may be null: the window colour alone.
    explicit CMyXTPTabClientWnd(const MdiBackgroundPainter* background, QWidget* parent = nullptr);
    ~CMyXTPTabClientWnd() override;

    QTabBar* TabBar() const;
    // Asks every window for its tab text again.
    void RenewTabTitles();
    // Shows the window normally when it is hidden or minimised, and makes it
    // the active one.
    void ShowSubWindow(QMdiSubWindow& window);

protected:
    // Paints the empty area behind the windows.
    virtual void OnFillBackground(QPainter& painter, const QRect& rect);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The area disables the tab of a hidden window once another is active.
    void enableHiddenTabs();

    const MdiBackgroundPainter* m_background;
    std::unique_ptr<CMyXTPTabPaintManager> m_paintManager;
};

} // namespace tw::ui
