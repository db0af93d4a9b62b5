#include "platform/mail/XdgEmailClient.h"

#include "platform/desktop/DesktopOpener.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw::mail {

Status XdgEmailClient::Send(const MailMessage& message)
{
    const auto option = [](const QString& address) { return address.isEmpty() || address.startsWith(u'-'); };
    // xdg-email takes a recipient that begins with "mailto:" as the whole
    // mailto address, its "?attach=" or "&bcc=" included, and stops at one
    // without "@" once the program has been started, which is too late to
    // tell the caller. Copies reach it escaped, after "--cc".
    const auto notRecipient = [&option](const QString& address) {
        return option(address) || address.startsWith(QLatin1StringView("mailto:")) || !address.contains(u'@');
    };
    const auto wrong = std::find_if(message.to.begin(), message.to.end(), notRecipient);
    const auto wrongCopy = std::find_if(message.cc.begin(), message.cc.end(), option);
    if (wrong != message.to.end() || wrongCopy != message.cc.end())
        return Status::error(
            "Not an e-mail address: \"" + (wrong != message.to.end() ? *wrong : *wrongCopy).toStdString() + "\"",
            EINVAL);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return Status::error("xdg-email is not installed", ENOENT);
    QStringList arguments { program, QStringLiteral("--utf8") };
    for (const QString& copy : message.cc)
        arguments << QStringLiteral("--cc") << copy;
    arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    for (const QString& attachment : message.attachments)
        arguments << QStringLiteral("--attach") << attachment;
    arguments << message.to;
    const Status started = m_opener.Start(arguments, {});
    if (!started)
        return Status::error(
            "xdg-email cannot be started: " + std::string(std::strerror(started.code())), started.code());
    return Status::ok();
}

} // namespace tw::mail
