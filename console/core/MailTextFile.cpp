/*
 * Writes lines to a fresh temporary file and hands it to the user's mail program. MailTextFile
 * reduces the given name to its base name, gets a path from NewMailAttachmentPath, writes the file
 * and only then mails it; the first step that fails ends the call.
 */
#include "console/core/MailTextFile.h"

#include "console/core/CMailRequest.h"
#include "console/core/LogFunctions.h"
#include "console/core/OwnFolderFile.h"
#include "console/core/ProgramFolders.h"
#include "console/core/TextFile.h"

#include <QRegularExpression>

namespace tw {

QString NewMailAttachmentPath(const QString& baseName)
{
    QString error;
    const QString path
        = NewFileInOwnFolder(GetProgramFolders().GetTempFolder(), QStringLiteral("mail"), baseName, error);
    if (path.isEmpty())
        LogError(QStringLiteral("Send Mail"),
            QStringLiteral("Cannot make a folder for the attachment %1: %2").arg(baseName, error));
    return path;
}

bool MailTextFile(mail::MailClient& mail, MessageBoxPresenter& boxes, const QString& recipient, const QString& subject,
    const QString& fileName, const QStringList& lines)
{
    // Both separators count on every platform: "a\b/c.txt" gives "c.txt", and a name ending in a
    // separator gives "".
    const QString baseName = fileName.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    if (baseName.isEmpty() || baseName == u'.' || baseName == QStringLiteral("..")) {
        LogError(QStringLiteral("Send Mail"), QStringLiteral("\"%1\" is not a file name.").arg(fileName));
        return false;
    }
    const QString path = NewMailAttachmentPath(baseName);
    // NewMailAttachmentPath has already logged the reason.
    if (path.isEmpty())
        return false;
    CTextFile file(path);
    if (!file.Write(lines, true))
        return false;
    return SendMapiMail(mail, boxes, recipient, subject, file.GetFileName());
}

} // namespace tw
