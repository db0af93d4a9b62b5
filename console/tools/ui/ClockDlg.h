#pragma once
// CClockDlg: the "Time" window (template 257, modeless): hours, minutes and
// seconds in seven-segment digit bitmaps (resources 268 and 259 to 267 for
// 0 to 9, 258 for the colon) and, as its caption, the weekday name or, after
// a click, the date ("Mar 05, 2024"); a click switches between the two at
// once. In the LCD look ("Clock LED" 0) the digits are recoloured as
// LcdColour (ClockFace.h) says.
//
// The face is a memory image of 6 digit widths, 2 colon widths and 2
// margins of 2 pixels across, the digit height and 2 margins down; each
// tick of the one-second timer draws into it only the positions whose
// value changed, then copies it to the window. The window opens in the
// bottom-right corner of its owner and offers the corner menu. UI thread
// only.

#include "console/tools/ClockFace.h"

#include "console/ui/CBaseDialog.h"

#include <QImage>
#include <QTimer>

#include <array>

namespace tw {
class Clock;
}

namespace tw::tools {

class CClockDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 257;
    static constexpr int kTickMs = 1000; // timer 1009
    static constexpr int kMargin = 2;

    // `clock` gives the local time and must outlive the window; `lcdLook`
    // is "Clock LED" 0.
    CClockDlg(QWidget* parent, const Clock& clock, bool lcdLook);

    // Draws the positions that changed since the last drawing, copies the
    // face to the window and sets the caption when the weekday changed.
    void UpdateDigits();

    const QImage& Face() const { return m_face; }
    // Bit i set when the last UpdateDigits drew position i.
    unsigned LastDrawnPositions() const { return m_lastDrawn; }
    bool ShowsDate() const { return m_dateCaption; }

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Clock& m_clock;
    bool m_lcdLook;
    std::array<QImage, 11> m_bitmaps; // by value: digits, then the colon
    QSize m_digitSize;
    int m_colonWidth = 0;
    QImage m_face;
    std::array<int, kClockPositions> m_drawn;
    int m_weekdayShown = -1;
    bool m_dateCaption = false;
    unsigned m_lastDrawn = 0;
    QTimer m_timer;
};

} // namespace tw::tools
