/*
 * Builds one mail from a recipient, a subject and a file and passes it on through a CMapiMail.
 * SendMapiMail fills a CMailRequest; its Send looks up the account and the computer name, has
 * Signature make the body from them, and returns the wrapper's result.
 */
#include "console/core/CMailRequest.h"

#include "console/core/CMapiMail.h"

#include "platform/hostinfo/HostInfo.h"

#include <QLocale>
#include <QTimeZone>

#include <pwd.h>

#include <vector>

namespace tw {

namespace mail_request {

// The first field of the account's GECOS text; empty when there is none.
QString fullNameOf(const QString& account)
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    const QByteArray name = account.toUtf8();
    // An unknown account gives a return value of 0 with a null found, so both are tested. The
    // strings of entry lie in buffer, which must live until the name is copied out.
    if (::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_gecos == nullptr)
        return {};
    // "Ops Team,Room 5" gives "Ops Team".
    return QString::fromUtf8(found->pw_gecos).section(u',', 0, 0).trimmed();
}

} // namespace mail_request

QString CMailRequest::Signature(
    const QString& account, const QString& fullName, const QString& computerName, const QDateTime& now)
{
    const QString sender = fullName.isEmpty() ? account : QStringLiteral("From:\t%1 (%2)").arg(account, fullName);
    // The zone is named for the moment now, so the name can follow daylight saving.
    const QString zone = now.timeZone().displayName(now, QTimeZone::LongName);
    return QStringLiteral("\r\n\r\n---\r\n") + sender + QStringLiteral(" on ") + computerName
        + QStringLiteral("\r\nTime:\t%1, %2").arg(QLocale::system().toString(now, QLocale::ShortFormat), zone);
}

bool CMailRequest::Send(mail::MailClient& mail, MessageBoxPresenter& boxes) const
{
    CMapiMail message(mail, boxes);
    // Without this test an empty recipient would enter the To list as an empty name.
    if (!m_recipient.isEmpty())
        message.AddTo(m_recipient);
    message.SetSubject(m_subject);
    const hostinfo::CHostInfo& host = hostinfo::GetHostInfo();
    const QString account = QString::fromStdString(host.GetUserName());
    message.SetBody(Signature(account, mail_request::fullNameOf(account),
        QString::fromStdString(host.GetComputerName()), QDateTime::currentDateTime()));
    message.AddAttachment(m_attachment);
    return message.Send();
}

bool SendMapiMail(mail::MailClient& mail, MessageBoxPresenter& boxes, const QString& recipient, const QString& subject,
    const QString& attachment)
{
    CMailRequest request;
    request.m_attachment = attachment;
    request.m_recipient = recipient;
    request.m_subject = subject;
    return request.Send(mail, boxes);
}

} // namespace tw
