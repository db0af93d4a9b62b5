#pragma once
// What the control keeps of an item: one record per cell, in column order,
// and the item's own values. A cell is absent when all four of its values
// are unset; a text is any text, separators included.

#include <QList>
#include <QString>

namespace tw::reports {

struct CReportCell {
    int image = -1;
    int check = -1;
    int color = -1;
    bool hasText = false; // an empty text is a text
    QString text;

    bool IsAbsent() const { return image < 0 && check < 0 && color < 0 && !hasText; }
    friend bool operator==(const CReportCell&, const CReportCell&) = default;
};

struct CReportItemEntry {
    QList<CReportCell> cells;
    int bkColor = -1;
    quint32 state = 0;
    int previewHeight = 0;
    qint32 data = 0;

    // The cell of a column, or an absent one past the end.
    CReportCell Cell(int column) const
    {
        return column >= 0 && column < cells.size() ? cells.at(column) : CReportCell();
    }
};

} // namespace tw::reports
