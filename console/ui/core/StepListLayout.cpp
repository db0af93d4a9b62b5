/*
 * Places the entries in two passes: the first sums the heights and finds the tallest line, the
 * second stacks the entries with one common gap.
 */
#include "console/ui/core/StepListLayout.h"

#include <algorithm>

namespace tw::ui {

QList<StepEntryPlace> LayoutStepEntries(const QList<StepEntryMetrics>& entries, int width, int height)
{
    QList<StepEntryPlace> places;
    if (entries.isEmpty())
        return places;
    int total = 0;
    int tallest = 0;
    for (const StepEntryMetrics& entry : entries) {
        total += entry.lineCount * entry.lineHeight;
        tallest = std::max(tallest, entry.lineHeight);
    }
    // Three one-line entries of 16 in a height of 200 give min(152 / 4, 32) = 32 and tops of 32,
    // 80 and 128. Texts taller than the control make the gap negative, so the entries overlap.
    const int gap = std::min((height - total) / (static_cast<int>(entries.size()) + 1), 2 * tallest);
    int y = gap;
    for (const StepEntryMetrics& entry : entries) {
        const int entryHeight = entry.lineCount * entry.lineHeight;
        const QRect hit = QRect(QPoint(0, y), QPoint(width, y + entryHeight - 1)).adjusted(-4, -4, 4, 4);
        places.append({ y, entryHeight, hit });
        y += entryHeight + gap;
    }
    return places;
}

int CentredLineX(int width, int lineWidth)
{
    return std::max((width - lineWidth) / 2, 0);
}

} // namespace tw::ui
