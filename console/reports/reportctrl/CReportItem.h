#pragma once
// CReportItem: the record through which callers and the owner read and
// write a cell (text, colour, image, check) and its item (background
// colour, preview height, state, item data). The mask names the fields in
// use (RVIM_*). A text is read only into a record whose textSize is above
// 0, cut to textSize - 1 characters.

#include "console/reports/reportctrl/ReportCtrlConstants.h"

#include <QString>

namespace tw::reports {

struct CReportItem {
    quint32 mask = 0;
    int item = kNoItem;
    int subItem = -1; // the column; -1 reads column 0
    QString text;
    int textSize = 0; // characters the reader takes, terminator included
    int color = -1; // index into the colour table
    int image = -1;
    int check = -1;
    int bkColor = -1;
    int previewHeight = 0;
    quint32 state = 0;
    qint32 data = 0;
};

} // namespace tw::reports
