/*
 * Hands one collected message to the mail client and checks recipient texts, showing failures in
 * an error box. ResolveNames runs the To and then the Cc texts through Resolve, which splits each
 * into name and address and asks isAddress; AddressBook and CheckAddresses both start from it.
 * Send uses the stored message alone and does not call these checks.
 */
#include "console/core/CMapiMail.h"

#include "console/core/MessageBoxPresenter.h"

#include <QRegularExpression>

namespace tw {

namespace mapi_mail {

bool isAddress(const QString& address)
{
    // A domain label is one letter or digit, or two with up to 61 characters between them, so at
    // most 63. A domain of a single label passes too.
    const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

} // namespace mapi_mail

QString MailRecipient::Text() const
{
    return name == address ? address : name + QStringLiteral(" <") + address + u'>';
}

CMapiMail::CMapiMail(mail::MailClient& mail, MessageBoxPresenter& boxes)
    : m_mail(mail)
    , m_boxes(boxes)
{
}

bool CMapiMail::Send()
{
    const Status sent = m_mail.Send(m_message);
    // Emptied before the result is looked at, so a failed message keeps no recipients or files
    // either; subject and body stay.
    m_message.to.clear();
    m_message.cc.clear();
    m_message.attachments.clear();
    if (sent)
        return true;
    m_boxes.showError(QLatin1String(kBoxCaption),
        QStringLiteral("MAPISendMail: %1 (%2)")
            .arg(QString::fromStdString(sent.message()), QString::number(sent.code())));
    return false;
}

bool CMapiMail::Resolve(const QString& text, MailRecipient& recipient)
{
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'<');
    if (open >= 0 && trimmed.endsWith(u'>')) {
        // The 2 stands for both brackets: "Ops <a@b>" has size 9 and open 4, which leaves 3
        // characters, "a@b".
        recipient.address = trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed();
        recipient.name = trimmed.left(open).trimmed();
        if (recipient.name.isEmpty())
            recipient.name = recipient.address;
    } else {
        recipient.address = trimmed;
        recipient.name = trimmed;
    }
    // Both fields are filled in even when the result is false.
    return mapi_mail::isAddress(recipient.address);
}

bool CMapiMail::ResolveNames(const QStringList& to, const QStringList& cc, QList<MailRecipient>& resolved)
{
    resolved.clear();
    for (const auto& [names, recipientClass] :
        { std::pair { &to, MailRecipient::kTo }, std::pair { &cc, MailRecipient::kCc } }) {
        for (const QString& name : *names) {
            MailRecipient recipient;
            recipient.recipientClass = recipientClass;
            if (!Resolve(name, recipient)) {
                m_boxes.showError(QLatin1String(kBoxCaption),
                    QStringLiteral("Error resolving \"%1\" -\n \n%2 (%3)")
                        .arg(name, QStringLiteral("The name is not an e-mail address."),
                            QString::number(kUnknownRecipient)));
                return false;
            }
            resolved << recipient;
        }
    }
    return true;
}

bool CMapiMail::AddressBook(const QStringList& to, const QStringList& cc)
{
    QList<MailRecipient> resolved;
    if (!ResolveNames(to, cc, resolved))
        return false;
    m_boxes.showError(QLatin1String(kBoxCaption),
        QStringLiteral("Error opening address book -\n \nThere is no address book on this system."));
    return false;
}

bool CMapiMail::CheckAddresses(QStringList& to, QStringList& cc)
{
    QList<MailRecipient> resolved;
    if (!ResolveNames(to, cc, resolved))
        return false;
    // The lists are cleared only once every name has passed; resolved holds its own copies of the
    // texts.
    to.clear();
    cc.clear();
    for (const MailRecipient& recipient : std::as_const(resolved))
        (recipient.recipientClass == MailRecipient::kTo ? to : cc) << recipient.Text();
    return true;
}

} // namespace tw
