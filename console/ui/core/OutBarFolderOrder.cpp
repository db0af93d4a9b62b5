#include "console/ui/core/OutBarFolderOrder.h"

#include <numeric>

namespace tw::ui {

QList<int> SortedFolderOrder(const QList<QString>& names, const QString& pinned)
{
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    const auto isPinned = [&](int position) { return !pinned.isNull() && names[position] == pinned; };
    // A bubble sort: a pinned name moves before any name that is not pinned;
    // two pinned names never swap, so the passes always end.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            const int earlier = order[i];
            const int later = order[i + 1];
            const bool swap = isPinned(later)
                ? !isPinned(earlier)
                : !isPinned(earlier) && QString::compare(names[earlier], names[later], Qt::CaseSensitive) > 0;
            if (swap) {
                order.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
    return order;
}

} // namespace tw::ui
