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
    for (const QStringList* list : { &message.to, &message.cc })
        if (const auto wrong = std::find_if(list->begin(), list->end(), option); wrong != list->end())
            return Status::error("Not an e-mail address: \"" + wrong->toStdString() + "\"", EINVAL);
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
