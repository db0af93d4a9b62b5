#pragma once
// CClockWnd: the main frame's clock (a control of its command bars, id
// 34329): the time as "HH:mm:ss" in the largest font that fits, or, while
// the mouse moves over it and for one second after, the month and day
// ("Mar 05"). Background and text take the theme's colours 30 and 46.
//
// The font and a memory image of the client size are chosen at the first
// paint and again only when the theme's font changes (a rebuild then also
// enlarges the image when the window has grown): resizing alone keeps
// them. From the first paint the text is checked every 100 ms (timer 101)
// while the window is visible and repainted only when it changed; timer
// 100 ends the date after a mouse move. The context menu is swallowed. UI
// thread only.

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace tw {
class Clock;
}

namespace tw::tools {

class ClockTheme;

class CClockWnd final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 34329;
    static constexpr int kDateTimer = 100;
    static constexpr int kRefreshTimer = 101;
    static constexpr int kDateMs = 1000;
    static constexpr int kRefreshMs = 100;

    // `clock` and `theme` must outlive the window.
    CClockWnd(QWidget* parent, const Clock& clock, const ClockTheme& theme);

    // What the timer of that id does when it fires.
    void OnTimer(int id);

    bool IsDateMode() const { return m_dateMode; }
    const QString& ShownText() const { return m_text; }
    const QFont& ClockFont() const { return m_font; }
    // The clock font's size in points.
    int ClockPoints() const { return m_points; }
    const QImage& Memory() const { return m_memory; }
    const QTimer& DateTimer() const { return m_dateTimer; }
    const QTimer& RefreshTimer() const { return m_refreshTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Rebuild();
    // The theme font's face, boldness and italic as a font description text.
    QString FontKey() const;
    QFont ThemeFont() const;

    const Clock& m_clock;
    const ClockTheme& m_theme;
    bool m_dateMode = false;
    QString m_text = QStringLiteral("00:00:00");
    QString m_fontKey;
    QFont m_font;
    int m_points = 0;
    QImage m_memory;
    QSize m_memorySize;
    QTimer m_dateTimer;
    QTimer m_refreshTimer;
};

} // namespace tw::tools
