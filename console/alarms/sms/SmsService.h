#pragma once
// SmsService: the console's text messages: its GSM address book, its
// pass-through devices and the "Enable SMS" setting, and the sender that
// alarm actions and the test dialog call (one CSmsNotifier per message).
//
// The composition root owns one and keeps the setting up to date on the
// user-interface thread (SetEnabled); Send may run on any thread and reads
// it atomically. The start-up loads the book and lists the devices.

#include "console/alarms/SmsSender.h"
#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/alarms/sms/TapiDevices.h"

#include "platform/serial/SerialPort.h"

#include <atomic>
#include <chrono>

namespace tw::alarms {

class SmsService final : public SmsSender {
public:
    // `services` must outlive the service; `deviceFolder` is where the
    // pass-through devices are listed.
    explicit SmsService(definitions::CDefinitionServices& services,
        QString deviceFolder = QString::fromLatin1(TapiDevices::kByIdFolder))
        : m_book(services)
        , m_tapi(std::move(deviceFolder))
    {
    }

    CGsmAddressBook& AddressBook() { return m_book; }
    TapiDevices& Tapi() { return m_tapi; }
    void SetEnabled(bool enabled) { m_enabled.store(enabled); }
    bool IsEnabled() const { return m_enabled.load(); }
    // How long a silent port is waited for (tests shorten it); set before
    // the first send.
    void SetReadWait(std::chrono::milliseconds wait) { m_readWait = wait; }

    bool Send(const QString& recipients, const QString& message, const QString& port,
        const std::atomic<bool>* cancel = nullptr) override;

private:
    CGsmAddressBook m_book;
    TapiDevices m_tapi;
    std::atomic<bool> m_enabled { false };
    std::chrono::milliseconds m_readWait = serial::SerialPort::kReadWait;
};

} // namespace tw::alarms
