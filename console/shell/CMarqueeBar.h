#pragma once
// CMarqueeBar: the window in which a text scrolls by, as the main frame's
// alarm bar shows the outstanding alarms. It draws into an off-screen
// picture of its size and shows that picture; each tick of its scroll timer
// moves the text one pixel to the left and starts it again at the right edge
// once it has left the window. This is the least marquee the bars need:
// the text, its colours and the step settings come with the main frame.
// UI thread only.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace tw::shell {

class CMarqueeBar final : public QWidget {
public:
    static constexpr int kMarqueeId = 103;
    static constexpr int kDefaultIntervalMs = 10;

    CMarqueeBar();

    // Becomes the window "Marquee" (id 103) over the parent's whole area, shown.
    bool CreateIn(QWidget* parent);
    bool IsCreated() const { return parentWidget() != nullptr; }
    // Moves the window to 0,0 with that size when it exists, and redraws.
    void Resize(int width, int height);

    void SetText(const QString& text);
    void SetInterval(int milliseconds) { m_scrollTimer.setInterval(milliseconds); }
    // Only while the window exists.
    void StartScrollTimer();
    void StopScrollTimer();
    bool IsScrollTimerActive() const { return m_scrollTimer.isActive(); }

    // Copies the off-screen picture onto the painter at 0,0.
    void Paint(QPainter& painter) const;
    const QPixmap& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();
    void Redraw();

    QTimer m_scrollTimer;
    QPixmap m_picture;
    QString m_text;
    int m_offset = 0;
};

} // namespace tw::shell
