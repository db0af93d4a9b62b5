#pragma once
// The desktop's mail program through "xdg-email" (found on PATH), started
// with an argument vector, never through a shell: "--utf8", "--subject"
// and the subject, "--attach" and the file, then the recipient when there
// is one. The program is not waited for: it hands the message to the mail
// program, which may stay open for as long as the user writes.

#include "platform/mail/MailClient.h"

namespace tw::mail {

class XdgEmailClient final : public MailClient {
public:
    // Fails with ENOENT when "xdg-email" is not on PATH, or with the
    // system's error when it cannot be started.
    Status SendAttachment(const QString& recipient, const QString& subject, const QString& attachment) override;
};

} // namespace tw::mail
