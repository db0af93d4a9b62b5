#pragma once
// CMyXTPTabPaintManager: the look of the MDI workspace's tabs: 6 pixels of
// margin left and right of a tab's content and 3 above and below, and a
// second outline round each tab, RGB(128,0,0) for the selected one and
// RGB(100,100,100) for the others. A proxy of the application's style.

#include <QProxyStyle>

namespace tw::ui {

class CMyXTPTabPaintManager : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kMarginX = 6;
    static constexpr int kMarginY = 3;

    CMyXTPTabPaintManager();

    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};

} // namespace tw::ui
