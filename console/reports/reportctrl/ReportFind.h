#pragma once
// FindItem of a report list control: the next item from a start item
// whose cell meets every criterion of the record, forwards or (RVFI_UP)
// backwards, with RVFI_WRAP going on at the other end; the template item
// -1 is tested like the others. Every item is tested at most once. Pure.

#include "console/reports/reportctrl/CReportItem.h"

#include <QString>

#include <functional>

namespace tw::reports {

struct CReportFindInfo {
    quint32 flags = 0; // RVFI_*
    QString text;
    int image = -1;
    int check = -1;
    qint32 data = 0;
};

// read fills a record with the cell of an item in the searched column
// (text, image, check) and the item's data; false skips the item.
int FindReportItem(const CReportFindInfo& find, int start, int itemCount,
    const std::function<bool(int item, CReportItem& cell)>& read);

} // namespace tw::reports
