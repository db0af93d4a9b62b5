/*
 * Runs SendAlarmMail against a local SmtpListener and compares the mails received, the returned
 * number of mails sent and the log. Mail() builds the alarm from two recipient lists: the full
 * ones share one mail with the text, the summary ones share another whose body is the subject.
 * Each test calls Finish on its listener before reading the mails, and finds failures in the
 * captured log under kTitle.
 */
#include "console/core/SendAlarmMail.h"

#include "console/core/tests/LogCapture.h"
#include "platform/mail/tests/SmtpListener.h"

#include <gtest/gtest.h>

namespace tw {
namespace send_alarm_mail_test {

using testsupport::SmtpListener;

// The title speaks of MAPI although the mail goes out by SMTP; entries are looked up by exactly
// this text.
const QString kTitle = QStringLiteral("Alarm: Send Mail via MAPI");

AlarmMail Mail(QStringList full, QStringList summary)
{
    AlarmMail mail;
    mail.fullRecipients = std::move(full);
    mail.summaryRecipients = std::move(summary);
    mail.subject = QStringLiteral("Disk full");
    // The empty strings must arrive as blank lines, and "Disk" differs from the subject, so a full
    // body cannot be mistaken for a summary.
    mail.text = QStringList { QStringLiteral("Disk"), QString(), QStringLiteral("Free < 10"), QString(),
        QStringLiteral("Entry: C:") };
    return mail;
}

class SendAlarmMailTest : public testing::Test {
protected:
    test::LogCapture m_log;
};

TEST_F(SendAlarmMailTest, NoRecipientIsLoggedAndNothingIsSent)
{
    // The entry " ; " holds only blanks between separators, so no address remains. An attempt to
    // reach this host would have logged a failed send instead.
    EXPECT_EQ(SendAlarmMail(
                  { .host = "127.0.0.1:1" }, QStringLiteral("kor@example.test"), Mail({ QStringLiteral(" ; ") }, {})),
        0);
    const auto entries = m_log.WithTitle(kTitle);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->GetLines(), QStringList { QStringLiteral("Recipient (To:) not specified") });
    EXPECT_EQ(entries.front()->GetEntryCode(), 0);
    EXPECT_EQ(entries.front()->GetStatusCode(), 3);
}

TEST_F(SendAlarmMailTest, TheFullMailCarriesTheTextAndTheSummaryOnlyTheSubject)
{
    // Two conversations, because the full mail and the summary are sent separately.
    SmtpListener server({ .conversations = 2 });
    EXPECT_EQ(SendAlarmMail({ .host = server.host() }, QStringLiteral("kor@example.test"),
                  Mail({ QStringLiteral("ops@example.test; ; lead@example.test") },
                      { QStringLiteral("pager@example.test") })),
        2);
    server.Finish();
    ASSERT_EQ(server.mails.size(), 2u);
    EXPECT_EQ(server.mails[0].from, "<kor@example.test>");
    // The blank part between the two semicolons is dropped, and the remaining two addresses share
    // one mail.
    EXPECT_EQ(server.mails[0].recipients, (std::vector<std::string> { "<ops@example.test>", "<lead@example.test>" }));
    EXPECT_NE(server.mails[0].data.find("Subject: Disk full\n"), std::string::npos);
    // The first empty line ends the headers; the text follows with its own blank lines kept.
    EXPECT_NE(server.mails[0].data.find("\n\nDisk\n\nFree < 10\n\nEntry: C:\n"), std::string::npos)
        << server.mails[0].data;
    EXPECT_EQ(server.mails[1].recipients, std::vector<std::string> { "<pager@example.test>" });
    EXPECT_NE(server.mails[1].data.find("\n\nDisk full\n"), std::string::npos) << server.mails[1].data;
    EXPECT_TRUE(m_log.WithTitle(kTitle).empty());
}

TEST_F(SendAlarmMailTest, OnlySummaryRecipientsGetOneMailWhoseBodyIsTheSubject)
{
    SmtpListener server;
    EXPECT_EQ(SendAlarmMail({ .host = server.host() }, QStringLiteral("kor@example.test"),
                  Mail({}, { QStringLiteral("pager@example.test") })),
        1);
    server.Finish();
    ASSERT_EQ(server.mails.size(), 1u);
    const std::string& data = server.mails[0].data;
    // Compares everything after the headers, so nothing but the subject may stand in the body.
    EXPECT_EQ(data.substr(data.find("\n\n")), "\n\nDisk full\n");
}

TEST_F(SendAlarmMailTest, AtMost32RecipientsGetIt)
{
    QStringList addresses;
    for (int i = 0; i < 40; ++i)
        addresses << QStringLiteral("r%1@example.test").arg(i);
    SmtpListener server;
    // The limit counts addresses, not list entries: all 20 of the first entry and 12 of the second
    // make 32, so r31 is the last one served.
    EXPECT_EQ(SendAlarmMail({ .host = server.host() }, QStringLiteral("kor@example.test"),
                  Mail({ addresses.mid(0, 20).join(u';'), addresses.mid(20).join(u';') }, {})),
        1);
    server.Finish();
    ASSERT_EQ(server.mails.size(), 1u);
    ASSERT_EQ(server.mails[0].recipients.size(), 32u);
    EXPECT_EQ(server.mails[0].recipients.back(), "<r31@example.test>");
}

TEST_F(SendAlarmMailTest, ARefusedSendIsLoggedWithLibcurlsReasonAndTheSummaryStillGoes)
{
    // With nothing listening on this port both sends fail. Two entries prove that the first
    // failure did not stop the summary.
    EXPECT_EQ(SendAlarmMail({ .host = "127.0.0.1:1" }, QStringLiteral("kor@example.test"),
                  Mail({ QStringLiteral("ops@example.test") }, { QStringLiteral("pager@example.test") })),
        0);
    const auto entries = m_log.WithTitle(kTitle);
    ASSERT_EQ(entries.size(), 2u);
    for (const CLogEntry* entry : entries) {
        ASSERT_EQ(entry->GetLines().size(), 1);
        const QString line = entry->GetLines().front();
        EXPECT_TRUE(line.startsWith(QStringLiteral("Send Mail failed to send message. "))) << line.toStdString();
        // Only the presence of a reason is checked, since libcurl's wording may differ between
        // versions.
        EXPECT_GT(line.size(), QStringLiteral("Send Mail failed to send message. ").size());
        EXPECT_EQ(entry->GetEntryCode(), 2);
        EXPECT_EQ(entry->GetStatusCode(), 1);
    }
}

TEST_F(SendAlarmMailTest, WithCredentialsTheMailGoesAuthenticatedAfterStartTls)
{
    SmtpListener server({ .startTls = true });
    // The quote and the backslash in the password must arrive unaltered. The listener's
    // certificate is named as trusted so that the TLS check can succeed.
    EXPECT_EQ(SendAlarmMail({ .host = server.host(),
                                .user = "kor",
                                .password = "pa\"ss\\word",
                                .trustedCertificates = server.certificateFile() },
                  QStringLiteral("kor@example.test"), Mail({ QStringLiteral("ops@example.test") }, {})),
        1);
    server.Finish();
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails[0].privateChannel);
    EXPECT_EQ(server.mails[0].user, "kor");
    EXPECT_EQ(server.mails[0].password, "pa\"ss\\word");
}

TEST_F(SendAlarmMailTest, AServerWithoutStartTlsGetsNoPasswordAndTheFailureIsLoggedWithoutIt)
{
    // This listener offers no STARTTLS, so a mail with credentials must fail rather than go on in
    // clear text.
    SmtpListener server;
    EXPECT_EQ(SendAlarmMail({ .host = server.host(), .user = "kor", .password = "hidden-pw" },
                  QStringLiteral("kor@example.test"), Mail({ QStringLiteral("ops@example.test") }, {})),
        0);
    server.Finish();
    // The connection is recorded although no mail was sent, which makes it possible to see that no
    // password came over it.
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails[0].password.empty());
    const auto entries = m_log.WithTitle(kTitle);
    ASSERT_EQ(entries.size(), 1u);
    // All lines are joined, so the password would be found in whichever line it appeared.
    EXPECT_FALSE(entries.front()->GetLines().join(u'\n').contains(QStringLiteral("hidden-pw")));
}

} // namespace send_alarm_mail_test
} // namespace tw
