#pragma once
// Mailing lines as an attached text file through the user's mail program.

#include <QString>
#include <QStringList>

namespace tw::mail {
class MailClient;
}

namespace tw {

// Writes the lines (UTF-8, CTextFile) to a file of that name in the
// console's private temporary folder and hands it to the mail program with
// the subject and, when not empty, the recipient. False when the file
// cannot be written (CTextFile reports it) or no mail program takes the
// mail (an error entry "Send Mail" in the diagnostic log).
bool MailTextFile(mail::MailClient& mail, const QString& recipient, const QString& subject, const QString& fileName,
    const QStringList& lines);

} // namespace tw
