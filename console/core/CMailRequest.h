#pragma once
// CMailRequest: one mail for the user's mail program with one optional
// recipient, a subject and one attached file, whose body is a signature
// block naming the sender, the computer and the time. SendMapiMail is the
// console's entry point for it.

#include <QDateTime>
#include <QString>

namespace tw::mail {
class MailClient;
}

namespace tw {

class MessageBoxPresenter;

class CMailRequest {
public:
    QString m_attachment; // path
    QString m_recipient; // may be empty: the user fills it in
    QString m_subject;

    // Hands the mail to the mail program (CMapiMail); false after its box.
    bool Send(mail::MailClient& mail, MessageBoxPresenter& boxes) const;

    // "\r\n\r\n---\r\n", the sender ("From:\t<account> (<full name>)", or
    // the account alone without a full name), " on " and the computer name,
    // "\r\n" and "Time:\t<local date and time>, <time zone name>".
    static QString Signature(
        const QString& account, const QString& fullName, const QString& computerName, const QDateTime& now);
};

// The mail of one CMailRequest; false after the box "Send E-Mail" when the
// mail program does not take it.
bool SendMapiMail(mail::MailClient& mail, MessageBoxPresenter& boxes, const QString& recipient, const QString& subject,
    const QString& attachment);

} // namespace tw
