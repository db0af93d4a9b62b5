#pragma once
// CSplashWnd: the start-up splash, a borderless window that shows the
// start-up picture with a progress bar under it while the post-logon
// start-up runs. The start-up creates it, names each of its keyed steps
// (ShowStep, the table of SplashSteps.h) and destroys it at the end.
//
// The picture is "Startup_256.bmp" on a screen of 8 bits per pixel and
// "Startup_many.bmp" on a deeper one, from the folder handed in; none on a
// screen of fewer than 8 bits, and none when the file is missing or not a
// readable BMP: the window then shows the window colour above the bar in
// its template size. Every setter paints the bar at once, so that progress
// shows while the UI thread is busy. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QPixmap>

namespace tw::ui {
class CGradientProgressCtrl;
}

namespace tw::shell {

class CSplashWnd : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 716;
    static constexpr int IDC_PROGRESS = 1082;

    // The bar runs from 0 to `steps`, position 0. The picture is read from
    // `pictureFolder` for the depth of the screen the splash shows on.
    CSplashWnd(QWidget* parent, int steps, const QString& pictureFolder);

    void SetRange(int steps);
    void SetPos(int position);
    // The text in the bar instead of the percentage.
    void SetText(const QString& text);
    void StepIt();
    // The step of that key: the bar moves to its position and shows its
    // text. A key the table does not hold changes nothing (false).
    bool ShowStep(int key);

    // The picture file for a screen of that depth; empty below 8 bits.
    static QString PictureFileName(int depth);
    bool HasPicture() const { return !m_picture.isNull(); }
    ui::CGradientProgressCtrl* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::CGradientProgressCtrl* m_bar = nullptr;
    QPixmap m_picture;
};

} // namespace tw::shell
