#pragma once
// Where a wizard step list draws its entries: a column of texts spread
// evenly down the control. Pure.
//
// Each entry has the height of one line times its line count; T is their
// sum and H the tallest line. The gap between entries (and above the
// first) is (height - T) / (count + 1), at most 2 x H. Each entry's hit
// rectangle spans the control's width from its top to its bottom - 1,
// enlarged by 4 pixels on every side.

#include <QList>
#include <QRect>

namespace tw::ui {

struct StepEntryMetrics {
    int lineHeight; // the entry's extent drawn as one line
    int lineCount; // line feeds + 1
};

struct StepEntryPlace {
    int top; // where its first line is drawn
    int height; // lineCount x lineHeight
    QRect hitRect;
};

QList<StepEntryPlace> LayoutStepEntries(const QList<StepEntryMetrics>& entries, int width, int height);

// Where a line of that width starts so that it is centred; 0 when it is
// wider than the control.
int CentredLineX(int width, int lineWidth);

} // namespace tw::ui
