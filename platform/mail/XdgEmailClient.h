#pragma once
// The desktop's mail program through "xdg-email" (found on PATH), started
// by the desktop opener: "--utf8", "--cc" and each copy, "--subject" and
// the subject, "--body" and the body when there is one, "--attach" and each
// file, then the recipients. The program is not waited for: it hands the
// message to the mail program, which may stay open for as long as the user
// writes.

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

    // Fails with ENOENT when "xdg-email" is not on PATH, with EINVAL for a
    // recipient or copy that is empty or starts with "-" (the program would
    // read it as one of its options) and for a recipient without "@" or
    // that starts with "mailto:" (the program would refuse it, or read it as
    // the whole mail address with its own copies and attachments), or with
    // the system's error when the program cannot be started.
    Status Send(const MailMessage& message) override;

private:
    desktop::DesktopOpener& m_opener;
};

} // namespace tw::mail
