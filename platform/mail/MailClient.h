#pragma once
// Handing a mail to the user's mail program: a message with a subject, an
// attached file and, when given, a recipient, which the user then sends
// from there. Implementations say which program they use.

#include "base/Result.h"

#include <QString>

namespace tw::mail {

class MailClient {
public:
    virtual ~MailClient() = default;
    // Fails when no mail program could be started; `recipient` may be empty.
    virtual Status SendAttachment(const QString& recipient, const QString& subject, const QString& attachment) = 0;
};

} // namespace tw::mail
