/*
 * Sends each message through a CSmsNotifier made for that call alone, with the enabled flag read
 * at that moment.
 */
#include "console/alarms/sms/SmsService.h"

#include "console/alarms/sms/CSmsNotifier.h"

namespace tw::alarms {

bool SmsService::Send(
    const QString& recipients, const QString& message, const QString& port, const std::atomic<bool>* cancel)
{
    return CSmsNotifier(m_book, GsmPortAccess { m_tapi, m_readWait }, IsEnabled())
        .Send(recipients, message, port, cancel);
}

} // namespace tw::alarms
