#include "platform/mail/XdgEmailClient.h"

#include "platform/desktop/DesktopOpener.h"

#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace tw::mail {

Status XdgEmailClient::SendAttachment(const QString& recipient, const QString& subject, const QString& attachment)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return Status::error("xdg-email is not installed", ENOENT);
    QStringList arguments { QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--attach"),
        attachment };
    if (!recipient.isEmpty())
        arguments << recipient;
    const Status started = m_opener.Start(QStringList { program } + arguments, {});
    if (!started)
        return Status::error(
            "xdg-email cannot be started: " + std::string(std::strerror(started.code())), started.code());
    return Status::ok();
}

} // namespace tw::mail
