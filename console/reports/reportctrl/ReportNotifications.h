#pragma once
// The records the report list control sends its owner, each after the
// common header (sender id and code), and the owner's interface. A record
// lives on the sender's stack for the one call; the owner answers through
// its result and, where a record carries answers (texts, editor, mask
// bits), through the record.

#include "console/reports/reportctrl/CReportItem.h"
#include "console/reports/reportctrl/ReportCtrlConstants.h"

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace tw::reports {

struct CReportNmhdr {
    int id = 0; // the control's id
    int code = 0; // RVN_*
};

// Mouse, key and item notifications.
struct CReportNotify : CReportNmhdr {
    quint32 keyFlags = 0; // mouse buttons and modifiers, or the key for RVN_KEYDOWN
    int x = 0; // client coordinates
    int y = 0;
    quint32 hitFlags = 0; // for RVN_KEYDOWN the key's modifiers
    int item = kNoItem;
    int subItem = -1;
    quint32 state = 0;
    qint32 data = 0;
};

struct CReportHeaderNotify : CReportNmhdr {
    int column = -1;
};

struct CReportDispInfo : CReportNmhdr {
    CReportItem item; // the owner fills what the mask asks and sets the bits it filled
};

struct CReportEditInfo : CReportNmhdr {
    int item = kNoItem;
    int subItem = -1;
    bool browseButton = false;
    QWidget* editor = nullptr; // an editor the owner made in answer to RVN_BEGINEDIT
    QRect rect; // the cell
    int key = 0;
    QString text;
    bool hasText = false;
    qint32 data = 0;
};

struct CReportDrawInfo : CReportNmhdr {
    const CReportItem* item = nullptr;
    QPainter* painter = nullptr;
    QRect rect; // the cell
};

struct CReportPreviewInfo : CReportNmhdr {
    int item = kNoItem;
    quint32 state = 0;
    QPainter* painter = nullptr;
    QRect rect; // the preview band
    qint32 data = 0;
};

// The owner of a control: answers every notification the mask lets
// through. Called on the UI thread, inside the control's operation.
class ReportNotifyOwner {
public:
    virtual ~ReportNotifyOwner() = default;
    // The record's code says its type (the table of ReportCtrlConstants.h).
    virtual qint64 Notify(CReportNmhdr& record) = 0;
};

} // namespace tw::reports
