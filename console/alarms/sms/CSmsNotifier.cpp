/*
 * Sends one message for the console and reports the outcome in its log. Send stops early when the
 * setting is off; otherwise it resolves the recipient text through the address book, splits it and
 * runs a modem made for this call. Success and failure share the same detail lines, and a failure
 * adds the modem's own log.
 */
#include "console/alarms/sms/CSmsNotifier.h"

#include "console/alarms/sms/CGsmAddressBook.h"

#include "console/core/LogEntry.h"
#include "console/core/LogFunctions.h"

namespace tw::alarms {

namespace sms_notifier {

QStringList detailLines(const QString& countLine, const QString& message, const QStringList& recipients)
{
    QStringList lines { countLine };
    for (const QString& recipient : recipients)
        lines.append(QStringLiteral("Recipient ...: %1").arg(recipient));
    lines.append(QStringLiteral("Message .....: %1").arg(message));
    return lines;
}

} // namespace sms_notifier

bool CSmsNotifier::Send(
    const QString& recipients, const QString& message, const QString& port, const std::atomic<bool>* cancel)
{
    if (!m_enabled) {
        LogLine(QStringLiteral("SMS Not Sent to %1").arg(recipients),
            QStringLiteral("SMS is not enabled - See Settings (F8)"), kLogAlarms, kStatusInformation);
        return false;
    }
    // The whole text is looked up as one name, and unmatched text comes back unchanged, so typed
    // numbers pass through. If "Bob" stands for "123:456", the list becomes 123 and 456.
    QString numbers = m_book.Lookup(recipients);
    numbers.replace(QLatin1Char(':'), QLatin1Char(';'));
    const QStringList list = numbers.split(QLatin1Char(';'));
    // A copy, so that this call's cancel flag does not stay in the member; without one, the flag
    // given at construction applies.
    GsmPortAccess ports = m_ports;
    if (cancel != nullptr)
        ports.cancel = cancel;
    CGsmModem modem(ports, port, list, message);
    const bool sent = modem.Send();
    const QString plural = list.size() == 1 ? QString() : QStringLiteral("s");
    if (sent) {
        LogLines(QStringLiteral("Send SMS"),
            sms_notifier::detailLines(QStringLiteral("%1 byte SMS message sent to %2 recipient%3:")
                                          .arg(message.size())
                                          .arg(list.size())
                                          .arg(plural),
                message, list),
            kLogAlarms, kStatusInformation);
        return true;
    }
    QStringList lines = sms_notifier::detailLines(QStringLiteral("Error sending %1 byte SMS message to %2 recipient%3:")
                                                      .arg(message.size())
                                                      .arg(list.size())
                                                      .arg(plural),
        message, list);
    // Read after Send has returned, when the modem's log already includes the closing of the port
    // and is tidied.
    for (const QString& line : modem.GetLog())
        lines.append(QStringLiteral("Log .........: %1").arg(line));
    LogError(QStringLiteral("Sending SMS"), lines);
    return false;
}

bool CSmsNotifier::IsValidNumber(const QString& text)
{
    static const QString allowed = QStringLiteral("+0123456789;");
    // "+12;34" passes, while "12:34" and "12 34" do not, although Send accepts ":" as a separator.
    // Send does not call this check.
    for (const QChar character : text) {
        if (!allowed.contains(character))
            return false;
    }
    return true;
}

} // namespace tw::alarms
