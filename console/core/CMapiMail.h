#pragma once
// CMapiMail: one message for the user's mail program (MailClient): its To
// and Cc recipients, subject, body and attached files, handed over by Send,
// which the user then sends or cancels there. It also checks recipient
// names: every name must be an e-mail address ("ops@example.test", or
// "Ops Team <ops@example.test>"). There is no address book on this system.
//
// Every failure is shown at once in an error box titled "Send E-Mail". A
// wrapper serves one message. Any thread when the presenter allows it (the
// console's boxes want the UI thread).

#include "platform/mail/MailClient.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

class MessageBoxPresenter;

// A recipient that passed the address check.
struct MailRecipient {
    static constexpr int kTo = 1;
    static constexpr int kCc = 2;

    int recipientClass = kTo;
    QString name; // the display name: the address itself when none is given
    QString address;

    // "address", or "name <address>" when the name differs.
    QString Text() const;
};

class CMapiMail {
public:
    static constexpr const char* kBoxCaption = "Send E-Mail";
    // The result number shown for a name that is not an e-mail address.
    static constexpr unsigned kUnknownRecipient = 14;

    // `mail` and `boxes` must outlive the wrapper.
    CMapiMail(mail::MailClient& mail, MessageBoxPresenter& boxes);

    void SetSubject(const QString& subject) { m_message.subject = subject; }
    void SetBody(const QString& body) { m_message.body = body; }
    void AddTo(const QString& name) { m_message.to << name; }
    void AddCc(const QString& name) { m_message.cc << name; }
    void AddAttachment(const QString& path) { m_message.attachments << path; }

    // Hands the message to the mail program; false after the box
    // "MAPISendMail: <reason> (<error number>)". The recipients and
    // attachments are gone afterwards, sent or not.
    bool Send();

    // The names, To first, each checked for an e-mail address: false after
    // the box "Error resolving "<name>" -\n \n<reason> (14)" for the first
    // that is none, with `resolved` holding those before it.
    bool ResolveNames(const QStringList& to, const QStringList& cc, QList<MailRecipient>& resolved);
    // Resolves the names, then reports "Error opening address book -\n \n"
    // and that there is none; always false: no recipient was chosen.
    bool AddressBook(const QStringList& to, const QStringList& cc);
    // Resolves the names and refills both lists with the recipients'
    // texts, trimmed, by class; false (lists unchanged) when one fails.
    bool CheckAddresses(QStringList& to, QStringList& cc);

    // Reads "address" or "name <address>" (trimmed) into name and address;
    // false when the address is no e-mail address: a local part of letters,
    // digits and "!#$%&'*+-/=?^_`{|}~" in dot-separated runs, "@", and a
    // domain of dot-separated labels of letters, digits and inner hyphens.
    static bool Resolve(const QString& text, MailRecipient& recipient);

private:
    mail::MailClient& m_mail;
    MessageBoxPresenter& m_boxes;
    mail::MailMessage m_message;
};

} // namespace tw
