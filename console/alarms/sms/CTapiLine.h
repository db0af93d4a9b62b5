#pragma once
// CTapiLine: one telephony device opened in pass-through mode for one
// message: the device's own serial line, found among the listed devices
// (TapiDevices) and opened exclusively. The log lines tell how the opening
// went; the modem driver copies them into its own. Closed by Close or the
// destructor. Used by one thread at a time.

#include "platform/serial/SerialPort.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace tw::alarms {

class TapiDevices;

class CTapiLine {
public:
    // `devices` must outlive the line; `readWait` is the port's read wait.
    CTapiLine(TapiDevices& devices, QString name, std::chrono::milliseconds readWait);
    virtual ~CTapiLine();
    CTapiLine(const CTapiLine&) = delete;
    CTapiLine& operator=(const CTapiLine&) = delete;

    // Lists the devices when that was not done yet, then opens the named one.
    bool Open();
    // The opened line; not open before a successful Open.
    serial::SerialPort& GetCommHandle() { return m_port; }
    const QStringList& GetLog() const { return m_log; }
    void Close() { m_port.close(); }

private:
    TapiDevices& m_devices;
    QString m_name;
    serial::SerialPort m_port;
    QStringList m_log;
};

} // namespace tw::alarms
