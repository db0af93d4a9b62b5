#pragma once
// CCJButton: a small owner-drawn push button showing one icon stretched over
// its face. Raised, it draws a two-line 3-D frame (sunken while down); flat
// (the default), a thin sunken border while down and, while the cursor is
// over it, a raised hover frame. Only one hover frame shows in the program
// at a time: the flag that tells it is shared by all buttons. UI thread only.

#include <QAbstractButton>
#include <QBasicTimer>

namespace tw::ui {

class CCJButton : public QAbstractButton {
public:
    explicit CCJButton(QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon) { setIcon(icon); }
    void DisableFlatStyle() { m_flat = false; }
    bool IsFlat() const { return m_flat; }
    bool IsPressed() const { return m_pressed; }
    // Where the icon is drawn: the whole button, one pixel right and down
    // while it is pressed with the cursor inside.
    QRect IconRect() const;
    // Whether some button of the program shows its hover frame now.
    static bool HoverFrameShown() { return s_hoverFrameShown; }

    QSize sizeHint() const override { return { 12, 12 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool m_pressed = false;
    bool m_flat = true;
    bool m_hover = false; // this button draws the hover frame
    QBasicTimer m_hoverTimer;
    static inline bool s_hoverFrameShown = false;
};

} // namespace tw::ui
