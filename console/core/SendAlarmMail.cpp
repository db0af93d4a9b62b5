/*
 * Turns one alarm into at most two SMTP messages. Both recipient lists are cleaned up first, so a
 * call with no usable address logs one line and returns before a sender is built. Otherwise one
 * message object is filled once and goes through the send helper twice, with its recipients and
 * body replaced in between.
 */
#include "console/core/SendAlarmMail.h"

#include "console/core/LogFunctions.h"

namespace tw {

namespace send_alarm_mail {

QString title()
{
    return QStringLiteral("Alarm: Send Mail via MAPI");
}

// Joining before splitting treats separate entries and ";"-joined ones alike: {"a;b", " c;"} gives
// a, b, c. Blank parts do not use up the limit, duplicates do, and addresses past it are dropped
// without a log line.
std::vector<std::string> recipients(const QStringList& lists)
{
    std::vector<std::string> addresses;
    for (const QString& part : lists.join(u';').split(u';')) {
        const QString address = part.trimmed();
        if (!address.isEmpty() && addresses.size() < std::size_t { AlarmMail::kMaxRecipients })
            addresses.push_back(address.toStdString());
    }
    return addresses;
}

std::vector<std::string> lines(const QStringList& text)
{
    std::vector<std::string> utf8;
    utf8.reserve(static_cast<std::size_t>(text.size()));
    for (const QString& line : text)
        utf8.push_back(line.toStdString());
    return utf8;
}

// False means either no recipients, which is not logged, or at least one reported failure, whose
// reasons are joined into one log line.
bool send(const mail::SmtpSender& sender, mail::SmtpMessage& message, std::vector<std::string> to)
{
    if (to.empty())
        return false;
    message.to = std::move(to);
    const std::vector<std::string> failures = sender.Send(message);
    if (failures.empty())
        return true;
    QStringList reasons;
    for (const std::string& reason : failures)
        reasons << QString::fromStdString(reason);
    LogLine(title(), QStringLiteral("Send Mail failed to send message. ") + reasons.join(QStringLiteral("; ")), 2, 1);
    return false;
}

} // namespace send_alarm_mail

int SendAlarmMail(const mail::SmtpServer& server, const QString& sender, const AlarmMail& mail)
{
    using namespace send_alarm_mail;
    std::vector<std::string> full = recipients(mail.fullRecipients);
    std::vector<std::string> summary = recipients(mail.summaryRecipients);
    if (full.empty() && summary.empty()) {
        LogLine(title(), QStringLiteral("Recipient (To:) not specified"), 0, 3);
        return 0;
    }
    const mail::SmtpSender smtp(server);
    mail::SmtpMessage message;
    message.fromAddress = sender.toStdString();
    message.subject = mail.subject.toStdString();
    message.body = lines(mail.text);
    int sent = send(smtp, message, std::move(full)) ? 1 : 0;
    // Must follow the full send, which still needs the alarm text in the body.
    message.body = { message.subject };
    sent += send(smtp, message, std::move(summary)) ? 1 : 0;
    return sent;
}

} // namespace tw
