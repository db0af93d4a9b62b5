#pragma once
// A column of a list's column table: its heading and the alignment of its
// texts. CColorListCtrl and CListViewHelper take their columns as these.

#include <QString>
#include <QtGlobal>

namespace tw::ui {

struct ListColumn {
    QString heading;
    Qt::Alignment alignment = Qt::AlignLeft;
};

} // namespace tw::ui
