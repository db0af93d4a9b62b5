#pragma once
// Handing a mail to the user's mail program: recipients, copies, a subject,
// a body and attached files, which the user then sends from there.
// Implementations say which program they use.

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw::mail {

struct MailMessage {
    QStringList to; // may be empty: the user fills the address in
    QStringList cc;
    QString subject;
    QString body;
    QStringList attachments; // paths
};

class MailClient {
public:
    virtual ~MailClient() = default;
    // Fails when the message cannot be handed over or no mail program could
    // be started.
    virtual Status Send(const MailMessage& message) = 0;

    // One attached file with a subject and, when not empty, one recipient.
    Status SendAttachment(const QString& recipient, const QString& subject, const QString& attachment)
    {
        MailMessage message;
        if (!recipient.isEmpty())
            message.to << recipient;
        message.subject = subject;
        message.attachments << attachment;
        return Send(message);
    }
};

} // namespace tw::mail
