#include "console/core/MailTextFile.h"

#include "console/core/LogFunctions.h"
#include "console/core/ProgramFolders.h"
#include "console/core/TextFile.h"

#include "platform/mail/MailClient.h"

#include <QDir>

namespace tw {

bool MailTextFile(mail::MailClient& mail, const QString& recipient, const QString& subject, const QString& fileName,
    const QStringList& lines)
{
    CTextFile file(QDir(GetProgramFolders().GetTempFolder()).filePath(fileName));
    if (!file.Write(lines, true))
        return false;
    const Status sent = mail.SendAttachment(recipient, subject, file.GetFileName());
    if (!sent)
        LogError(QStringLiteral("Send Mail"), QString::fromStdString(sent.message()));
    return sent.isOk();
}

} // namespace tw
