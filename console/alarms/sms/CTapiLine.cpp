/*
 * Finds a telephony device by name among the listed ones and opens its serial line, logging which
 * of the three steps failed: listing, finding or opening.
 */
#include "console/alarms/sms/CTapiLine.h"

#include "console/alarms/sms/TapiDevices.h"

#include "platform/winerror/LastErrorCode.h"

namespace tw::alarms {

CTapiLine::CTapiLine(TapiDevices& devices, QString name, std::chrono::milliseconds readWait)
    : m_devices(devices)
    , m_name(std::move(name))
    , m_port(readWait)
{
}

CTapiLine::~CTapiLine()
{
    // Lets the owner end the connection just by dropping the line, as CGsmModem::Close does.
    Close();
}

bool CTapiLine::Open()
{
    if (!m_devices.InitTapi()) {
        m_log.append(QStringLiteral("Failed to initialize TAPI:"));
        m_log.append(m_devices.GetLog());
        return false;
    }
    const auto device = m_devices.FindDevice(m_name);
    if (!device) {
        m_log.append(QStringLiteral("TAPI device %1 was not found.").arg(m_name));
        return false;
    }
    if (!m_port.open(device->toStdString())) {
        // The error code is logged as at least eight hexadecimal digits, so 5 appears as 00000005.
        m_log.append(
            QStringLiteral("Failed to open TAPI device %1: %2")
                .arg(m_name, QString::number(winerror::GetLastError(), 16).rightJustified(8, QLatin1Char('0'))));
        return false;
    }
    m_log.append(QStringLiteral("Opened port!"));
    return true;
}

} // namespace tw::alarms
