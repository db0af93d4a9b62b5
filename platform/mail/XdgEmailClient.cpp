#include "platform/mail/XdgEmailClient.h"

#include <QProcess>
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
    QProcess mailer;
    mailer.setProgram(program);
    mailer.setArguments(arguments);
    mailer.setStandardInputFile(QProcess::nullDevice());
    errno = 0;
    if (!mailer.startDetached()) {
        const int error = errno != 0 ? errno : ENOENT;
        return Status::error("xdg-email cannot be started: " + std::string(std::strerror(error)), error);
    }
    return Status::ok();
}

} // namespace tw::mail
