#include "console/core/MailTextFile.h"

#include "console/core/CMailRequest.h"
#include "console/core/LogFunctions.h"
#include "console/core/ProgramFolders.h"
#include "console/core/TextFile.h"

#include <QDir>
#include <QRegularExpression>

namespace tw {

bool MailTextFile(mail::MailClient& mail, MessageBoxPresenter& boxes, const QString& recipient, const QString& subject,
    const QString& fileName, const QStringList& lines)
{
    const QString baseName = fileName.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    if (baseName.isEmpty() || baseName == u'.' || baseName == QStringLiteral("..")) {
        LogError(QStringLiteral("Send Mail"), QStringLiteral("\"%1\" is not a file name.").arg(fileName));
        return false;
    }
    CTextFile file(QDir(GetProgramFolders().GetTempFolder()).filePath(baseName));
    if (!file.Write(lines, true))
        return false;
    return SendMapiMail(mail, boxes, recipient, subject, file.GetFileName());
}

} // namespace tw
