#pragma once
// COwnerDrawButton: a push button that shows a small animation, the frames
// of a palette bitmap strip (equally wide frames side by side) one after
// the other on a timer. The animation runs while the button is enabled and
// stops at the first frame while it is disabled (restarting at the next
// paint after enabling); a second strip, if given, is drawn while disabled.
// Frames are drawn centred, or stretched to the button. UI thread only.

#include "console/ui/CPaletteBitmap.h"

#include <QPushButton>
#include <QTimer>

#include <memory>

namespace tw::ui {

class COwnerDrawButton : public QPushButton {
    Q_OBJECT

public:
    explicit COwnerDrawButton(QWidget* parent = nullptr);

    // Bitmap ids are numbered resources; second bitmap 0 for none, cursor 0
    // for the normal one. Frame count 0 takes the first strip's width divided
    // by the second's. With replaceBackground, the colour of each strip's
    // top-left pixel becomes the button face. False, leaving the button
    // empty, when a bitmap cannot be loaded or the frames per second or the
    // resolved frame count is not positive. More than one frame starts the
    // timer at 1000 / framesPerSecond milliseconds.
    bool LoadBitmaps(int bitmapId, int secondBitmapId, int framesPerSecond, int frameCount, bool stretch,
        bool replaceBackground, int cursorId);

    // Palettes are data only here; this just redraws the button.
    void RealizePalette() { update(); }

    int CurrentFrame() const { return m_frame; }
    int FrameCount() const { return m_frames; }
    bool IsAnimationRunning() const { return m_timer.isActive(); }
    int AnimationInterval() const { return m_timer.interval(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnTick();
    void Clear();

    std::unique_ptr<CPaletteBitmap> m_first;
    std::unique_ptr<CPaletteBitmap> m_second;
    QTimer m_timer;
    int m_frame = 0;
    int m_frames = 0;
    int m_framesPerSecond = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_stretch = false;
};

// The name the dialogs with an animated button use for it.
using CBitmapButtonEx = COwnerDrawButton;

} // namespace tw::ui
