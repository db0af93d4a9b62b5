#pragma once
// The alarm action "E-mail (MAPI Client)" as a silent send over SMTP with
// the SMTP preferences: no window, no question, from the alarms thread.
// Outcomes go to the diagnostic log under "Alarm: Send Mail via MAPI".

#include "platform/mail/SmtpSender.h"

#include <QString>
#include <QStringList>

namespace tw {

struct AlarmMail {
    static constexpr int kMaxRecipients = 32;

    // The addresses the e-mail rules chose; an entry may hold several
    // joined by ";".
    QStringList fullRecipients;
    QStringList summaryRecipients;
    QString subject;
    // The full mail's lines: description, mail text, trace, entry text.
    QStringList text;
};

// Two messages from `sender`: the full one (subject, text) to the full
// recipients, then the summary (its only line the subject) to the summary
// recipients. Each list is split at ";", trimmed, emptied of empty parts and
// cut to its first 32; a list left empty sends nothing. Both lists empty:
// the line "Recipient (To:) not specified" (status 3). A failed message
// logs "Send Mail failed to send message. " and the reason (Errors tab),
// and the other is still sent. Any thread; the number of messages sent.
int SendAlarmMail(const mail::SmtpServer& server, const QString& sender, const AlarmMail& mail);

} // namespace tw
