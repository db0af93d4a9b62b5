#pragma once
// CFadeWnd: lets a window disappear smoothly. It lays a copy of the target
// window's image over it in a frameless, input-transparent, stay-on-top
// popup without a taskbar entry and fades the copy out, while the caller
// destroys the target at once (the popup uses the target only while it is
// constructed).
//
// The opacity starts at the low 8 bits of the start opacity, raised to 5
// when below, and falls by 5 every duration / (opacity / 5) milliseconds
// (whole-number divisions: 500 ms from 255 gives 9 ms). The first tick that
// finds it below 5 destroys the popup. Create it with new and never delete
// it: it deletes itself. It never keeps the keyboard focus. UI thread only.

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace tw::ui {

class CFadeWnd final : public QWidget {
public:
    static constexpr int kStep = 5;

    CFadeWnd(QWidget* target, std::uint32_t durationMs, std::uint32_t startOpacity);

    // The current opacity, 0 to 255.
    int Opacity() const { return m_opacity; }
    int TimerPeriod() const { return m_timer.interval(); }

    // One fading step (the timer's tick).
    void OnTimer();
    // Hands the focus back to the widget that lost it.
    void OnSetFocus(QWidget* lost);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    int m_opacity;
    QTimer m_timer;
};

} // namespace tw::ui
