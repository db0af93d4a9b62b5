#pragma once
// CSmsNotifier: one text message for the console: honours the "Enable SMS"
// setting, turns the recipient text into numbers through the GSM address
// book, hands the message to the GSM modem driver and logs the outcome:
//  - disabled: "SMS Not Sent to <recipients>" in the Alarms tab with "SMS is
//    not enabled - See Settings (F8)"; nothing is opened;
//  - sent: "Send SMS" in the Alarms tab: "%d byte SMS message sent to %d
//    recipient%s:", "Recipient ...: %s" per recipient, "Message .....: %s";
//  - failed: "Sending SMS" in the Errors tab: "Error sending %d byte SMS
//    message to %d recipient%s:", the same lines and "Log .........: %s" per
//    line of the modem's log.
// The recipients are the looked-up text with ":" read as ";", split at ";"
// (empty pieces counted). Made for one call, on the caller's thread; the
// book and the devices must outlive it.

#include "console/alarms/SmsSender.h"
#include "console/alarms/sms/CGsmModem.h"

namespace tw::alarms {

class CGsmAddressBook;

class CSmsNotifier final : public SmsSender {
public:
    // `enabled` is the "Enable SMS" setting when the send was asked for.
    CSmsNotifier(const CGsmAddressBook& book, GsmPortAccess ports, bool enabled)
        : m_book(book)
        , m_ports(ports)
        , m_enabled(enabled)
    {
    }

    bool Send(const QString& recipients, const QString& message, const QString& port,
        const std::atomic<bool>* cancel = nullptr) override;

    // True when every character is one of "+0123456789;" (an empty text too).
    static bool IsValidNumber(const QString& text);

private:
    const CGsmAddressBook& m_book;
    GsmPortAccess m_ports;
    bool m_enabled;
};

} // namespace tw::alarms
