#pragma once
// CGridCellNotice: what GridButton and GridField tell the notify window of
// a cell: its text read as a decimal number, its row and column, the grid's
// id and (GridField) its current text. It travels by value in a
// GridCellNoticeRecord.

#include "console/messages/MessageRecord.h"

#include <QString>

namespace tw::grid {

struct CGridCellNotice {
    long value = 0;
    unsigned row = 0;
    unsigned column = 0;
    int gridId = 0;
    QString text;
};

class GridCellNoticeRecord final : public shell::MessageRecord {
public:
    explicit GridCellNoticeRecord(CGridCellNotice notice)
        : notice(std::move(notice))
    {
    }
    CGridCellNotice notice;
};

} // namespace tw::grid
