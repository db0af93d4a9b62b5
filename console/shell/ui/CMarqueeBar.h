#pragma once
// CMarqueeBar: a child window that scrolls a row of segments endlessly from
// right to left. Each segment is one line of text, or a bitmap resource
// named by a line "#BMP <id> [<colour mask, hex>]", each preceded by a gap
// and, when one fits the text, a small logo and another gap; one line may
// be the live date and time (the clock line).
//
// Every line is rendered once per build into an image of its own; the
// whole picture is kept off-screen, and a scroll step (timer 100, every
// interval / divisor milliseconds) only moves one band of it left by the
// step and copies the next columns of the current segment in at the right
// edge; no text is measured or drawn while scrolling. The clock line is
// rendered again each time it is about to enter the picture.
//
// Until CreateIn gives it a parent the bar is unbuilt, and Rebuild, Resize
// and MoveTo do nothing. The first build starts the timer; owners stop and
// start it as the bar is hidden and shown. Every change of lines, colours
// or size rebuilds all segments and restarts the picture from segment 0.
// UI thread only.

#include "console/messages/MessageMap.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tw {
class Clock;
}
namespace tw::settings {
class CPrefs;
}

namespace tw::shell {

// What the alarm bar and the marquee dialog show of the outstanding
// alarms: "There are no outstanding alarms", or "There is 1 outstanding
// alarm" ("There are %u outstanding alarms") and "Double-click for more
// information"; the clock line follows.
struct MarqueeLines {
    QStringList lines;
    int clockLine = 0;
};
MarqueeLines OutstandingAlarmLines(qsizetype count);

class CMarqueeBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 103;
    static constexpr int kScrollTimer = 100;
    static constexpr int kDefaultInterval = 20;
    static constexpr int kMaxInterval = 1000;
    static constexpr int kMaxFontHeight = 100;
    static constexpr int kNoClockLine = -1;

    // Lines: the console's version line and the clock (clock line 1).
    // Colours and interval from the marquee preferences; equal background
    // and text colours give white text on black. `prefs` and `clock` must
    // outlive the bar.
    CMarqueeBar(const settings::CPrefs& prefs, const Clock& clock);
    ~CMarqueeBar() override;

    // Makes the bar a child of the parent ("Marquee", id 103) covering its
    // whole client area, builds it and shows it.
    void CreateIn(QWidget* parent);

    // An empty list is taken as one empty line.
    void SetLines(const QStringList& lines, int clockLine, bool rebuild);
    void SetText(const QString& text, bool rebuild);
    void SetLineArray(const QStringList& lines, bool rebuild);
    void SetBackground(int red, int green, int blue, bool rebuild);
    void SetForeground(int red, int green, int blue, bool rebuild);
    // Background the system highlight colour, text its highlight text.
    void UseSystemColours(bool rebuild);
    // Kept within 1 to 1000 ms; restarts the timer.
    void SetInterval(int milliseconds);
    // Both take effect at the next start of the timer or build. A divisor
    // that is not positive is ignored.
    void SetSpeedDivisor(double divisor);
    void SetLogoBitmaps(const QList<int>& ids);
    // A double-click then posts the message (wParam 0, lParam 0) to window.
    void SetNotify(QObject* window, RegisteredMessage message);
    void StartTimer();
    void StopTimer();
    // Once built: the bar takes (0, 0, width, height), or the rectangle, and
    // rebuilds (MoveTo only when asked).
    void Resize(int sizeType, int width, int height);
    void MoveTo(const QRect& rect, bool rebuild);
    // The bar keeps its place inside a moving owner.
    void OnParentMove(int, int) { }
    // Draws the picture at (0, 0); owners call it from their painting.
    void Blit(QPainter& painter) const;

    void Rebuild();
    // One timer tick.
    void ScrollStep();
    // "RegisteredMessage::Appearance": colours and interval from the
    // preferences again, then a rebuild.
    qint64 OnAppearance(qint64 wParam, qint64 lParam);
    // The current date and time in the locale's long form.
    QString GetClockText() const;

    // Three quarters of the picture height, at most 100.
    static int FontHeightFor(int pictureHeight);

    bool IsBuilt() const { return m_built; }
    bool IsLogoChosen() const { return m_logoChosen; }
    QSize LogoSize() const { return m_logo.size(); }
    const QFont& MarqueeFont() const { return m_font; }
    int FontHeight() const { return m_fontHeight; }
    QSize GapSize() const { return m_gap; }
    int GetInterval() const { return m_interval; }
    int TimerPeriod() const;
    const QTimer& ScrollTimer() const { return m_timer; }
    QColor Background() const { return m_background; }
    QColor Foreground() const { return m_foreground; }
    const QStringList& Lines() const { return m_lines; }
    int ClockLine() const { return m_clockLine; }
    const QImage& Picture() const { return m_picture; }
    int SegmentCount() const { return int(m_segments.size()); }
    const QImage& SegmentImage(int index) const { return m_segments[index]; }
    int CurrentSegment() const { return m_current; }
    int Offset() const { return m_offset; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void TakePreferenceColours(bool blackAndWhiteForSystemColours);
    void ChooseLogo();
    void RenderSegment(int index, const QString& line);
    void PaintInitial();
    void CopySegment(int index, int sourceX, int targetX, int columns);

    const settings::CPrefs& m_prefs;
    const Clock& m_clock;
    MessageMap m_messages;
    QPointer<QWidget> m_parent;
    QPointer<QObject> m_notifyWindow;
    RegisteredMessage m_notifyMessage = RegisteredMessage::Count;
    bool m_notify = false;
    bool m_built = false;
    bool m_logoChosen = false;
    QColor m_background = QColor(0, 0, 0);
    QColor m_foreground = QColor(0, 0, 0);
    int m_offset = 0;
    int m_interval = kDefaultInterval;
    int m_step = 1;
    int m_current = 0;
    int m_clockLine = 1;
    double m_divisor = 1.0;
    QTimer m_timer;
    QImage m_picture;
    QImage m_logo;
    QFont m_font;
    int m_fontHeight = 0;
    QSize m_gap;
    QList<int> m_logoIds;
    QStringList m_lines;
    QList<QImage> m_segments;
};

} // namespace tw::shell
