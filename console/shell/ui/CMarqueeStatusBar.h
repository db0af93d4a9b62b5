#pragma once
// CMarqueeStatusBar: the main frame's "Alarm Bar", a status bar along the
// bottom edge whose whole area is covered by a scrolling marquee
// (CMarqueeBar), in which the outstanding alarms pass by. The bar owns its
// marquee. The marquee scrolls only while the bar is visible: the frame calls
// UpdateMarqueeTimer after every change of the bar's visibility. Size changes
// of the bar resize the marquee; the bar itself paints only the marquee's
// picture. UI thread only.

#include <QStatusBar>

#include <memory>

namespace tw {
class Clock;
}
namespace tw::settings {
class CPrefs;
}
namespace tw::shell {
class CMarqueeBar;
}

namespace tw {

class CMarqueeStatusBar final : public QStatusBar {
public:
    // The bar id the main frame gives it.
    static constexpr int kBarId = 59408;

    // The marquee takes its lines, colours and speed from `prefs` and its
    // clock line from `clock`; both must outlive the bar.
    CMarqueeStatusBar(const settings::CPrefs& prefs, const Clock& clock, QWidget* parent = nullptr);
    ~CMarqueeStatusBar() override;

    // Creates the marquee's window over the bar and shows it.
    void CreateMarquee();
    // Restarts the marquee's scroll timer while the bar is visible, stops it
    // while the bar is hidden.
    void UpdateMarqueeTimer();

    shell::CMarqueeBar& Marquee() { return *m_marquee; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<shell::CMarqueeBar> m_marquee;
};

} // namespace tw
