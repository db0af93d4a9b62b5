#pragma once
// ReportNotifier: sends a control's notifications to its owner, each only
// while its bit of the mask is set (code -2048 - n: bit n) and only when
// there is an owner. The owner must outlive the notifier or be set anew.
// UI thread only.

#include "console/reports/reportctrl/ReportNotifications.h"

namespace tw::reports {

class ReportNotifier {
public:
    void SetOwner(ReportNotifyOwner* owner) { m_owner = owner; }
    ReportNotifyOwner* Owner() const { return m_owner; }
    void SetId(int id) { m_id = id; }
    int Id() const { return m_id; }
    void SetMask(quint32 mask) { m_mask = mask; }
    quint32 Mask() const { return m_mask; }

    // Whether the code would reach an owner.
    bool Sends(int code) const;
    // Sends the record with the code; 0 when it is not sent.
    qint64 Send(int code, CReportNmhdr& record) const;

private:
    ReportNotifyOwner* m_owner = nullptr;
    int m_id = 0;
    quint32 m_mask = 0xFFFFFFFFu;
};

} // namespace tw::reports
