/*
 * Gates a notification by owner and mask bit, then stamps sender id and code into the record, so
 * callers fill in just the rest.
 */
#include "console/reports/reportctrl/ReportNotifier.h"

namespace tw::reports {

bool ReportNotifier::Sends(int code) const
{
    const int bit = RVN_FIRST - code;
    if (m_owner == nullptr || bit < 0 || bit > 31)
        return false;
    return (m_mask & (1u << bit)) != 0;
}

qint64 ReportNotifier::Send(int code, CReportNmhdr& record) const
{
    if (!Sends(code))
        return 0;
    record.id = m_id;
    record.code = code;
    return m_owner->Notify(record);
}

} // namespace tw::reports
