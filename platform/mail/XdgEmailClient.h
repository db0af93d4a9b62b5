#pragma once
// The desktop's mail program through "xdg-email" (found on PATH), started
// by the desktop opener: "--utf8", "--subject"
// and the subject, "--attach" and the file, then the recipient when there
// is one. The program is not waited for: it hands the message to the mail
// program, which may stay open for as long as the user writes.

#include "platform/mail/MailClient.h"

namespace tw::desktop {
class DesktopOpener;
}

namespace tw::mail {

class XdgEmailClient final : public MailClient {
public:
    // `opener` must outlive the client.
    explicit XdgEmailClient(desktop::DesktopOpener& opener)
        : m_opener(opener)
    {
    }

    // Fails with ENOENT when "xdg-email" is not on PATH, or with the
    // system's error when it cannot be started.
    Status SendAttachment(const QString& recipient, const QString& subject, const QString& attachment) override;

private:
    desktop::DesktopOpener& m_opener;
};

} // namespace tw::mail
