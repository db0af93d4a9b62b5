/*
 * Answers the address-book and TAPI steps from the SMS service and forwards other stores to the
 * neighbour.
 */
#include "console/shell/ui/StartupSms.h"

#include "console/alarms/sms/SmsService.h"

namespace tw::shell {

bool StartupSms::LoadStore(Store store)
{
    if (store != GsmAddressBook)
        return m_others.LoadStore(store);
    QString error;
    return m_sms.AddressBook().Load(nullptr, error);
}

bool StartupSms::InitTapi(QStringList& lines)
{
    const bool listed = m_sms.Tapi().InitTapi();
    // The log lines are handed over whether or not the listing succeeded.
    lines.append(m_sms.Tapi().GetLog());
    return listed;
}

} // namespace tw::shell
