#pragma once
// Mailing lines as an attached text file through the user's mail program.

#include <QString>
#include <QStringList>

namespace tw::mail {
class MailClient;
}

namespace tw {

class MessageBoxPresenter;

// The path of a new attachment named `baseName` (a plain file name): in a
// folder of its own ("mail-XXXXXX", mode 0700) in the console's private
// temporary folder. The mail program reads the file when the user sends the
// mail, long after the hand-over, so no later mail of the name, from this
// console or another of the user's, may write over it: the folder and the
// file stay. Empty, with an error entry "Send Mail" in the diagnostic log,
// when the folder cannot be made.
QString NewMailAttachmentPath(const QString& baseName);

// Writes the lines (UTF-8, CTextFile) to a new attachment
// (NewMailAttachmentPath) and mails it with SendMapiMail (recipient, when
// not empty, and subject). The file keeps only the base name of `fileName`
// (after its last "/" or "\"); a name that leaves "", "." or ".." is
// refused with an error entry "Send Mail" in the diagnostic log. False when
// the name is refused, the file cannot be written (CTextFile reports it) or
// the mail program does not take the mail (its box). The file stays.
bool MailTextFile(mail::MailClient& mail, MessageBoxPresenter& boxes, const QString& recipient, const QString& subject,
    const QString& fileName, const QStringList& lines);

} // namespace tw
