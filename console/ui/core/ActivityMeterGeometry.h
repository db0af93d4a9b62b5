#pragma once
// The arithmetic of the activity meter: which way its strip runs, how many
// blocks the strip holds, where each block sits and how the phase moves.
// Pure.

#include <QList>
#include <QRect>
#include <QSize>

namespace tw::ui {

enum ActivityOrientation {
    ActivityDecide = 0, // resolved when the strips are built
    ActivityRight = 1, // horizontal, blocks moving right
    ActivityLeft = 2, // horizontal, blocks moving left
    ActivityDown = 3, // vertical, blocks moving down
    ActivityUp = 4, // vertical, blocks moving up
};

struct ActivityMeterLayout {
    int orientation = ActivityRight; // never ActivityDecide
    int blocks = 0;
    QSize strip; // two periods longer than the control, so every phase fills it
    QList<QRect> blockRects; // in strip pixels, right and bottom exclusive as QRect gives them
};

// Lays the active strip out for a client of the given size. Decide turns
// into Right when the client is wider than high, else Down (a square one
// counts as vertical). period = blockLength + gap; a period below 1 counts
// as 1.
ActivityMeterLayout LayoutActivityMeter(QSize client, int orientation, int blockLength, int gap, int thickness);

// The phase after one step: Right and Down count down (the picture moves
// towards the far end), the others up; always within [0, period).
int NextActivityPhase(int phase, int orientation, int period);

// Whether the orientation runs across (Right, Left).
bool IsHorizontalActivity(int orientation);

} // namespace tw::ui
