/*
 * Lets a test stand in for a control's owner and look afterwards at what it was told. The
 * notification code decides which derived record the header is cast to, and the fields worth
 * checking are copied into one flat entry. Display and edit handlers run while that entry is being
 * filled; the general handler runs once it is stored, and the answer is looked up last.
 */
#pragma once
// A report control's owner for tests: records every notification (code,
// item, sub-item, state) and answers each code from a table (0 unless
// set). Display info requests are answered by an optional function, and
// an optional function acts on every notification.

#include "console/reports/reportctrl/ReportNotifications.h"

#include <QList>
#include <QMap>

#include <functional>

namespace tw::reports::testing {

struct RecordedNotification {
    int code = 0;
    // Column header codes leave this at kNoItem, since they set only the sub-item.
    int item = kNoItem;
    int subItem = -1;
    quint32 state = 0;
    qint32 data = 0;
};

class RecordingOwner final : public ReportNotifyOwner {
public:
    qint64 Notify(CReportNmhdr& record) override
    {
        RecordedNotification seen { record.code };
        switch (record.code) {
        case RVN_GETDISPINFO: {
            auto& info = static_cast<CReportDispInfo&>(record);
            seen.item = info.item.item;
            seen.subItem = info.item.subItem;
            if (dispInfo)
                dispInfo(info.item);
            break;
        }
        case RVN_COLUMNCLICK:
        case RVN_DIVIDERDBLCLICK:
            seen.subItem = static_cast<CReportHeaderNotify&>(record).column;
            break;
        case RVN_BEGINEDIT:
        case RVN_ENDEDIT:
        case RVN_BUTTONCLICK: {
            auto& edit = static_cast<CReportEditInfo&>(record);
            seen.item = edit.item;
            seen.subItem = edit.subItem;
            // For the three edit codes the data field holds the key.
            seen.data = edit.key;
            if (editAnswer)
                editAnswer(edit);
            break;
        }
        case RVN_CUSTOMDRAW: {
            auto& draw = static_cast<CReportDrawInfo&>(record);
            // A draw record may come without an item; it is then stored as kNoItem and -1.
            seen.item = draw.item != nullptr ? draw.item->item : kNoItem;
            seen.subItem = draw.item != nullptr ? draw.item->subItem : -1;
            break;
        }
        case RVN_PREVIEWPAINT: {
            auto& preview = static_cast<CReportPreviewInfo&>(record);
            seen.item = preview.item;
            seen.state = preview.state;
            seen.data = preview.data;
            break;
        }
        // Any code without a case of its own is taken to carry a CReportNotify, so a code with
        // another record type needs its own case above.
        default: {
            auto& notify = static_cast<CReportNotify&>(record);
            seen.item = notify.item;
            seen.subItem = notify.subItem;
            seen.state = notify.state;
            seen.data = notify.data;
            break;
        }
        }
        // Stored before onNotify runs, so that handler already finds this notification in Count
        // and Of.
        seen_.append(seen);
        if (onNotify)
            onNotify(record);
        // Read after onNotify, so a handler can still change the answer to the notification it is
        // handling.
        return answers.value(record.code, 0);
    }

    int Count(int code) const
    {
        int count = 0;
        for (const RecordedNotification& one : seen_)
            count += one.code == code ? 1 : 0;
        return count;
    }
    QList<RecordedNotification> Of(int code) const
    {
        QList<RecordedNotification> found;
        for (const RecordedNotification& one : seen_) {
            if (one.code == code)
                found.append(one);
        }
        return found;
    }
    void Clear() { seen_.clear(); }

    QMap<int, qint64> answers;
    std::function<void(CReportItem&)> dispInfo;
    std::function<void(CReportEditInfo&)> editAnswer;
    // Runs after each notification is recorded, as an owner acting on it.
    std::function<void(CReportNmhdr&)> onNotify;
    QList<RecordedNotification> seen_;
};

} // namespace tw::reports::testing
