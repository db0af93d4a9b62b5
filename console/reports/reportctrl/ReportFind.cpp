/*
 * Steps from item to item, away from the start, and has the caller's callback fill a fresh record
 * for each. The first record that passes all requested criteria ends the search. The start item
 * itself is not tested, and a search without a match gives kNoItem.
 */
#include "console/reports/reportctrl/ReportFind.h"

namespace tw::reports {

namespace report_find {

bool Meets(const CReportFindInfo& find, const CReportItem& cell)
{
    if ((find.flags & RVFI_TEXT) != 0) {
        // A cell without a text compares as an empty one, so an empty search text matches it.
        const QString text = (cell.mask & RVIM_TEXT) != 0 ? cell.text : QString();
        const bool partial = (find.flags & RVFI_PARTIAL) != 0;
        if (partial ? !text.startsWith(find.text) : text != find.text)
            return false;
    }
    if ((find.flags & RVFI_IMAGE) != 0 && cell.image != find.image)
        return false;
    if ((find.flags & RVFI_CHECK) != 0 && cell.check != find.check)
        return false;
    return (find.flags & RVFI_LPARAM) == 0 || cell.data == find.data;
}

} // namespace report_find

int FindReportItem(
    const CReportFindInfo& find, int start, int itemCount, const std::function<bool(int item, CReportItem& cell)>& read)
{
    const int step = (find.flags & RVFI_UP) != 0 ? -1 : 1;
    const bool wrap = (find.flags & RVFI_WRAP) != 0;
    // Items -1 .. itemCount - 1, each once at most.
    int item = start + step;
    for (int tested = 0; tested <= itemCount; ++tested) {
        if (item == start)
            return kNoItem;
        if (item > itemCount - 1) {
            if (!wrap)
                return kNoItem;
            item = kTemplateItem;
        } else if (item < kTemplateItem) {
            if (!wrap)
                return kNoItem;
            item = itemCount - 1;
        }
        // Wrapping may land on the start itself: from -1 with 3 items the walk tests 0, 1, 2, then
        // 3 becomes -1 and ends here.
        if (item == start)
            return kNoItem;
        CReportItem cell;
        if (read(item, cell) && report_find::Meets(find, cell))
            return item;
        item += step;
    }
    return kNoItem;
}

} // namespace tw::reports
