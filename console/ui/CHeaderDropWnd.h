#pragma once
// CHeaderDropWnd: the drop marker of CFlatHeaderCtrl, a frameless window in
// the marker colour shaped as a downward arrow above and an upward arrow
// below the header, 12 pixels wide and the header's height + 20 high. It
// takes no input or focus. Owned by the header that creates it.

#include <QColor>
#include <QWidget>

namespace tw::ui {

class CHeaderDropWnd final : public QWidget {
    Q_OBJECT

public:
    CHeaderDropWnd(const QColor& colour, int headerHeight, QWidget* owner);

    // Shows the marker centred on the screen point (x, y).
    void SetPosition(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace tw::ui
